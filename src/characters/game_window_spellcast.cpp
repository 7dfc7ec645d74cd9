/*
 * Runs one spell from aiming to its last effect as a state machine on casting: 0 aims, 1 plays one
 * step per tick, 2 waits for deletion. A click on a valid target or too much strain leads to
 * StartCasting, which sets remaining; each tick then runs the step of the spell's target mode
 * until remaining is used up and Finish trains the entry. The caster may vanish meanwhile, so its
 * record and scene are looked up afresh through LiveCaster and CasterScene.
 */
#include "characters/game_window_spellcast.h"

#include <cstdio>
#include <cstdlib>

#include "characters/character_records.h"
#include "characters/character_stats.h"
#include "characters/equipment.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"
#include "scene/spell_animations.h"
#include "scene/spell_tables.h"
#include "scene/window_slot_record.h"

namespace {

constexpr int kCloseCharacterWindows = 4;
constexpr int kSidebarWidth = 145;
constexpr int kScrollStep = 3;
constexpr int kCursorSeen = 8;
constexpr int kStrainLimit = 320;
constexpr int kWholeScreenPoints = 225; // a 15 x 15 lattice of every second cell around the caster
constexpr int kLastItemThatRises = 264;
constexpr int kStatusTicksPerPower = 32;

enum TargetMode : int { kModeArea = 1, kModeBolts = 2, kModeWholeScreen = 3 };

int Sign(int value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

int Clamp(int value, int low, int high) {
    value = value < low ? low : value;
    return value > high ? high : value;
}

int32_t ClampedPoints(long long value) {
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// Reads ObjectList without checking id, so callers first make sure that ObjectWithId finds an
// object for it.
int SideOf(int id) {
    return static_cast<int>(ObjectList[id].flags & 3);
}

} // namespace

GameWindowSpellcast::GameWindowSpellcast(GameWindowBase* caster, InventoryItemSpell* entry)
    : caster(caster), casterRecord(GetCharacterObject(caster)), entry(entry) {}

GameWindowSpellcast::~GameWindowSpellcast() {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgSetWindowSlot, 6, 0);
    }
}

void GameWindowSpellcast::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    case MsgInput:
        if (p1 != 0 && casting == 0 && LiveCaster() != nullptr) {
            Aim();
        }
        break;
    case MsgSpellEffect:
        if (casting == 0) {
            StartCasting();
        }
        break;
    case MsgTick:
        if (casting == 2) {
            break; // finished: the owner deletes the window
        }
        // Must come before Step, which dereferences the scene without checking it. Setting casting
        // to 2 makes later ticks do nothing.
        if (LiveCaster() == nullptr || CasterScene() == nullptr) {
            Close();
            casting = 2;
            break;
        }
        if (casting == 0) {
            // Strain lives in the caster's statistics and nothing in this class lowers it, so
            // closing the window does not reset it. The test uses the value before the increment:
            // from 0, the 321st aiming tick starts the cast by itself.
            int32_t& strain = casterRecord->stats->CastStrain;
            const int32_t before = strain;
            strain = SaturatingAdd(strain, 1);
            if (before >= kStrainLimit) {
                StartCasting();
            }
        } else {
            Step();
        }
        ClaimSlot(casting);
        break;
    case MsgSetWindowSlot:
        ClaimSlot(p1);
        break;
    case MsgDraw:
        if (SceneHandler* scene = CasterScene(); scene != nullptr && LiveCaster() != nullptr) {
            scene->UpdateVisibilityRendering(static_cast<unsigned>(CellPixels(caster->cellX)),
                                             static_cast<unsigned>(CellPixels(caster->cellY)),
                                             scene->Camera(), Field(kSpellTargetMode) == kModeBolts ? 1 : 0);
        }
        break;
    case MsgDeleteObject:
    case MsgToggleClose:
        Close();
        break;
    default:
        break;
    }
}

void GameWindowSpellcast::Attach(long long newOwner) {
    owner = AsObject(newOwner);
    if (owner == nullptr) {
        return;
    }
    CharacterRecord* record = LiveCaster();
    const SceneHandler* scene = CasterScene();
    bool castable = false;
    if (record != nullptr && scene != nullptr && scene->magicFlag != 0) {
        targetX = caster->cellX;
        targetY = caster->cellY;
        const long long bonus = MagicBonus(*record);
        const long long points = record->stats->MagicPoints;
        // The equipment's bonus counts towards the cost: 20 points and a bonus of 15 pass a cost
        // of 30. A whole-screen spell also needs full magic points, since casting it takes them
        // all.
        castable = SpellCost(Field(kSpellLevel), Field(kSpellFamily)) <= bonus + points &&
                   (Field(kSpellTargetMode) != kModeWholeScreen || points >= record->stats->MaxMagicPoints);
    }
    if (castable) {
        owner->primarySwitchSingleParam(MsgToggleWindow, kCloseCharacterWindows, 0);
        ClaimSlot(0);
    } else {
        Close();
        owner->primarySwitchSingleParam(MsgPlaySound, kSpellRefusedSound, 0);
    }
}

void GameWindowSpellcast::Aim() {
    SceneHandler* scene = CasterScene();
    SceneClassCameraBase* camera = scene != nullptr ? scene->Camera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    auto held = [](int slot) { return (InputStates128[slot] & 1) != 0; };
    // Key and screen edge add up: the left key with the cursor at x 10 scrolls by 3 x -2 = -6,
    // while a key against the opposite edge cancels out.
    const int kx = held(kSlotLeft) ? -1 : held(kSlotRight) ? 1 : 0;
    const int ex = CursorXCoord <= 14 ? -1 : CursorXCoord > 624 ? 1 : 0;
    const int ky = held(kSlotUp) ? -1 : held(kSlotDown) ? 1 : 0;
    const int ey = CursorYCoord <= 14 ? -1 : CursorYCoord > 464 ? 1 : 0;
    camera->primarySwitchSingleParam(MsgMove, kScrollStep * (kx + ex), kScrollStep * (ky + ey));

    // The camera is read after the scroll message, so the target belongs to the view as it now
    // stands. Cells are 16 pixels wide and visibility blocks 32: map x 100 is cell 6 in block 3.
    const int mapX = CursorXCoord - kSidebarWidth + camera->x;
    const int mapY = CursorYCoord + camera->y;
    targetX = mapX / 16;
    targetY = mapY / 16;
    const bool seen = scene->fogFlag == 0 || scene->VisibilityAt(mapX / 32, mapY / 32) != 0;
    const int cursorKind = CursorXCoord >= kSidebarWidth && seen ? kCursorSeen : 0;

    const int mode = Field(kSpellTargetMode);
    bool valid = mode == kModeWholeScreen;
    const int id = scene->GetCollisionMapValueAtCoordindate(targetX, targetY);
    if (!valid && id >= 0) {
        GameWindowBase* object = ObjectWithId(id);
        // Kind 6 aims at side 2, the other kinds at side 1. Bolts also need the target within two
        // cells on both axes. A valid target snaps to the object's own cell.
        const int wanted = Field(kSpellMagicKind) == 6 ? 2 : 1;
        if (object != nullptr && SideOf(id) == wanted &&
            (mode != kModeBolts ||
             (std::abs(object->cellX - caster->cellX) < 3 && std::abs(object->cellY - caster->cellY) < 3))) {
            valid = true;
            targetX = object->cellX;
            targetY = object->cellY;
        }
    }
    if (owner == nullptr) {
        return;
    }
    owner->primarySwitchSingleParam(MsgSetCursor, cursorKind, valid ? 0 : 1);
    if ((MouseButtonClick & 0x22) == 2 && valid) {
        primarySwitchSingleParam(MsgSpellEffect, 0, 0);
    }
    if ((MouseButtonClick & 0x11) == 1) {
        Close();
    }
}

void GameWindowSpellcast::StartCasting() {
    CharacterRecord* record = LiveCaster();
    SceneHandler* scene = CasterScene();
    if (record == nullptr || scene == nullptr) {
        Close();
        casting = 2;
        return;
    }
    // The claim without width lets go of the mouse. casting is set before the caster and camera
    // get messages, so a MsgSpellEffect arriving meanwhile cannot start the spell twice.
    ClaimSlot(1);
    casting = 1;
    std::snprintf(spriteFile.data(), spriteFile.size(), "%d.act", Field(kSpellSprite));
    if (SceneClassCameraBase* camera = scene->Camera()) {
        camera->primarySwitchSingleParam(MsgCameraCenter, CellPixels(targetX), CellPixels(targetY));
    }
    caster->primarySwitchSingleParam(MsgGainExperience, Field(kSpellExperience), 0);

    // Levels outside 1 .. 6 count as the nearest one, so a spell entry of bad data still ends.
    const int level = Clamp(Field(kSpellLevel), 1, kSpellTopLevel);
    int32_t& points = record->stats->MagicPoints;
    const long long cost = SpellCost(Field(kSpellLevel), Field(kSpellFamily));
    switch (Field(kSpellTargetMode)) {
    case kModeBolts: {
        // Halving turns cells into blocks of two: from cell 10 to 13 is block 5 to 6, so sx is 1,
        // while 10 to 11 stays in block 5 and gives 0.
        const int sx = Sign(targetX / 2 - caster->cellX / 2);
        const int sy = Sign(targetY / 2 - caster->cellY / 2);
        direction = 8; // no direction has the signs (0, 0): the target is in the caster's own block
        for (int d = 0; d < 8; ++d) {
            if (MagicAnimRel[d].dx == sx && MagicAnimRel[d].dy == sy) {
                direction = d;
                break;
            }
        }
        stepCounter = 0;
        // Step still acts when remaining is 0, so these values give 4, 6 and 10 bolts.
        remaining = level == 1 ? 3 : level == 2 ? 5 : 9;
        points = ClampedPoints(points - cost);
        caster->primarySwitchSingleParam(MsgFace, direction & 7, 0);
        break;
    }
    case kModeWholeScreen: {
        char summon[32];
        std::snprintf(summon, sizeof summon, "%d.act", Field(kSpellItem));
        StoreInOwner(scene, new AnimationSummon(summon));
        targetX = caster->cellX;
        targetY = caster->cellY;
        remaining = kWholeScreenPoints;
        points = 0;
        caster->primarySwitchSingleParam(MsgQuickCast, 0, 0);
        break;
    }
    case kModeArea:
        points = ClampedPoints(points - cost);
        // Level 1 gives 4, played over five ticks from 4 down to 0: an animation at the target on
        // 4 and 0, a strike on 3, 2 and 1. Level 6 makes 18 strikes.
        remaining = 4 * level;
        stepCounter = 1;
        caster->primarySwitchSingleParam(MsgQuickCast, 0, 0);
        break;
    // An unknown mode, or a null entry whose fields read as 0, pays no points and leaves remaining
    // at 0, so the first Step ends the spell.
    default:
        break;
    }
}

void GameWindowSpellcast::Step() {
    SceneHandler& scene = *CasterScene();
    switch (Field(kSpellTargetMode)) {
    case kModeBolts:
        BoltStep(scene);
        break;
    case kModeWholeScreen:
        WholeScreenStep(scene);
        break;
    case kModeArea:
        AreaStep(scene);
        break;
    default:
        break;
    }
    // Read after the mode's step, since WholeScreenStep lowers remaining itself and may leave it
    // at 0 or below; the spell then ends in the same tick.
    const int32_t before = remaining;
    remaining = WrappedSub(remaining, 1);
    if (before <= 0) {
        Finish();
    }
}

void GameWindowSpellcast::BoltStep(SceneHandler& scene) {
    // Direction 8 (a target in the caster's own block) flies the way the caster was turned to face.
    const SpellStep step = AnimationLookup[direction & 7];
    int hitX = caster->cellX + 2 * step.dx;
    int hitY = caster->cellY + 2 * step.dy;
    // The turn applies from the next bolt on and grows by one each time with alternating sign, so
    // the bolts fan out to both sides. From direction d, level 1 flies d, d, d + 1, d - 1; ten
    // bolts cover all eight directions.
    const int turn = (remaining & 1) != 0 ? -1 : 1;
    direction = WrappedAdd(direction, turn * stepCounter) & 7;
    stepCounter = WrappedAdd(stepCounter, 1);
    const int id = scene.GetCollisionMapValueAtCoordindate(hitX, hitY);
    GameWindowBase* object = id >= 0 ? ObjectWithId(id) : nullptr;
    const int kind = Field(kSpellMagicKind);
    if (object != nullptr && SideOf(id) == 1) {
        hitX = object->cellX;
        hitY = object->cellY;
        if (kind == 2) {
            object->primarySwitchSingleParam(MsgSpellEffect, Field(kSpellPower), 2);
        } else {
            object->primarySwitchSingleParam(MsgElementDamage, Field(kSpellPower), kind);
        }
    }
    PlaceHit(scene, hitX, hitY, kind == 2);
}

void GameWindowSpellcast::WholeScreenStep(SceneHandler& scene) {
    const int maxX = scene.mapPixelWidth / 16 - 2;
    const int maxY = scene.mapPixelHeight / 16 - 2;
    const int kind = Field(kSpellMagicKind);
    // Points run from 224 down to 0, the quotient by 15 giving x and the remainder y: 224 lies 14
    // cells right of and below the caster, before clamping to the map. Empty points pass within
    // one tick, but a struck object ends it, so a tick strikes one object at most.
    do {
        remaining = WrappedSub(remaining, 1);
        const int x = Clamp(caster->cellX - 14 + 2 * (remaining / 15), 2, maxX);
        const int y = Clamp(caster->cellY - 14 + 2 * (remaining % 15), 2, maxY);
        const int id = scene.GetCollisionMapValueAtCoordindate(x, y);
        GameWindowBase* object = id >= 0 ? ObjectWithId(id) : nullptr;
        if (object != nullptr && SideOf(id) == 1) {
            // The cell is read before the message, which may remove the object; the animation then
            // no longer needs it.
            const int objectX = object->cellX;
            const int objectY = object->cellY;
            object->primarySwitchSingleParam(MsgSpellEffect, Field(kSpellPower), kind);
            PlaceHit(scene, objectX, objectY, kind == 2);
            return;
        }
        if ((PseudoRng() & 15) == 0) {
            StoreInOwner(&scene, new AnimationSpell(spriteFile.data(), x, y));
        }
        if ((PseudoRng() & 127) == 0) {
            char summon[32];
            std::snprintf(summon, sizeof summon, "%d.act", Field(kSpellItem));
            StoreInOwner(&scene, new AnimationSummon(summon));
        }
    } while (remaining > 0);
}

void GameWindowSpellcast::AreaStep(SceneHandler& scene) {
    if ((remaining & 3) == 0) {
        StoreInOwner(&scene, new AnimationSpell(spriteFile.data(), targetX, targetY));
        return;
    }
    // The spread grows by one with each strike: 1 hits the target cell itself, 2 reaches offsets
    // -1 to 0, 3 reaches -1 to 1. The lower bound of 1 rules out a division by zero.
    const int spread = stepCounter > 0 ? stepCounter : 1;
    const int r1 = PseudoRng();
    const int r2 = PseudoRng();
    const int x = Clamp(targetX + r1 % spread - spread / 2, 1, scene.mapPixelWidth / 16 - 2);
    const int y = Clamp(targetY + r2 % spread - spread / 2, 1, scene.mapPixelHeight / 16 - 2);
    stepCounter = WrappedAdd(stepCounter, 1);
    const int id = scene.GetCollisionMapValueAtCoordindate(x, y);
    GameWindowBase* object = id >= 0 ? ObjectWithId(id) : nullptr;
    if (object == nullptr) {
        return;
    }
    const int objectX = object->cellX;
    const int objectY = object->cellY;
    const int kind = Field(kSpellMagicKind);
    const int power = Field(kSpellPower);
    const bool hostile = SideOf(id) == 1;
    // Kinds 6, 9, 10 and 11 act on objects whose side is not 1, the remaining kinds from 1 to 8 on
    // side 1. Kind 6 is tested first because it also lies in the second range. Other objects still
    // get the animation below, but no effect.
    const bool affected = kind == 6 || kind == 9 || kind == 10 || kind == 11 ? !hostile
                          : kind >= 1 && kind <= 8                           ? hostile
                                                                             : false;
    if (affected) {
        object->primarySwitchSingleParam(MsgSpellEffect, power, kind);
        const bool weakens = kind == 2 || kind == 7 || kind == 8;
        // Above level 4 these kinds send a second effect. The first may have removed the object or
        // changed its side, so the id is looked up again before the pointer is used.
        if (weakens && Field(kSpellLevel) > 4 && ObjectWithId(id) == object && SideOf(id) == 1) {
            object->primarySwitchSingleParam(MsgSpellEffect, 0, 11);
        }
        if (kind == 2) {
            PlaceHit(scene, objectX, objectY, true);
        }
    }
    StoreInOwner(&scene, new AnimationSpell(spriteFile.data(), objectX, objectY));
}

void GameWindowSpellcast::Finish() {
    casting = 2;
    const int mode = Field(kSpellTargetMode);
    const int level = Field(kSpellLevel);
    // Bolt spells gain no casts here. A null entry reads as mode 0 and fails this test, which is
    // why entry can be used directly below.
    if ((mode == kModeArea || mode == kModeWholeScreen) && level >= 1 && level < kSpellTopLevel) {
        entry->field[kSpellCasts] = SaturatingAdd(entry->field[kSpellCasts], 1);
        if (entry->field[kSpellCasts] >= entry->field[kSpellCastsNeeded + level - 1]) {
            entry->field[kSpellCasts] = 0;
            entry->field[kSpellLevel] = level + 1;
            const int item = entry->field[kSpellItem];
            // The item rises on reaching an odd level, so from 2 to 3 and from 4 to 5, and goes no
            // higher than 264. The icon changes only when the table has an entry for the new item.
            if (mode == kModeArea && (level + 1) % 2 == 1 && item < kLastItemThatRises) {
                entry->field[kSpellItem] = item + 1;
                if (const ItemTableEntry* next = ItemEntry(item + 1)) {
                    entry->field[kSpellIcon] = next->icon;
                }
            }
        }
    }
    Close();
}

// While aiming the claim covers the 640 x 480 screen; a nonzero argument leaves it no width. The
// record is a local, valid only during the call.
void GameWindowSpellcast::ClaimSlot(long long mouseless) {
    if (owner == nullptr) {
        return;
    }
    WindowSlotRecord record{0, 0, mouseless == 0 ? 640 : 0, 480, this};
    owner->primarySwitchSingleParam(MsgSetWindowSlot, 6, AsParam(&record));
}

void GameWindowSpellcast::Close() {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(this), 0);
    }
}

CharacterRecord* GameWindowSpellcast::LiveCaster() const {
    // The lookup comes first: caster is dereferenced only once its record is found again and is
    // the one seen at construction.
    CharacterRecord* record = GetCharacterObject(caster);
    if (record == nullptr || record != casterRecord || record->stats == nullptr || caster->owner == nullptr) {
        return nullptr;
    }
    return record;
}

SceneHandler* GameWindowSpellcast::CasterScene() const {
    return LiveCaster() != nullptr ? SceneOf(caster->owner) : nullptr;
}

int GameWindowSpellcast::Field(int field) const {
    return entry != nullptr ? entry->field[field] : 0;
}

void GameWindowSpellcast::PlaceHit(SceneHandler& scene, int x, int y, bool statusForm) {
    if (statusForm) {
        // The product is formed in 64 bits and held at the int32 limits, so a large power cannot
        // wrap into a negative duration. Power 10 gives 320.
        const long long hold = static_cast<long long>(Field(kSpellPower)) * kStatusTicksPerPower;
        StoreInOwner(&scene, new AnimationStatusSpell(spriteFile.data(), x, y, ClampedPoints(hold)));
    } else {
        StoreInOwner(&scene, new AnimationSpell(spriteFile.data(), x, y));
    }
}
