// Test doubles for the session's side of the scene objects: a scene handler that records every message it
// receives before handling it as a scene does.
#pragma once

#include <vector>

#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/window_slot_record.h"

struct Message {
    int code;
    long long p1;
    long long p2;
};

// The messages of one code among those received, in order.
inline std::vector<Message> MessagesOf(const std::vector<Message>& received, int code) {
    std::vector<Message> found;
    for (const Message& m : received) {
        if (m.code == code) {
            found.push_back(m);
        }
    }
    return found;
}

class RecordingOwner : public SceneHandler {
public:
    RecordingOwner() : SceneHandler("owner") {}
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        if (code == MsgSetWindowSlot && p2 != 0) {
            slotObjects.push_back(reinterpret_cast<const WindowSlotRecord*>(p2)->object);
        }
        SceneHandler::primarySwitchSingleParam(code, p1, p2);
    }
    // The messages of one code, in order.
    std::vector<Message> Of(int code) const { return MessagesOf(received, code); }
    std::vector<Message> received;
    std::vector<GameWindowBase*> slotObjects; // the objects of the slot records, copied when received
};

// Prepares the globals every scene reads: the object list and the story flags.
void ResetSceneGlobals();
