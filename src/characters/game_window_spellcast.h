// GameWindowSpellcast: the targeting window of a spell. A party member using a spell slot (or the weapon
// window) creates it with the slot's spell entry and stores it in the session, which owns it. While aiming
// it takes all mouse input through interface slot 6: it scrolls the caster's scene, darkens what cannot be
// targeted, shows whether the cell under the cursor is a target, casts on a right click and closes on a
// left click. Casting plays the spell over the following ticks by storing effect animations in the
// caster's scene and sending spell effects to the characters hit; then the spell's level may rise and the
// window asks the session to delete it.
#pragma once

#include <array>
#include <cstdint>

#include "scene/game_window_base.h"

struct CharacterRecord;
struct InventoryItem;
class SceneHandler;

// A spell slot's entry read as a spell (fields by scene/spell_tables.h's SpellEntryField).
using InventoryItemSpell = InventoryItem;

// The sound of a spell that cannot be cast.
constexpr int kSpellRefusedSound = 26;

class GameWindowSpellcast : public GameWindowBase {
public:
    GameWindowSpellcast(GameWindowBase* caster, InventoryItemSpell* entry);
    // Gives interface slot 6 back.
    ~GameWindowSpellcast() override;

    // MsgAttach, MsgInput, MsgSpellEffect, MsgTick, MsgSetWindowSlot, MsgDraw, MsgDeleteObject and
    // MsgToggleClose; other codes are ignored.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    GameWindowBase* caster;
    CharacterRecord* casterRecord; // null when the caster is not in TeamCharacterList
    InventoryItemSpell* entry;
    void* spare = nullptr;
    int32_t casting = 0; // 0 while aiming
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t stepCounter = 0;
    int32_t remaining = 0;
    int32_t direction = 0;
    std::array<char, 32> spriteFile{};

private:
    void Attach(long long owner);
    void Aim();
    void StartCasting();
    void Step();
    void BoltStep(SceneHandler& scene);
    void WholeScreenStep(SceneHandler& scene);
    void AreaStep(SceneHandler& scene);
    void Finish();
    void ClaimSlot(long long mouseless);
    void Close();
    // The caster's record while the caster is still a party member in a scene, else null: the window
    // closes rather than cast for a character that has gone.
    CharacterRecord* LiveCaster() const;
    SceneHandler* CasterScene() const;
    int Field(int field) const;
    // Places the hit animation of this spell at a cell: the held status form for magic kind 2, lasting
    // power x 32 ticks, else the plain one.
    void PlaceHit(SceneHandler& scene, int x, int y, bool statusForm);
};
