// The short-lived effect objects of spells and characters: a spell's hit animation (AnimationSpell), the
// same held on its last frame while a status lasts (AnimationStatusSpell), the full-screen summon over the
// play area (AnimationSummon), the one-shot glow of a restoring item, a level rise or a casting aura
// (SceneClassAniBg_RestoreItemAndSpellcasterAura), and the blood splash of a wounded character
// (BloodObject). Each is created by the spell window or a character, stored in a scene, plays through once
// and then asks its scene to delete it.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

// What the cell animations share: the sprite's "stand" action played once from frame 0, drawn at the middle
// of the object's 2 x 2 cells above the objects of its rows. Not created on its own.
class CellAnimation : public GameWindowBase {
public:
    ~CellAnimation() override;
    // MsgAttach (registers in its bucket, with playsSound asks the owner to play the first "@sfx"),
    // MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t actionIndex;
    int32_t frameCount; // of "stand"; 1 when the sprite has no such action
    int32_t counter = 0;
    std::unique_ptr<CoreActClass> sprite;

protected:
    CellAnimation(const char* spriteFile, int x, int y, bool playsSound);
    void Attach(long long owner);
    // MsgTick: one frame on; the last one over, the owner is asked to delete this object.
    void Advance();
    void Draw() const;

private:
    bool playsSound;
};

class AnimationSpell : public CellAnimation {
public:
    // At cell (x, y).
    AnimationSpell(const char* spriteFile, int x, int y) : CellAnimation(spriteFile, x, y, true) {}
};

class AnimationStatusSpell : public CellAnimation {
public:
    // At cell (x, y); after its last frame it stays on that frame for hold more ticks.
    AnimationStatusSpell(const char* spriteFile, int x, int y, int hold)
        : CellAnimation(spriteFile, x, y, true), holdCount(hold) {}
    // MsgAttach, MsgTick, MsgDraw (only where the party sees one of its four blocks).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t holdCount;
};

class SceneClassAniBg_RestoreItemAndSpellcasterAura : public CellAnimation {
public:
    // At cell (x, y); plays no sound and is drawn translucent.
    SceneClassAniBg_RestoreItemAndSpellcasterAura(const char* spriteFile, int x, int y)
        : CellAnimation(spriteFile, x, y, false) {}
};

class AnimationSummon : public GameWindowBase {
public:
    // Covers the play area; two frames pass per tick.
    explicit AnimationSummon(const char* spriteFile);
    ~AnimationSummon() override;
    // MsgAttach (always drawn, plays the first "@sfx"), MsgTick, MsgDraw (straight into the play area).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t actionIndex;
    int32_t frameCount;
    int32_t counter = 0;
    std::unique_ptr<CoreActClass> sprite;
};

// The one blood sprite every splash draws from: loaded from "blood.act" by the first BloodObject and kept
// until the program ends, with its "stand" action and that action's frame count.
extern CoreActClass* BloodActObject;
extern int32_t BloodActStand;
extern int32_t NestedContentFromAct;

class BloodObject : public GameWindowBase {
public:
    // At cell (x, y), splashing away from direction (the variant is (direction - 4) AND 7).
    BloodObject(int x, int y, int direction);
    // MsgAttach, MsgTick, MsgDraw (only where the party sees its block).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t direction;
    int32_t counter = 0;
};
