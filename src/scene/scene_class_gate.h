// SceneClassGate and SceneClassGate0: invisible trigger rectangles that move a character into another
// scene. The rectangle holds the gate's object id (click kind "walk and use"), so a click on it sends a
// character walking into it; when the character uses it, it leaves this scene for the destination
// scene's cell (destination x, destination y), loaded first when it is not held yet. SceneClassGate0
// lets only a party that is all in this scene through. Created by the scene file's "gate" and "gate0"
// keywords; owned and deleted by its scene.
#pragma once

#include <array>
#include <cstdint>

#include "scene/game_window_base.h"

class SceneClassGate : public GameWindowBase {
public:
    static constexpr int kNameSize = 20;

    // The rectangle runs from cell (x1, y1) to cell (x2, y2), both included.
    SceneClassGate(int x1, int y1, int x2, int y2, const char* sceneName, int destinationX, int destinationY);

    // MsgAttach (claims its rectangle), MsgInteract (actor id p1 goes through).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    const char* DestinationName() const { return destinationName.data(); }

    std::array<char, kNameSize> destinationName{};
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t destinationX;
    int32_t destinationY;

protected:
    // Whether the actor may go through now; the plain gate lets anybody through.
    virtual bool MayPass() const { return true; }
    // Sends MsgSelect (0) to the destination first, clearing its selection.
    virtual bool ClearsDestinationSelection() const { return false; }

private:
    void PassThrough(long long actorId);
};

class SceneClassGate0 : public SceneClassGate {
public:
    using SceneClassGate::SceneClassGate;

protected:
    bool MayPass() const override;
    bool ClearsDestinationSelection() const override { return true; }
};
