// Effect animations: how long each lives, what it plays and where it draws; the effects characters store
// when they bleed, heal, rise a level, cast and use a spell slot; the effect kinds the order tests leave
// out; and the one transport creature.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "characters/game_window_spellcast.h"
#include "core/item_table.h"
#include "files/memory_stream.h"
#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/object_list.h"
#include "scene/spell_animations.h"

namespace {

// Sixteen columns by twelve rows with a border of '#', which leaves columns 1 to 14 and rows 1 to
// 10 inside. The cells used below, from (3, 3) to (9, 6), keep a 2 x 2 object clear of that
// border.
const std::vector<std::string> kRoom = {
    "################", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "################",
};

// Builds a "stand" action that runs through frames 0 to count - 1. A sound of 0 leaves the "@sfx"
// keyword out instead of writing a zero, so Frames(3, 33) gives {0, 1, 2} with sound 33 and
// Frames(1, 0) gives {0} with no sound entry.
SpriteRecipe Frames(int count, int sound) {
    SpriteRecipe recipe;
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(i);
    }
    recipe.actions = {{"stand", frames}};
    if (sound != 0) {
        recipe.keywords = {{"@sfx", {sound}}};
    }
    return recipe;
}

// The effect sprites, each told apart by its frame count. "7" and "m-armi" are written as the spell tests
// write them (descriptors stay cached for the run).
void WriteEffectSprites(CharacterWorld& world) {
    world.WriteSprite("7", Frames(3, 33));
    world.WriteSprite("m-armi", Frames(3, 33));
    world.WriteSprite("60", Frames(8, 34));
    world.WriteSprite("re-hp", Frames(1, 0));
    world.WriteSprite("re-mp", Frames(2, 0));
    // Shares its count of four with "blood". That stays unambiguous because AurasIn counts aura
    // objects only and blood is an object of another class.
    world.WriteSprite("re-dark", Frames(4, 0));
    world.WriteSprite("levelup", Frames(5, 0));
    world.WriteSprite("blood", Frames(4, 0));
}

// The blood sprite is loaded once per program; the tests load it afresh from their own directory.
void ReloadBlood() {
    // Deleting a null pointer does nothing, so the first call works too. The pointer must then be
    // cleared, or later code would use the freed sprite. Call this after WriteEffectSprites, so
    // that the file is there when the next blood object needs it.
    delete BloodActObject;
    BloodActObject = nullptr;
}

// Stands in for the scene's camera and keeps the arguments of the draw calls in order. The sprite
// is held as a plain pointer, for comparing addresses while its owner is alive.
class RecordingCamera : public SceneClassCameraBase {
public:
    struct Call {
        int x;
        int y;
        const ImageVectorWithHeader* sprite;
        int depth;
    };
    void DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) override {
        calls.push_back({px, py, sprite, depth});
    }
    std::vector<Call> calls;
};

// Adds each comparison as 0 or 1. Matching p1 against the object's address keeps requests made by
// other objects out of the count.
int DeletionsOf(const RecordingScene& scene, const GameWindowBase* object) {
    int n = 0;
    for (const Message& m : scene.received) {
        n += m.code == MsgDeleteObject && m.p1 == AsParam(object);
    }
    return n;
}

// In a play message p1 is the sound and p2 the object that asked for it, the reverse of a delete
// message, where the object is p1.
std::vector<long long> SoundsOf(const RecordingScene& scene, const GameWindowBase* object) {
    std::vector<long long> sounds;
    for (const Message& m : scene.received) {
        if (m.code == MsgPlaySound && m.p2 == AsParam(object)) {
            sounds.push_back(m.p1);
        }
    }
    return sounds;
}

// Ticks go straight to the object, so its age is exact, and the delete requests are counted before
// each one: asking early fails inside the loop, asking late fails after it. Three frames last 3
// ticks, three frames with a hold of 5 last 8, eight frames at two a tick last 4, while four
// frames of blood last 3.
TEST(EffectAnimations, EachLivesItsFramesAndPlaysItsSound) {
    const struct {
        const char* what;
        std::function<GameWindowBase*()> make;
        int lastTick; // the tick on which it asks to be deleted
        // An entry {0} expects one play message with sound number 0, as for the missing sprite; an
        // empty list expects no play message at all.
        std::vector<long long> sounds;
    } cases[] = {
        {"a hit of three frames", [] { return new AnimationSpell("7.act", 3, 3); }, 3, {33}},
        {"a hit without a sprite", [] { return new AnimationSpell("none.act", 3, 3); }, 1, {0}},
        {"a status held five ticks", [] { return new AnimationStatusSpell("7.act", 3, 3, 5); }, 8, {33}},
        {"a status held no time", [] { return new AnimationStatusSpell("7.act", 3, 3, 0); }, 3, {33}},
        {"an aura plays no sound",
         [] { return new SceneClassAniBg_RestoreItemAndSpellcasterAura("re-dark.act", 3, 3); },
         4,
         {}},
        {"a summon passes two frames a tick", [] { return new AnimationSummon("60.act"); }, 4, {34}},
        {"blood of four frames", [] { return new BloodObject(3, 3, 0); }, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        WriteEffectSprites(world);
        ReloadBlood();
        GameWindowBase* object = c.make();
        ASSERT_GE(world.scene->StoreAndInitializeObject(object), 0);
        // No tick has run yet, so the sound has to go out while the object is being stored and
        // initialised.
        EXPECT_EQ(SoundsOf(*world.scene, object), c.sounds);
        for (int tick = 1; tick <= c.lastTick; ++tick) {
            EXPECT_EQ(DeletionsOf(*world.scene, object), 0) << "still playing before tick " << tick;
            object->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        EXPECT_EQ(DeletionsOf(*world.scene, object), 1);
        // Asking for deletion does not delete; the scene must have acted on the request by the end
        // of this tick. The pointer may be dead afterwards, so the loop below compares addresses
        // and reads nothing through it.
        world.Tick();
        for (int i = 0; i < world.scene->Objects().Count(); ++i) {
            EXPECT_NE(world.scene->Objects().At(i), object) << "the scene deleted it";
        }
    }
}

TEST(EffectAnimations, AHeldStatusStaysOnItsLastFrame) {
    CharacterWorld world(kRoom);
    WriteEffectSprites(world);
    auto* status = new AnimationStatusSpell("7.act", 3, 3, 4);
    world.scene->StoreAndInitializeObject(status);
    std::vector<int> counters;
    for (int tick = 0; tick < 7; ++tick) {
        status->primarySwitchSingleParam(MsgTick, 0, 0);
        counters.push_back(status->counter);
    }
    // With three frames the last index is 2. Tick 1 gives 1, tick 2 gives 2, the hold of four
    // keeps 2 through ticks 3 to 6, and tick 7 moves on to 3, past the last frame.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 2, 2, 2, 2, 3}));
}

// Each case gets one tick and one draw, and the camera's record is the result. Hits and auras draw
// although fog hides their cell; a status needs a visible cell or a scene without fog; blood is
// tried under fog only. Blood is expected at a positive depth, the spell effects at a negative
// one.
TEST(EffectAnimations, EachDrawsAtItsCellsAboveItsRowsWhereSeen) {
    const struct {
        const char* what;
        std::function<GameWindowBase*()> make;
        bool fog;
        bool seen;
        int drawn;
        // Compared only when something was drawn, so the 0 of the hidden cases is just a filler.
        int depth;
    } cases[] = {
        {"a hit draws everywhere", [] { return new AnimationSpell("7.act", 5, 6); }, true, false, 1, -593},
        {"an aura draws translucent",
         [] { return new SceneClassAniBg_RestoreItemAndSpellcasterAura("re-hp.act", 5, 6); }, true, false, 1,
         -593},
        {"a status where the party sees it", [] { return new AnimationStatusSpell("7.act", 5, 6, 3); }, true,
         true, 1, -593},
        {"a status where it does not", [] { return new AnimationStatusSpell("7.act", 5, 6, 3); }, true, false,
         0, 0},
        {"a status in a scene without fog", [] { return new AnimationStatusSpell("7.act", 5, 6, 3); }, false,
         false, 1, -593},
        {"blood where the party sees it", [] { return new BloodObject(5, 6, 2); }, true, true, 1, 592},
        {"blood where it does not", [] { return new BloodObject(5, 6, 2); }, true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        WriteEffectSprites(world);
        ReloadBlood();
        RecordingCamera camera;
        // Role 2 is the camera. The scene keeps using this pointer, and the camera is a local
        // declared after the world, so it dies first; the role is therefore cleared at the end of
        // the case.
        world.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, AsParam(&camera));
        world.scene->fogFlag = c.fog ? 1 : 0;
        if (c.seen) {
            world.scene->SetVisibilityAtPosition(3, 3, 1); // the block of cell (6, 6)
            // A visibility block covers 2 x 2 cells. The effect at (5, 6) spans columns 5 and 6,
            // so it touches blocks 5 / 2 = 2 and 6 / 2 = 3 in block row 6 / 2 = 3; both are made
            // visible.
            world.scene->SetVisibilityAtPosition(2, 3, 1);
        }
        GameWindowBase* object = c.make();
        world.scene->StoreAndInitializeObject(object);
        // The tick comes before the draw so that frame 1 is showing, the frame the blood check
        // below asks for.
        object->primarySwitchSingleParam(MsgTick, 0, 0);
        object->primarySwitchSingleParam(MsgDraw, 0, 0);
        ASSERT_EQ(static_cast<int>(camera.calls.size()), c.drawn);
        if (c.drawn > 0) {
            // Cells are 16 pixels wide, so column 5 starts at 80 and the middle of two cells is 80
            // + 16 = 96. The row works the same way: 6 * 16 + 16 = 112.
            EXPECT_EQ(camera.calls[0].x, 96) << "the middle of its 2 x 2 cells";
            EXPECT_EQ(camera.calls[0].y, 112);
            EXPECT_EQ(camera.calls[0].depth, c.depth);
        }
        if (auto* blood = dynamic_cast<BloodObject*>(object); blood != nullptr && c.drawn > 0) {
            // The object was built with direction 2 and must hold the opposite one of the eight:
            // (2 + 4) & 7 = 6.
            EXPECT_EQ(blood->direction, 6) << "splashes away from where the blow came";
            EXPECT_EQ(camera.calls[0].sprite, BloodActObject->GetSolidSpriteForAction(BloodActStand, 1, 6));
        }
        world.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, 0);
    }
}

// The auras in a scene told by their frame count (the sprite files above), in storing order.
std::vector<int> AurasIn(const SceneHandler& scene) {
    std::vector<int> frames;
    for (int i = 0; i < scene.Objects().Count(); ++i) {
        if (const auto* aura =
                dynamic_cast<const SceneClassAniBg_RestoreItemAndSpellcasterAura*>(scene.Objects().At(i))) {
            frames.push_back(aura->frameCount);
        }
    }
    return frames;
}

// Picks the stored objects whose dynamic type is T or derives from it, in storing order. The
// pointers are borrowed: they are good only until the scene deletes the objects.
template <class T>
std::vector<const T*> ObjectsOf(const SceneHandler& scene) {
    std::vector<const T*> found;
    for (int i = 0; i < scene.Objects().Count(); ++i) {
        if (const auto* object = dynamic_cast<const T*>(scene.Objects().At(i))) {
            found.push_back(object);
        }
    }
    return found;
}

// Items of these tests: 60 heals 150, 63 restores 20 magic points, 64 cures frenzy.
constexpr const char* kEffectItems = R"(60
0000000000000000000 10
"Potion" "" ""
2 150 999
63
0000000000000000000 10
"Ether" "" ""
3 20 999
64
0000000000000000000 10
"Calm" "" ""
4 2 999
)";

void LoadEffectItems() {
    // strlen leaves the closing zero byte out, so the reader sees the text alone. The list is read
    // first and the item table is built from it afterwards.
    UnpackedFileMemory items(std::vector<uint8_t>(kEffectItems, kEffectItems + std::strlen(kEffectItems)));
    ReadItemList(&items, "item00.txt");
    BuildItemTable(nullptr);
}

// Makes the character the first party member. The record points at the character's own stats, so a
// change to either is seen through both. Callers do not delete the record; it goes when the
// character goes.
CharacterRecord* JoinParty(SceneClassUser* character, int type) {
    auto* record = new CharacterRecord{};
    record->type = type;
    record->stats = &character->stats;
    record->object = character;
    TeamCharacterList[0] = record;
    return record;
}

// Each act sends its message straight to the character, and the auras are read without a tick in
// between, so the aura has to be stored while the message is handled. The expected lists compare
// whole, which also catches an extra aura.
TEST(CharacterEffects, CharactersShowWhatHappensToThem) {
    const struct {
        const char* what;
        int type; // of the party record; -1: none
        std::function<void(SceneClassUser&)> act;
        std::vector<int> auras; // frame counts: 1 re-hp, 2 re-mp, 4 re-dark, 5 levelup, 3 m-armi
    } cases[] = {
        {"a healing potion",
         0,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgUseItem, 60, 0); },
         {1}},
        {"an ether", 0, [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgUseItem, 63, 0); }, {2}},
        {"a cure that cures",
         0,
         [](SceneClassUser& c) {
             // The status has to be set before the potion is used: the same item on a character
             // without it shows no aura, as the next case checks.
             c.status = kStatusFrenzy;
             c.primarySwitchSingleParam(MsgUseItem, 64, 0);
         },
         {4}},
        {"a cure of nothing",
         0,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgUseItem, 64, 0); },
         {}},
        {"a level rise",
         0,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgGainExperience, 1500, 0); },
         {5}},
        {"a cast of a type with an aura",
         1,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgQuickCast, 0, 0); },
         {3}},
        {"a cast of a type without",
         0,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgQuickCast, 0, 0); },
         {}},
        {"a cast of no party member",
         -1,
         [](SceneClassUser& c) { c.primarySwitchSingleParam(MsgQuickCast, 0, 0); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        WriteEffectSprites(world);
        LoadEffectItems();
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
        // With type -1 no record is made, so the character casts without being in the party list.
        if (c.type >= 0) {
            JoinParty(hero, c.type);
        }
        c.act(*hero);
        EXPECT_EQ(AurasIn(*world.scene), c.auras);
        for (const auto* aura : ObjectsOf<SceneClassAniBg_RestoreItemAndSpellcasterAura>(*world.scene)) {
            EXPECT_EQ(aura->cellX, hero->cellX) << "at the character's cell";
            EXPECT_EQ(aura->cellY, hero->cellY);
        }
    }
}

// The wound is placed on the command stack and one world tick runs it. Five damage out of 50 hit
// points leaves the character alive.
TEST(CharacterEffects, AWoundedCharacterBleedsAwayFromTheBlow) {
    const int directions[] = {0, 3, 5, 7};
    for (const int d : directions) {
        SCOPED_TRACE(d);
        CharacterWorld world(kRoom);
        WriteEffectSprites(world);
        ReloadBlood();
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x1);
        hero->stats.HitPoints = hero->stats.MaxHitPoints = 50;
        hero->direction = d;
        SetStack(*hero, {32021, 5, -1});
        world.Tick();
        const auto blood = ObjectsOf<BloodObject>(*world.scene);
        ASSERT_EQ(blood.size(), 1u);
        // For directions 0, 3, 5 and 7 this gives 7, 2, 4 and 6. Both masks matter: 5 + 3 = 8
        // wraps to 0, and for direction 0 the difference 3 - 4 = -1 wraps to 7.
        EXPECT_EQ(blood[0]->direction, (((d + 3) & 7) - 4) & 7);
        EXPECT_EQ(blood[0]->cellX, hero->cellX);
        EXPECT_EQ(blood[0]->cellY, hero->cellY);
    }
}

// The scene's owner plays the session, so the window must turn up in that second scene and not in
// the one where the hero stands.
TEST(CharacterEffects, ASpellSlotOpensTheTargetingWindowInTheSession) {
    CharacterWorld world(kRoom);
    WriteEffectSprites(world);
    world.WriteSprite("hero", StandardSprite());
    RecordingScene session;
    world.scene->owner = &session;
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    CharacterRecord* record = JoinParty(hero, 0);
    hero->stats.MagicPoints = hero->stats.MaxMagicPoints = 100;
    // Skill slot n is item entry 40 + n, so the slot number 2 sent below must pick entry 42.
    InventoryItem& spell = record->items[42];
    spell.field[0] = 1;
    spell.field[1] = 60;
    spell.field[5] = 1;
    spell.field[7] = 1;
    spell.field[9] = 1;
    hero->primarySwitchSingleParam(MsgUseSkillSlot, 2, 0);
    const auto windows = ObjectsOf<GameWindowSpellcast>(session);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->caster, hero);
    EXPECT_EQ(windows[0]->entry, &spell);
    EXPECT_EQ(windows[0]->owner, &session);
    EXPECT_EQ(session.CountOf(MsgDeleteObject), 0) << "30 of 100 points: the window stays open";
    // The window is removed through the session's own delete message and a tick, while the hero it
    // points to still exists. The pointers in windows are dead after that, so the list is gathered
    // again.
    session.primarySwitchSingleParam(MsgDeleteObject, AsParam(windows[0]), 0);
    session.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_TRUE(ObjectsOf<GameWindowSpellcast>(session).empty());
    // The session is declared after the world and is destroyed before it, so the scene must not
    // keep it as its owner.
    world.scene->owner = nullptr;
}

// Enemy and hero stand well apart, at (3, 3) and (9, 6), so an effect shown at the caster could
// not pass for one at the target.
TEST(CharacterEffects, AnEnemyCastShowsItsSpellAtTheTarget) {
    CharacterWorld world(kRoom);
    WriteEffectSprites(world);
    SpriteRecipe caster = StandardSprite();
    caster.keywords["@magic"] = {70}; // kind 1, strength 10, animation "7.act"
    // Descriptors stay cached by name, so a sprite with special keywords gets a name of its own;
    // under a shared name an earlier descriptor without "@magic" could be used.
    const std::string casterName = world.WriteUniqueSprite(caster);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* enemy = world.Add(3, 3, casterName.c_str(), 0x1);
    SceneClassUser* hero = world.Add(9, 6, "hero.act", 0x2);
    // The command names its target by object id, not by pointer.
    SetStack(*enemy, {32020, hero->objectId});
    world.Tick();
    const auto shown = ObjectsOf<AnimationSpell>(*world.scene);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->cellX, hero->cellX);
    EXPECT_EQ(shown[0]->cellY, hero->cellY);
    EXPECT_EQ(shown[0]->frameCount, 3);
}

struct KindCase {
    const char* what;
    int statusBefore;
    int value;
    int kind;
    int statusAfter;
    // True when the command waiting before the effect is gone afterwards, as happens when a cure
    // works.
    bool stackEmptied;
    long long damage; // -1: none pushed
};

// Resistance is a percentage taken off: 40 against 50 % leaves 20, and 40 against 25 % leaves 30.
// Kinds 9 and 10 cure one status each and leave the other, with the waiting command untouched;
// kind 12 clears that command even when there is no status to lift.
TEST(CharacterEffects, TheRemainingKindsDamageOrCure) {
    const KindCase cases[] = {
        {"wind against 50 %", 0, 40, 4, 0, false, 20},
        {"la against 25 %", 0, 40, 5, 0, false, 30},
        {"kind 9 frees the rooted", kStatusRooted, 0, 9, 0, true, -1},
        {"kind 9 leaves a frenzy", kStatusFrenzy, 0, 9, kStatusFrenzy, false, -1},
        {"kind 10 calms a frenzy", kStatusFrenzy, 0, 10, 0, true, -1},
        {"kind 10 leaves the rooted", kStatusRooted, 0, 10, kStatusRooted, false, -1},
        {"kind 12 thaws the frozen", kStatusFrozen, 0, 12, 0, true, -1},
        {"kind 12 on no status", 0, 0, 12, 0, true, -1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        SpriteRecipe recipe = StandardSprite();
        recipe.keywords["@res-w"] = {50};
        recipe.keywords["@res-la"] = {25};
        const std::string name = world.WriteUniqueSprite(recipe);
        SceneClassUser* foe = world.Add(4, 4, name.c_str(), 0x1);
        foe->status = c.statusBefore;
        // A known command is left waiting, so that the test can tell whether the effect kept or
        // cleared what was there.
        SetStack(*foe, {32024, 0, 50});
        foe->primarySwitchSingleParam(MsgSpellEffect, c.value, c.kind);
        EXPECT_EQ(foe->status, c.statusAfter);
        std::vector<long long> stack = StackOf(*foe);
        ASSERT_GE(stack.size(), 3u);
        EXPECT_EQ(stack[0], 32024) << "the short wait runs first";
        // Commands here take three entries. The new wait at the front is dropped after its code is
        // checked, its two arguments unchecked. Wind, for example, must leave {32021, 20, -1,
        // 32024, 0, 50}.
        stack.erase(stack.begin(), stack.begin() + 3);
        std::vector<long long> rest;
        if (c.damage >= 0) {
            rest = {32021, c.damage, -1};
        }
        if (!c.stackEmptied) {
            rest.insert(rest.end(), {32024, 0, 50});
        }
        EXPECT_EQ(stack, rest);
    }
}

// The limit holds across characters: a second summoner, and then the first one again, must leave
// the count at one.
TEST(Summons, OnlyOneTransportCreatureExists) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    world.WriteSprite("wtoby", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    SceneClassUser* other = world.Add(8, 4, "hero.act", 0x2);
    auto transports = [] {
        int n = 0;
        for (int id = 0; id < kObjectListSize; ++id) {
            // An entry counts only while it holds an object, so flags left in an empty entry do
            // not matter. The list is global, which is why the test first makes sure that the
            // count is 0.
            n += ObjectList[id].object != nullptr && (ObjectList[id].flags & kFlagTransport) != 0;
        }
        return n;
    };
    EXPECT_EQ(transports(), 0);
    hero->primarySwitchSingleParam(MsgLoadSprite, 2, 0);
    EXPECT_EQ(transports(), 1);
    other->primarySwitchSingleParam(MsgLoadSprite, 2, 0);
    hero->primarySwitchSingleParam(MsgLoadSprite, 2, 0);
    EXPECT_EQ(transports(), 1) << "a second summon while one exists does nothing";
}

} // namespace
