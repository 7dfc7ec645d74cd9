// SceneClassUser: every person or creature that walks in a scene: party members, enemies, townspeople
// and summoned creatures. Orders arrive as messages (primarySwitchSingleParam); most of them replace the
// character's action stack with a small program that the per-tick update runs, one action per tick: an
// action code on top, its parameters below it. The character occupies a 2 x 2 square of its scene's
// collision grid, marked with its object id.
//
// Created by the scene loader ("user", "talker", "user0"), by dialogue scripts, by saved-game loading and
// by the transport summon; stored in a scene handler, which sends MsgAttach and owns and deletes it.
#pragma once

#include <cstdint>

#include "characters/character_stats.h"
#include "scene/event_handler.h"
#include "scene/game_window_base.h"

class CoreActClass;
class PathfindingState;
class SceneHandler;
struct CharacterRecord;
struct ImageVectorWithHeader;
struct InventoryItem;

// Modes of a character; they reuse message numbers.
enum CharacterMode : int32_t {
    kModeNormal = 32033,
    kModeStepping = 32004,
    kModeDying = 32023,
    kModeCorpseDropping = 666,
    kModeCorpse = 667,
    kModeCorpseTriggered = 1818,
    kModeGuard = 32042,
};

// Object flag bits a character reads.
constexpr int32_t kFlagHitsBack = 0x4;
constexpr int32_t kFlagSelectable = 0x80;
constexpr int32_t kFlagSightState = 0x100;
constexpr int32_t kFlagDrawnWhenSeen = 0x200;
constexpr int32_t kFlagDropsItem = 0x400;
constexpr int32_t kFlagApproachBeside = 0x800;
constexpr int32_t kFlagThinks = 0x10000;
constexpr int32_t kFlagThinksWhenSeen = 0x20000;
constexpr int32_t kFlagTransport = 0x200000;
constexpr int32_t kFlagStatusImmune = 0x400000;
constexpr int32_t kFlagNeverMakesWay = 0x1000000;
constexpr int kBehaviourShift = 18; // behaviour kind: bits 0x1C0000

// Status effects.
constexpr int32_t kStatusFrenzy = 32035; // attacks whoever stands next to it
constexpr int32_t kStatusRooted = 32036; // cannot move
constexpr int32_t kStatusFrozen = 32037; // nothing moves, animates or thinks

// Standard sprite action slots of actionIndex.
enum ActionSlot : int {
    kSlotStand = 0,
    kSlotWalk = 1,
    kSlotBlowFirstHalf = 2,  // 2, 3, 4
    kSlotBlowSecondHalf = 5, // 5, 6, 7
    kSlotDamage = 8,
    kSlotDead = 9,
    kSlotMagic = 10,
    kSlotPlayed = 11,
    kSlotSatt = 12,
    kSlotGuard1 = 13,
    kSlotGuard2 = 14,
};
constexpr int kActionSlots = 20;

// The side from which characters last approached a target (shared by all characters), and the value of
// the last talk request that started a dialogue (-1 at start).
extern int32_t OrientationRelated;
extern int32_t FrameRelated;
// The selection marker drawn under selected characters; loaded with the first character.
extern ImageVectorWithHeader* LoadMark2;

// Unit steps of the eight directions (0 south, then clockwise) and the two cells ahead of a 2 x 2 square
// in each, as offsets from its top-left cell.
struct DirectionStep {
    int8_t dx;
    int8_t dy;
};
extern const DirectionStep DirectionalTuples[8];
extern const DirectionStep CollisionHelper_ARRAY[8][2];
// The direction whose unit step has the signs of (dx, dy), or -1 for (0, 0).
int DirectionOfOffset(int dx, int dy);

class SceneClassUser : public EventHandler, public GameWindowBase {
public:
    // name: a playable character of the built-in table, or the sprite file of any other character.
    SceneClassUser(int cellX, int cellY, const char* name, int flags, int talkScript, int deathTrigger);
    ~SceneClassUser() override;

    // Every order, query and tick; codes a character does not know show the "object" / "??" box.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // Shows frame `frame` of the action of actionSlot in the current direction (nothing when the action is
    // absent or empty); returns the shadow image.
    ImageVectorWithHeader* SetSpriteFrames(int actionSlot, unsigned frame);
    void ResetEventCounter() { ClearQueuedEvents(); }

    // The per-tick update: the mode, then one action of the stack.
    void AutonomousSceneClassUserUpdate();

    // The first frame number of the sprite's pseudo-action "@keyword" (0 when absent or empty).
    int SpriteKeyword(const char* keyword) const;
    // Frame count of the action in actionIndex[slot]; 0 when absent.
    int SlotFrameCount(int slot) const;
    int Side() const { return flags & 3; }
    int BehaviourKind() const { return (flags >> kBehaviourShift) & 7; }
    SceneHandler* Scene() const { return scene; }

    NumericalCharacterStats stats{};
    CoreActClass* sprite = nullptr;
    PathfindingState* path = nullptr;
    PathfindingState* blockerPath = nullptr;
    ImageVectorWithHeader* image = nullptr;
    ImageVectorWithHeader* shadowImage = nullptr;
    int32_t stepPhase = 0;
    int32_t counter = 0;
    int32_t mode = kModeNormal;
    int32_t halfWalkFrames = 0;
    int32_t actionIndex[kActionSlots];
    float pixelX = 0;
    float pixelY = 0;
    float stepDX = 0;
    float stepDY = 0;
    int32_t objectId = -1;
    int32_t direction = 0;
    int32_t deathTrigger = 0;
    int32_t status = 0;
    int32_t flags = 0;
    int32_t talkScript = 0;
    int32_t statusTimer = 0;
    const char* spriteName = nullptr;
    char spriteNames[2][kSpriteNameSize] = {};

private:
    // Messages (character_messages.cpp, character_items.cpp, character_sprite.cpp).
    void Attach(long long owner, long long kind);
    void Detach();
    void LoadSprite(int kind, bool takeStats);
    void Attack(int targetId);
    void AttackHit(const NumericalCharacterStats* attacker, int attackerId);
    void AllyAttacked();
    void Guard(long long p1, long long p2);
    void InsertMove(int x, int y);
    void StepAside();
    void Select(long long sceneParam);
    void CenterOnMe();
    void GainExperience(int amount);
    void ChangeStage();
    void RestoreStats(const int32_t* values);
    void ElementDamage(int amount, int element);
    void SpellEffect(int value, int kind);
    void UseItem(int item);
    void UseSkillSlot(int slot);
    void PutItem(int item, int slot);
    void FillSlot(int item, InventoryItem* record);
    void PlayAction(const char* name);
    void DropItem(int item);
    void Draw();
    void PushApproach(int targetId);

    // The update (character_update.cpp, character_walking.cpp, character_fighting.cpp,
    // character_thinking.cpp).
    bool StepMode();
    void Dying();
    void RunAction();
    void Idle();
    void PlanWalk(int x, int y, bool aroundCharacters);
    void SearchPath(int attempt, bool aroundCharacters);
    void Step(int d);
    void WaitForWay(int tick);
    void GoNextToSquare(int x, int y);
    void Approach(int targetId);
    void FollowApproach(int attempt, int targetId);
    void Use(int targetId);
    void Talk(int targetId, int value);
    void Answer(int targetId, int value);
    void StrikeNeighbour();
    void Strike(int targetId);
    void BlowLands();
    void Combo(int step, int steps);
    void TakeDamage(int damage, int attackerId);
    void HurtAnimation(int frame);
    void Think();
    void Hunt();
    void Wander();
    void Cast(int targetId);
    void GuardStance(int phase);
    void Place(int x, int y);
    void Wait(int ticks) { QueueThreeEvents(32024, 0, ticks); }
    // The top entry's low 32 bits without popping it; 0 on an empty stack.
    int PeekTop();
    void PushFightProgram(int targetId);
    bool AnimateSlot(int code, int slot, int frame);

    // Grid and neighbourhood helpers (character_grid.cpp).
    bool Passable(int x, int y) const;
    bool WallFree(int x, int y) const;
    // The object id in the first cell ahead in direction d, else in the second; -1 when both hold none.
    int ObjectAhead(int d) const;
    bool IsAhead(int id, int d) const;
    // Turns through the directions current, +1, +2, +3, +4, -3, -2, -1 until id is ahead; restores the
    // direction and returns false when it is in none.
    bool TurnToward(int id);
    // The object of an id that exists and stands in this character's scene, or null.
    GameWindowBase* SameSceneObject(int id) const;
    bool OnlySelected() const;
    bool IsSelected() const;
    int FirstObjectInSquare(int x, int y, int excluded) const;
    void ReleaseSquare();
    void MarkSquare();
    int SightRadius() const;
    int FindOpponent() const;
    // Whether a cell within radius (in x and y) holds an object of the opposite side.
    bool OpponentNear(int radius) const;
    void PlaySound(int sound);
    // Stores in the owner a one-shot effect of the sprite file at this character's cell.
    void ShowEffect(const char* spriteFile);
    int KeywordFrame(const char* keyword, int index) const;
    int Resistance(int element) const;

    SceneHandler* scene = nullptr;
};
