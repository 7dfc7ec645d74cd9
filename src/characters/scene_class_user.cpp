// Construction, destruction, the sprite file and drawing of a character.
#include "characters/scene_class_user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "characters/character_records.h"
#include "characters/sprite_keywords.h"
#include "core/pseudo_rng.h"
#include "files/printable_text.h"
#include "graphics/bmp_image.h"
#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_class_door.h"
#include "scene/scene_handler.h"

namespace {

constexpr int kActionPlaceNear = 32031;
constexpr int kActionLeaveScene = 32032;
constexpr int kSceneKindTransport = 2;
constexpr int kTransportFlags = 0x200996;

// The standard actions by slot; the blow halves fall back to "natt1" and "natt2".
constexpr const char* kSlotActionNames[] = {"stand",  "walk",   "1natt1", "2natt1", "3natt1",
                                            "1natt2", "2natt2", "3natt2", "damage", "dead",
                                            "magic",  nullptr,  "satt",   "guard1", "guard2"};

bool LoadedMark2 = false;

void LoadSelectionMarker() {
    if (LoadedMark2) {
        return;
    }
    // Set before the load, so a missing file is tried and reported once; LoadMark2 then stays null
    // and Draw skips the marker.
    LoadedMark2 = true;
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpFile("mark2.bmp");
    if (!bitmap) {
        std::fprintf(stderr,
                     "characters: mark2.bmp: missing or unreadable; selected characters are not marked\n");
        return;
    }
    LoadMark2 = DecodeSolidSprite(bitmap->pixels, bitmap->width, bitmap->height, 0, bitmap->colourMap,
                                  bitmap->width / 2, bitmap->height / 2);
}

void CopyName(char (&out)[kSpriteNameSize], const char* name) {
    std::snprintf(out, sizeof out, "%s", name != nullptr ? name : "");
}

} // namespace

int32_t OrientationRelated = 0;
int32_t FrameRelated = -1;
ImageVectorWithHeader* LoadMark2 = nullptr;

SceneClassUser::SceneClassUser(int x, int y, const char* name, int objectFlags, int talk, int trigger) {
    LoadDefaultTxtOnce();
    // The magic-seal door reads a party member's magic points through this; it is set before any
    // character can reach a door.
    MagicPointsOfStats = [](NumericalCharacterStats* s) { return s != nullptr ? &s->MagicPoints : nullptr; };
    // -1 stands for no action, which SetSpriteFrames refuses. A default character gets its sprite
    // only when it is attached; the other branch below asks for it at once.
    for (int32_t& slot : actionIndex) {
        slot = -1;
    }
    const int row = FindDefaultCharacterRow(name);
    if (row >= 0) {
        const DefaultCharacterEntry& entry = ListOfDefaultCharacterStats[row];
        stats = entry.stats;
        CreateCharacterAndInitialiseEquipment(this, &stats, entry.type);
        CopyName(spriteNames[0], DefaultSpriteName(entry.type, stats.Stage, 0));
        CopyName(spriteNames[1], DefaultSpriteName(entry.type, stats.Stage, 1));
        if (GetCharacterObject(this) == nullptr) {
            QueueEvent(kActionLeaveScene); // benched: it leaves right after it is placed
        }
    } else {
        if (name != nullptr && std::strlen(name) >= kSpriteNameSize) {
            std::fprintf(stderr, "characters: sprite file name \"%s\" is longer than %d characters; cut\n",
                         PrintableText(name).c_str(), kSpriteNameSize - 1);
        }
        CopyName(spriteNames[0], name);
        CopyName(spriteNames[1], name);
        primarySwitchSingleParam(MsgLoadSprite, 0, 1);
    }
    mode = kModeNormal;
    // Of the nine remainders, 0 and 8 both give direction 0, so it comes up about twice as often
    // as each other direction.
    direction = (PseudoRng() % 9) % 8;
    flags = objectFlags;
    talkScript = talk;
    deathTrigger = trigger;
    objectId = TrackObjects(static_cast<uint32_t>(flags));
    pixelX = static_cast<float>(x) * 16.0f;
    pixelY = static_cast<float>(y) * 16.0f;
    // The product is formed unsigned because overflow of a signed one would be undefined.
    UpdateObjectOnGrid(static_cast<int>(static_cast<uint32_t>(x) * 16u),
                       static_cast<int>(static_cast<uint32_t>(y) * 16u));
    cellX = x;
    cellY = y;
    QueueThreeEvents(kActionPlaceNear, x, y);
    LoadSelectionMarker();
    status = 0;
}

// After Detach both path pointers are null, so the path states are released here only for a
// character that was still attached. The sprite outlives Detach and is freed here.
SceneClassUser::~SceneClassUser() {
    ReleaseSquare();
    if (blockerPath != nullptr) {
        blockerPath->GenerateInitialPathNodes(cellX, cellY, -1);
    }
    delete blockerPath;
    delete path;
    delete sprite;
}

// Points image and shadowImage at one picture of an action, in the current direction. Both are
// cleared first, so a failure leaves nothing to draw instead of the previous picture. They are
// taken from sprite and must be renewed whenever it is replaced.
ImageVectorWithHeader* SceneClassUser::SetSpriteFrames(int actionSlot, unsigned frame) {
    image = nullptr;
    shadowImage = nullptr;
    if (sprite == nullptr || actionSlot < 0 || actionSlot >= kActionSlots) {
        return nullptr;
    }
    const int action = actionIndex[actionSlot];
    if (action < 0 || action >= sprite->ActionCount() || sprite->GetFrameCountForAction(action) < 1) {
        return nullptr;
    }
    const std::vector<int32_t>& frames = sprite->Actions()[action].frames;
    const int count = static_cast<int>(frames.size());
    // The frame is cut to 16 bits and wraps around the list: with 8 frames, frame 10 shows entry
    // 2. The frame count test above keeps the divisor from being 0.
    const int picture = frames[static_cast<uint16_t>(frame) % count];
    // Block k of the images holds direction (k + 1) mod 8: the blocks run 1, 2, ..., 7, 0.
    const long long number =
        static_cast<long long>((direction + 7) & 7) * sprite->ImagesPerDirection() + picture;
    // With 40 images per direction, direction 3 and picture 5 give 2 x 40 + 5 = 85. The picture
    // number comes from the sprite file, so the result is checked before it indexes the image
    // arrays.
    if (picture < 0 || number < 0 || number >= sprite->ImageCount()) {
        return nullptr;
    }
    image = sprite->SolidImages()[number];
    shadowImage = sprite->ShadowImages()[number];
    return shadowImage;
}

void SceneClassUser::LoadSprite(int kind, bool takeStats) {
    int which = kind == 1 ? 1 : 0;
    // In a transport scene only a character with kFlagTransport goes on to load a sprite, using
    // the second name. Any other leaves its sprite as it is and at most stores the shared
    // creature.
    if (kind == kSceneKindTransport) {
        if ((flags & kFlagTransport) == 0) {
            // The party travels as one creature here: one is made unless it exists.
            for (int id = 0; ObjectList && id < kObjectListSize; ++id) {
                if (ObjectList[id].object != nullptr && (ObjectList[id].flags & kFlagTransport) != 0) {
                    return;
                }
            }
            if (owner != nullptr) {
                auto* creature = new SceneClassUser(cellX, cellY, "wtoby.act", kTransportFlags, 0, 0);
                owner->primarySwitchSingleParam(MsgStoreObject,
                                                AsParam(static_cast<GameWindowBase*>(creature)), 0);
            }
            return;
        }
        which = 1;
    }
    const char* wanted = spriteNames[which];
    // The names are compared by content, so two scene kinds with the same file cause no reload.
    // Returning here also leaves the statistics and action slots untouched.
    if (sprite != nullptr && spriteName != nullptr && std::strcmp(spriteName, wanted) == 0) {
        return;
    }
    // image and shadowImage still refer to the old sprite until SetSpriteFrames at the end renews
    // or clears them, so nothing may draw in between.
    delete sprite;
    spriteName = wanted;
    sprite = new CoreActClass(wanted);
    if (sprite->Actions() == nullptr || sprite->ImageCount() == 0) {
        std::fprintf(stderr,
                     "characters: %s: the sprite file is missing or empty; the character is not drawn\n",
                     wanted);
    }
    // The statistics are replaced as a whole: fields not assigned below return to their defaults.
    // Attach passes false, so changing scene keeps the current hit and magic points.
    if (takeStats) {
        const CharacterSpriteKeywords keywords =
            ReadCharacterSpriteKeywords(sprite->Actions(), sprite->ActionCount());
        stats = NumericalCharacterStats{};
        stats.HitPoints = stats.MaxHitPoints = keywords.hp;
        stats.MagicPoints = stats.MaxMagicPoints = keywords.mp;
        stats.Power = keywords.power;
        stats.Speed = keywords.speed;
        stats.ToHit = keywords.toHit;
        stats.Guard = keywords.guard;
        stats.Eye = keywords.eye;
        stats.AddExp = keywords.addExp;
    }
    for (int slot = 0; slot < kActionSlots; ++slot) {
        const char* actionName =
            slot < static_cast<int>(std::size(kSlotActionNames)) ? kSlotActionNames[slot] : nullptr;
        actionIndex[slot] = actionName != nullptr ? sprite->GetActionIndexByName(actionName) : -1;
        if (actionIndex[slot] < 0 && slot >= kSlotBlowFirstHalf && slot < kSlotDamage) {
            actionIndex[slot] = sprite->GetActionIndexByName(slot < kSlotBlowSecondHalf ? "natt1" : "natt2");
        }
    }
    halfWalkFrames = SlotFrameCount(kSlotWalk) / 2;
    SetSpriteFrames(kSlotStand, 0);
}

void SceneClassUser::Attach(long long ownerParam, long long kind) {
    if (owner != nullptr) {
        Detach(); // stored again without leaving: the old scene's marks and path states go first
    }
    owner = AsObject(ownerParam);
    // An owner that is not a scene leaves scene null: no path states are made and Draw returns at
    // once.
    scene = dynamic_cast<SceneHandler*>(owner);
    if (owner == nullptr) {
        return;
    }
    owner->primarySwitchSingleParam(MsgRegisterDrawable, AsParam(static_cast<GameWindowBase*>(this)), 0);
    if (scene != nullptr) {
        path = new PathfindingState(scene);
        if ((flags & kFlagSightState) != 0) {
            blockerPath = new PathfindingState(scene);
        }
    }
    // owner must be set by now, as a transport scene stores the creature through it.
    LoadSprite(static_cast<int>(kind), false);
    // A random start from 0 to 99 keeps characters attached together from standing in step.
    counter = PseudoRng() % 100;
    SetSpriteFrames(kSlotStand, static_cast<unsigned>(counter));
}

// The square and path states are given up while owner and scene are still set, then the owner is
// told, and only then are both cleared. Nulling the path pointers keeps the destructor from
// deleting them twice.
void SceneClassUser::Detach() {
    if (owner == nullptr) {
        return;
    }
    ReleaseSquare();
    if (blockerPath != nullptr) {
        blockerPath->GenerateInitialPathNodes(cellX, cellY, -1);
        delete blockerPath;
        blockerPath = nullptr;
    }
    delete path;
    path = nullptr;
    owner->primarySwitchSingleParam(MsgUnregister, AsParam(static_cast<GameWindowBase*>(this)), 0);
    owner = nullptr;
    scene = nullptr;
    mode = kModeNormal;
    ResetEventCounter();
}

void SceneClassUser::Draw() {
    if (scene == nullptr || scene->Camera() == nullptr) {
        return;
    }
    const bool fog = scene->fogFlag != 0;
    if (fog && (flags & kFlagDrawnWhenSeen) != 0) {
        bool seen = false;
        // A character covers 2 x 2 cells and visibility is kept per block of two, so at cell x 5
        // it reaches blocks 2 and 3. One seen block is enough to draw it.
        for (int y = cellY; y < cellY + 2; ++y) {
            for (int x = cellX; x < cellX + 2; ++x) {
                seen = seen || scene->VisibilityAt(x >> 1, y >> 1) != 0;
            }
        }
        if (!seen) {
            return;
        }
    }
    const int py = static_cast<int>(pixelY);
    const int px = static_cast<int>(pixelX);
    const bool corpse = mode == kModeCorpseDropping || mode == kModeCorpse || mode == kModeCorpseTriggered;
    int depth = corpse ? -(py + 481) : py + 496;
    if ((Side() & 1) != 0 && fog) {
        // Each party member in this scene counts once within about 70 % of its range and again
        // within half of it, in blocks of two cells. Eye 20 gives the limits 4 and 3, so distance
        // 3 counts once and distance 2 twice. A total of 0 hides the character, 1 draws it at the
        // depth of a corpse, and 2 or more leaves its depth alone.
        int watchers = 0;
        for (const CharacterRecord* record : TeamCharacterList) {
            if (record == nullptr || record->object == nullptr || record->object->owner != owner ||
                record->stats == nullptr) {
                continue;
            }
            const int distance =
                (std::abs(record->object->cellX - cellX) + std::abs(record->object->cellY - cellY)) / 2;
            const int eye = record->stats->Eye * 30;
            watchers += distance < (eye / 100) * 70 / 100 ? 1 : 0;
            watchers += distance < eye / 200 ? 1 : 0;
        }
        if (watchers == 0) {
            return;
        }
        if (watchers == 1) {
            depth = -(py + 481);
        }
    }
    SceneClassCameraBase* camera = scene->Camera();
    // The offset of 16 pixels leads to the middle of the 2 x 2 cells the character covers.
    if (image != nullptr) {
        camera->DrawSprite(px + 16, py + 16, image, depth);
    }
    if (shadowImage != nullptr) {
        camera->DrawSprite(px + 16, py + 16, shadowImage, -py - 480);
    }
    if (LoadMark2 != nullptr && IsSelected()) {
        camera->DrawSprite(px + 16, py + 16, LoadMark2, -py - 256);
    }
}
