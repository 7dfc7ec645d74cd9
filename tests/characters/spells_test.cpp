// Spells: the cost table, whether the targeting window opens, aiming, each target mode step by step,
// levels rising with casts, the effect animations' lifetimes and draws, the effects characters store, the
// remaining effect kinds and the one transport creature.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "characters/game_window_spellcast.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/object_list.h"
#include "scene/spell_animations.h"
#include "scene/spell_tables.h"
#include "scene/window_slot_record.h"

namespace {

// A square room with a border of '#'. Room(40) gives rows of one '#', 38 dots and one '#', with
// the first and last row replaced by 40 '#'. The side must be at least 2, because side - 2 is used
// as a length.
std::vector<std::string> Room(int side) {
    std::vector<std::string> rows(static_cast<size_t>(side), "#" + std::string(side - 2, '.') + "#");
    rows.front() = rows.back() = std::string(static_cast<size_t>(side), '#');
    return rows;
}

// The session's side of the window: records what reaches it, with the slot rectangles copied.
class FakeSession : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        // A slot message with p2 = 0 gives the slot back and carries no record to read. It is
        // still kept in received, where the tests look for it.
        if (code == MsgSetWindowSlot && p2 != 0) {
            slots.push_back(*reinterpret_cast<const WindowSlotRecord*>(p2));
        }
    }
    int CountOf(int code) const {
        int n = 0;
        for (const Message& m : received) {
            n += m.code == code;
        }
        return n;
    }
    bool Has(int code, long long p1, long long p2) const {
        for (const Message& m : received) {
            if (m.code == code && m.p1 == p1 && m.p2 == p2) {
                return true;
            }
        }
        return false;
    }
    std::vector<Message> received;
    std::vector<WindowSlotRecord> slots;
};

// A camera that keeps the view position and records the moves asked of it and what is drawn.
class RecordingCamera : public SceneClassCameraBase {
public:
    // Nothing is passed on to the base class, so a move request is noted but the view stays where
    // the fixture put it. PointAt's conversion from cells to pixels therefore holds for a whole
    // test.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        if (code == MsgMove || code == MsgCameraCenter) {
            received.push_back({code, p1, p2});
        }
    }
    void DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) override {
        draws.push_back({px, py, depth});
        (void)sprite;
    }
    struct Draw {
        int x;
        int y;
        int depth;
    };
    std::vector<Message> received;
    std::vector<Draw> draws;
};

// Something a spell can hit: a tracked 2 x 2 square of the grid with a side, recording the effects.
class Target : public GameWindowBase {
public:
    // The four grid cells hold the tracking id, which is how a spell finds the target. The
    // constructor marks the cells but this class does not clear them, so a test that loops must
    // free them before its next case.
    Target(SceneHandler& scene, int x, int y, uint32_t side) : id(TrackObjects(side)) {
        cellX = x;
        cellY = y;
        scene.SetCollisionValueInRectangularRegion(x, y, 2, 2, static_cast<short>(id));
    }
    // Keeps the two codes by which a spell reaches its target, so a test can compare the list
    // without filtering out other messages.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        if (code == MsgSpellEffect || code == MsgElementDamage) {
            received.push_back({code, p1, p2});
        }
    }
    std::vector<Message> received;
    int id;
};

// The defaults describe a level 1 spell of family 1, which costs 30. A case names only the fields
// that differ, in the order declared here. Mode 1 is an area spell, 2 a fan of bolts and 3 the
// whole screen.
struct SpellSpec {
    int mode = 1;
    int kind = 1;
    int level = 1;
    int family = 1;
    int power = 20;
    int item = 60;
    std::vector<int> castsNeeded = {2, 2, 2, 2, 2};
};

// Sets up a party caster in the middle of a large room, with a fake session and a recording camera
// around the spell window. The usual course is Open, then Aim or a direct MsgSpellEffect to start
// the cast, then RunToEnd. Only the window is ticked, not the scene, so the effects it stores stay
// there to be counted.
class SpellTest : public testing::Test {
protected:
    SpellTest() {
        world.WriteSprite("hero", StandardSprite());
        SpriteRecipe hit;
        hit.actions = {{"stand", {0, 1, 2}}};
        hit.keywords = {{"@sfx", {33}}};
        world.WriteSprite("7", hit);
        SpriteRecipe summon;
        summon.actions = {{"stand", {0, 1, 2, 3, 4, 5, 6, 7}}};
        summon.keywords = {{"@sfx", {34}}};
        world.WriteSprite("60", summon);
        // Sprite 61 is there because a spell that starts with item 60 can move on to item 61 when
        // it rises a level.
        world.WriteSprite("61", summon);
        world.WriteSprite("m-armi", hit);
        caster = world.Add(20, 20, "hero.act", 0x2);
        record = new CharacterRecord{};
        record->type = 1;
        record->stats = &caster->stats;
        record->object = caster;
        TeamCharacterList[0] = record;
        caster->stats.MagicPoints = caster->stats.MaxMagicPoints = 500;
        // With the view at (0, 0), pixels and cells differ only by the fixed offset used in
        // PointAt.
        camera.x = 0;
        camera.y = 0;
        world.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, AsParam(&camera));
        // Inside the play area and away from the edges, so an input message that sets no cursor of
        // its own does not scroll.
        CursorXCoord = 300;
        CursorYCoord = 200;
        MouseButtonClick = 0;
        // The cursor, the button and the key states are globals that outlive a test; a key left
        // down by an earlier one would scroll the view.
        std::fill(std::begin(InputStates128), std::end(InputStates128), 0);
    }
    ~SpellTest() override {
        // The window goes first, since closing it still sends a message to the session. The scene
        // then lets go of the camera.
        window.reset();
        world.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, 0);
    }

    // Refills the same skill slot each time and returns a reference into the record, so a second
    // call also changes the entry that an open window is using.
    InventoryItemSpell& Entry(const SpellSpec& s) {
        InventoryItemSpell& e = record->items[40];
        // Starting from an empty entry sets the count of casts made back to 0, so no progress
        // carries over from an earlier case.
        e = InventoryItemSpell{};
        e.field[kSpellCount] = 1;
        e.field[kSpellItem] = s.item;
        e.field[kSpellIcon] = 55;
        e.field[kSpellTargetMode] = s.mode;
        e.field[kSpellMagicKind] = s.kind;
        e.field[kSpellLevel] = s.level;
        e.field[kSpellFamily] = s.family;
        e.field[kSpellSprite] = 7;
        e.field[kSpellExperience] = 3;
        e.field[kSpellPower] = s.power;
        for (size_t i = 0; i < s.castsNeeded.size(); ++i) {
            // The counts go into consecutive fields from kSpellCastsNeeded on; there is room for
            // five in the default.
            e.field[kSpellCastsNeeded + static_cast<int>(i)] = s.castsNeeded[i];
        }
        return e;
    }
    // Opens the window for the spell; returns whether it stayed open.
    bool Open(const SpellSpec& s) {
        window = std::make_unique<GameWindowSpellcast>(caster, &Entry(s));
        window->primarySwitchSingleParam(MsgAttach, AsParam(&session), 0);
        // Looks at the whole message record, not just at this window's messages. A delete request
        // left from an earlier window would make this return false, so tests that loop clear
        // session.received first.
        return session.CountOf(MsgDeleteObject) == 0;
    }
    // Puts the cursor over cell (x, y) of the scene.
    void PointAt(int x, int y) {
        // The scene starts 145 pixels from the left of the screen, and adding 8 lands in the
        // middle of a 16-pixel cell. Cell (22, 20) with the view at 0 is 145 + 352 + 8 = 505
        // across and 320 + 8 = 328 down.
        CursorXCoord = 145 + x * 16 + 8 - camera.x;
        CursorYCoord = y * 16 + 8 - camera.y;
    }
    // Buttons: 0 only moves the cursor, 1 is the left click that cancels, 2 the right click that
    // casts. The button is released afterwards so that a later input is not taken for another
    // click.
    void Aim(int x, int y, int buttons) {
        PointAt(x, y);
        MouseButtonClick = buttons;
        window->primarySwitchSingleParam(MsgInput, 1, 0);
        MouseButtonClick = 0;
    }
    // Ticks the window until it asks to be deleted; returns the ticks taken (at most limit).
    int RunToEnd(int limit = 400) {
        // Counts from 1, so a window that asks to go on its first tick gives 1; -1 means that the
        // limit ran out. A delete request already on record would end the count at once, whatever
        // the spell did.
        for (int tick = 1; tick <= limit; ++tick) {
            window->primarySwitchSingleParam(MsgTick, 0, 0);
            if (session.CountOf(MsgDeleteObject) > 0) {
                return tick;
            }
        }
        return -1;
    }
    // Lists the cells in storing order. Effects from earlier steps and cases are still in the
    // scene, so callers note the size before a cast and look only at what was added.
    template <class T>
    std::vector<std::pair<int, int>> CellsOf() const {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < world.scene->Objects().Count(); ++i) {
            if (const auto* object = dynamic_cast<const T*>(world.scene->Objects().At(i))) {
                cells.emplace_back(object->cellX, object->cellY);
            }
        }
        return cells;
    }

    // Members are destroyed from the last to the first: the window goes before the world, and the
    // world before the camera and the session that it and the window point to.
    FakeSession session;
    RecordingCamera camera;
    CharacterWorld world{Room(40)};
    SceneClassUser* caster = nullptr;
    CharacterRecord* record = nullptr;
    std::unique_ptr<GameWindowSpellcast> window;
};

// A level or family beyond its usual range can still land on a stored entry: level -5 of family 10
// reads 40, and some entries hold 0 or -1. Only pairs that fall off either end, such as (-1, 0)
// and (0, 14), give kCostOutsideTable. The INT32 limits make sure that working out the position
// does not wrap back into the table.
TEST(SpellCost, ReadsTheTableAndNeverOutsideIt) {
    const struct {
        int level;
        int family;
        long long cost;
    } cases[] = {
        {1, 1, 30},
        {6, 1, 700},
        {1, 2, 50},
        {6, 2, 850},
        {3, 3, 70},
        {4, 4, 300},
        {5, 5, 100},
        {2, 6, 100},
        {6, 7, 300},
        {6, 8, 0},
        {3, 9, 150},
        {6, 9, 0},
        {0, 0, -1},
        {2, 0, -1},
        {4, 0, 0},
        {7, 9, 0},
        {13, 11, 0},
        {-5, 10, 40},
        {-1, 0, kCostOutsideTable},
        {0, 14, kCostOutsideTable},
        {INT32_MAX, 1, kCostOutsideTable},
        {1, INT32_MIN, kCostOutsideTable},
        {INT32_MIN, INT32_MIN, kCostOutsideTable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpellCost(c.level, c.family), c.cost) << "level " << c.level << " family " << c.family;
    }
}

// Points and worn bonuses together must reach the cost: 20 + 10 from the weapon or 25 + 5 from the
// ring both make exactly 30. A whole screen spell also needs full magic points, so 99 of 100 is
// refused although it covers the 30. A cost from outside the table is refused even at the largest
// int.
TEST_F(SpellTest, TheWindowOpensOnlyWhenTheSpellCanBePaid) {
    const struct {
        const char* what;
        SpellSpec spell;
        int magicPoints;
        int maxMagicPoints;
        int weaponBonus; // attribute 15 of slot 0
        int weaponHeld;  // field 0 of slot 0
        int ringBonus;   // attribute 6 of slot 4
        int sceneMagic;
        bool opens;
    } cases[] = {
        {"exactly the cost", {}, 30, 100, 0, 0, 0, 1, true},
        {"one point short", {}, 29, 100, 0, 0, 0, 1, false},
        {"the weapon makes up the rest", {}, 20, 100, 10, 1, 0, 1, true},
        {"a bonus of an empty slot counts nothing", {}, 20, 100, 10, 0, 0, 1, false},
        {"a ring makes up the rest", {}, 25, 100, 0, 0, 5, 1, true},
        {"no magic in this scene", {}, 500, 500, 0, 0, 0, 0, false},
        {"whole screen at full points", {.mode = 3}, 100, 100, 0, 0, 0, 1, true},
        {"whole screen one point below full", {.mode = 3}, 99, 100, 0, 0, 0, 1, false},
        {"family 0 reads the stored entry 1", {.level = 1, .family = 0}, 1, 100, 0, 0, 0, 1, true},
        {"family 0 at a stored cost of 1 without points",
         {.level = 1, .family = 0},
         0,
         100,
         0,
         0,
         0,
         1,
         false},
        {"a family past the table is never cast",
         {.level = 6, .family = 13},
         INT32_MAX,
         INT32_MAX,
         0,
         0,
         0,
         1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Open decides by the delete requests on record, so the refusal of one case must not be
        // left for the next.
        session.received.clear();
        session.slots.clear();
        caster->stats.MagicPoints = c.magicPoints;
        caster->stats.MaxMagicPoints = c.maxMagicPoints;
        record->items[0] = InventoryItem{};
        // The bonus and the held field are set apart from each other, so a case can give an empty
        // slot a bonus of 10 and check that it adds nothing to the 20 points.
        record->items[0].field[0] = c.weaponHeld;
        record->items[0].field[15] = c.weaponBonus;
        record->items[4] = InventoryItem{};
        record->items[4].field[0] = c.ringBonus != 0 ? 1 : 0;
        record->items[4].field[6] = c.ringBonus;
        // Turned off for a caster with 500 points, which shows that the scene's flag refuses the
        // spell by itself.
        world.scene->magicFlag = c.sceneMagic;
        EXPECT_EQ(Open(c.spell), c.opens);
        if (c.opens) {
            EXPECT_TRUE(session.Has(MsgToggleWindow, 4, 0)) << "the other party windows close";
            ASSERT_EQ(session.slots.size(), 1u);
            EXPECT_EQ(session.slots[0].right, 640) << "slot 6 takes the whole screen's mouse";
            EXPECT_EQ(session.slots[0].bottom, 480);
            EXPECT_EQ(session.slots[0].object, window.get());
            EXPECT_FALSE(session.Has(MsgPlaySound, kSpellRefusedSound, 0));
        } else {
            // A refused window still attaches; it then asks the session to delete it and plays the
            // refusal sound, and it is the session's part to remove it.
            EXPECT_TRUE(session.Has(MsgDeleteObject, AsParam(window.get()), 0));
            EXPECT_TRUE(session.Has(MsgPlaySound, kSpellRefusedSound, 0));
        }
        EXPECT_EQ(caster->stats.MagicPoints, c.magicPoints) << "opening costs nothing yet";
        // Destroying the window is what releases slot 6. The check stands outside the branch
        // above, so it covers refused windows as well.
        window.reset();
        EXPECT_TRUE(session.Has(MsgSetWindowSlot, 6, 0)) << "the window gives its slot back";
    }
}

// Each target is first pointed at and then right-clicked. A bolt reaches two cells in either
// direction, diagonals included, but not three; an area spell has no such limit at 12 cells. Side
// 1 is an enemy, 2 a party member and 3 neutral, and the kind of the spell decides which of them
// it accepts.
TEST_F(SpellTest, AimingValidatesTheTargetUnderTheCursor) {
    const struct {
        const char* what;
        SpellSpec spell;
        int dx; // the target's cell from the caster's
        int dy;
        uint32_t side;
        bool valid;
    } cases[] = {
        {"bolt at an enemy two cells away", {.mode = 2}, 2, -2, 1, true},
        {"bolt at an enemy three cells away", {.mode = 2}, 3, 0, 1, false},
        {"bolt at an enemy three rows away", {.mode = 2}, 0, 3, 1, false},
        {"area at a far enemy", {.mode = 1}, 12, 9, 1, true},
        {"area fire at a party member", {.mode = 1}, 6, 0, 2, false},
        {"heal at a party member", {.mode = 1, .kind = 6}, 6, 0, 2, true},
        {"heal at an enemy", {.mode = 1, .kind = 6}, 6, 0, 1, false},
        {"area at a neutral one", {.mode = 1}, 6, 0, 3, false},
        {"whole screen at nobody", {.mode = 3}, 8, 8, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.received.clear();
        // A cast in an earlier case has spent points, and without them the next window would
        // refuse to open.
        caster->stats.MagicPoints = caster->stats.MaxMagicPoints;
        ASSERT_TRUE(Open(c.spell));
        Target target(*world.scene, caster->cellX + c.dx, caster->cellY + c.dy, c.side);
        // Points at the far corner of the 2 x 2 target on purpose. For a target at (32, 29) the
        // cursor is over (33, 30), yet the window must settle on (32, 29).
        Aim(target.cellX + 1, target.cellY + 1, 0);
        // The second value tells the cursor whether the target is good: 0 for valid, 1 for not.
        EXPECT_TRUE(session.Has(MsgSetCursor, 8, c.valid ? 0 : 1));
        EXPECT_EQ(window->casting, 0);
        Aim(target.cellX + 1, target.cellY + 1, 2);
        EXPECT_EQ(window->casting, c.valid ? 1 : 0) << "a right click casts only at a valid target";
        // A whole screen spell takes no single target, so there is no cell to compare.
        if (c.valid && c.spell.mode != 3) {
            EXPECT_EQ(window->targetX, target.cellX) << "the target is the object's own cell";
            EXPECT_EQ(window->targetY, target.cellY);
        }
        // The target is about to be destroyed while the grid still holds its id; a later case
        // would find that id under the cursor.
        world.scene->SetCollisionValueInRectangularRegion(target.cellX, target.cellY, 2, 2, kCollisionFree);
        window.reset();
    }
}

// A held key and a screen edge each add 3 to the move, and they sum: the left key at (10, 10)
// gives -3 - 3 = -6 across and -3 down, while the right key at the left edge gives 3 - 3 = 0.
TEST_F(SpellTest, AimingScrollsByKeysAndEdgesAndALeftClickCancels) {
    const struct {
        int slot; // key held, 0 for none
        int cursorX;
        int cursorY;
        long long dx;
        long long dy;
        int cursorKind;
    } cases[] = {
        {0, 300, 200, 0, 0, 8},        {kSlotLeft, 300, 200, -3, 0, 8}, {kSlotRight, 300, 200, 3, 0, 8},
        {kSlotUp, 300, 200, 0, -3, 8}, {kSlotDown, 300, 200, 0, 3, 8},  {0, 14, 200, -3, 0, 0},
        {0, 625, 465, 3, 3, 8},        {kSlotLeft, 10, 10, -6, -3, 0},  {kSlotRight, 10, 300, 0, 0, 0},
    };
    ASSERT_TRUE(Open({}));
    for (const auto& c : cases) {
        camera.received.clear();
        session.received.clear();
        // Only the key of the current case may be down, or its move would add to the one being
        // measured.
        std::fill(std::begin(InputStates128), std::end(InputStates128), 0);
        if (c.slot != 0) {
            InputStates128[c.slot] = 1;
        }
        CursorXCoord = c.cursorX;
        CursorYCoord = c.cursorY;
        window->primarySwitchSingleParam(MsgInput, 1, 0);
        // One move is sent for every aiming input, even when it is (0, 0).
        ASSERT_EQ(camera.received.size(), 1u);
        EXPECT_EQ(camera.received[0].p1, c.dx) << c.slot << " at " << c.cursorX << ", " << c.cursorY;
        EXPECT_EQ(camera.received[0].p2, c.dy);
        // The cursor message has to be the last one sent for an input, as back() relies on it.
        EXPECT_EQ(session.received.back().code, MsgSetCursor);
        EXPECT_EQ(session.received.back().p1, c.cursorKind) << "the sidebar shows the plain cursor";
    }
    camera.received.clear();
    window->primarySwitchSingleParam(MsgInput, 0, 0);
    EXPECT_TRUE(camera.received.empty()) << "without the mouse the window does not aim";
    Aim(20, 20, 1);
    EXPECT_TRUE(session.Has(MsgDeleteObject, AsParam(window.get()), 0));
    EXPECT_EQ(window->casting, 0);
}

// Each tick of aiming adds 1 to the strain: 318 becomes 319 and then 320 with the window still
// aiming, and the tick that starts at 320 casts. No input is sent, so the target is still the one
// the window opened with.
TEST_F(SpellTest, AimingTooLongCastsOnItsOwn) {
    ASSERT_TRUE(Open({}));
    caster->stats.CastStrain = 318;
    window->primarySwitchSingleParam(MsgTick, 0, 0);
    window->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(window->casting, 0);
    EXPECT_EQ(caster->stats.CastStrain, 320);
    window->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(window->casting, 1) << "the strain was 320 before this tick";
    EXPECT_EQ(window->targetX, caster->cellX) << "the target stays the caster's own cell";
}

// A level gives 2 + 2 x level bolts. The aimed direction comes twice, then pairs that turn one
// step further to each side, modulo 8: from 6 these are 7 and 5, 0 and 4, 1 and 3, and at last 2
// from both sides, since 6 + 4 and 6 - 4 both wrap to 2.
TEST_F(SpellTest, BoltsFanOutFromTheAimedDirection) {
    const struct {
        int level;
        std::vector<int> directions; // of the hits, in order
    } cases[] = {
        {1, {6, 6, 7, 5}},
        {2, {6, 6, 7, 5, 0, 4}},
        {4, {6, 6, 7, 5, 0, 4, 1, 3, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        session.received.clear();
        caster->stats.MagicPoints = 500;
        ASSERT_TRUE(Open({.mode = 2, .kind = 3, .level = c.level, .family = 2}));
        Target enemy(*world.scene, caster->cellX + 2, caster->cellY, 1); // east: direction 6
        Aim(enemy.cellX, enemy.cellY, 2);
        ASSERT_EQ(window->casting, 1);
        EXPECT_EQ(caster->direction, 6) << "the caster faces the bolts";
        // The cost is taken when the cast starts, before any bolt has flown.
        EXPECT_EQ(caster->stats.MagicPoints, 500 - SpellCost(c.level, 2));
        const size_t before = CellsOf<AnimationSpell>().size();
        // One bolt leaves on each tick and the window asks to go on the tick of the last, so the
        // ticks equal the number of bolts.
        EXPECT_EQ(RunToEnd(), static_cast<int>(c.directions.size()));
        const auto cells = CellsOf<AnimationSpell>();
        ASSERT_EQ(cells.size() - before, c.directions.size());
        int hits = 0;
        for (size_t i = 0; i < c.directions.size(); ++i) {
            const SpellStep step = AnimationLookup[c.directions[i]];
            const bool onEnemy = c.directions[i] == 6;
            // Direction 6 stands twice in each list, so the enemy to the east is hit twice at
            // every level tried here.
            hits += onEnemy;
            // A bolt that finds no one is still shown, two steps out from the caster in its
            // direction.
            const std::pair<int, int> expected =
                onEnemy ? std::pair{enemy.cellX, enemy.cellY}
                        : std::pair{caster->cellX + 2 * step.dx, caster->cellY + 2 * step.dy};
            EXPECT_EQ(cells[before + i], expected) << "hit " << i;
        }
        ASSERT_EQ(enemy.received.size(), static_cast<size_t>(hits));
        for (const Message& m : enemy.received) {
            EXPECT_EQ(m.code, MsgElementDamage) << "an elemental bolt is damage of its element";
            EXPECT_EQ(m.p1, 20);
            EXPECT_EQ(m.p2, 3);
        }
        EXPECT_EQ(window->entry->field[kSpellLevel], c.level) << "bolts gain no levels";
        world.scene->SetCollisionValueInRectangularRegion(enemy.cellX, enemy.cellY, 2, 2, kCollisionFree);
        window.reset();
    }
}

// Freezing is sent as a spell effect with its kind, unlike the elemental bolt above, which arrives
// as element damage.
TEST_F(SpellTest, AFreezingBoltFreezesAndHoldsItsAnimation) {
    ASSERT_TRUE(Open({.mode = 2, .kind = 2, .power = 3}));
    Target enemy(*world.scene, caster->cellX - 2, caster->cellY + 2, 1); // south-west: direction 1
    Aim(enemy.cellX, enemy.cellY, 2);
    // A single tick lets out only the first bolt, so exactly one effect and one held animation are
    // expected.
    window->primarySwitchSingleParam(MsgTick, 0, 0);
    ASSERT_EQ(enemy.received.size(), 1u);
    EXPECT_EQ(enemy.received[0].code, MsgSpellEffect);
    EXPECT_EQ(enemy.received[0].p1, 3);
    EXPECT_EQ(enemy.received[0].p2, 2);
    bool held = false;
    for (int i = 0; i < world.scene->Objects().Count(); ++i) {
        if (const auto* status = dynamic_cast<const AnimationStatusSpell*>(world.scene->Objects().At(i))) {
            // Power 3 gives 3 x 32 = 96 ticks of holding.
            held = status->holdCount == 96 && status->cellX == enemy.cellX && status->cellY == enemy.cellY;
        }
    }
    EXPECT_TRUE(held) << "the status form holds power x 32 ticks on the enemy";
}

// The counter starts at 4 x level and the step at 0 is run as well, which makes 4 x level + 1
// steps. Those where it is a multiple of four show the animation on the target: at level 2 that is
// 8, 4 and 0, so 3 of the 9 steps.
TEST_F(SpellTest, AnAreaSpellRunsFourStepsALevelAndShowsTheTargetEveryFourth) {
    const struct {
        int level;
        int steps;
        size_t targetOnly; // steps that only show the animation on the target
    } cases[] = {{1, 5, 2}, {2, 9, 3}, {3, 13, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        session.received.clear();
        ASSERT_TRUE(Open({.mode = 1, .level = c.level}));
        // The target is written into the window directly and the cast started by message, which
        // leaves cursor and aiming out of the test.
        window->targetX = 32; // no one stands near
        window->targetY = 32;
        window->primarySwitchSingleParam(MsgSpellEffect, 0, 0);
        ASSERT_EQ(window->casting, 1);
        EXPECT_EQ(window->remaining, 4 * c.level);
        const size_t before = CellsOf<AnimationSpell>().size();
        EXPECT_EQ(RunToEnd(), c.steps);
        const auto cells = CellsOf<AnimationSpell>();
        EXPECT_EQ(cells.size() - before, c.targetOnly) << "nothing found, nothing else shown";
        for (size_t i = before; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i], (std::pair{32, 32}));
        }
        window.reset();
    }
}

// One chosen step is run with one object standing on the target cell. Harmful kinds reach side 1,
// healing reaches side 2, and a cure also reaches a neutral one. From the cases, root at level 5
// sends a second effect, kind 11, and frenzy at level 4 does not.
TEST_F(SpellTest, AnAreaSpellAffectsTheSideItsKindChooses) {
    const struct {
        const char* what;
        int kind;
        int level;
        uint32_t side;
        std::vector<long long> kinds; // of the effects received at the first hit
        bool statusAnimation;
    } cases[] = {
        {"fire on an enemy", 1, 1, 1, {1}, false},
        {"fire spares a party member", 1, 1, 2, {}, false},
        {"heal on a party member", 6, 1, 2, {6}, false},
        {"heal spares an enemy", 6, 1, 1, {}, false},
        {"a cure on a neutral one", 9, 1, 3, {9}, false},
        {"freeze on an enemy", 2, 1, 1, {2}, true},
        {"root at level 5 also halves", 7, 5, 1, {7, 11}, false},
        {"frenzy at level 4 does not halve", 8, 4, 1, {8}, false},
        {"kind 12 reaches no one from an area", 12, 1, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.received.clear();
        caster->stats.MagicPoints = 500;
        Target someone(*world.scene, 25, 25, c.side);
        ASSERT_TRUE(Open({.mode = 1, .kind = c.kind, .level = c.level}));
        window->targetX = someone.cellX;
        window->targetY = someone.cellY;
        window->primarySwitchSingleParam(MsgSpellEffect, 0, 0);
        window->remaining = 3; // the step with a spread of 1: exactly the target cell
        const size_t statusBefore = CellsOf<AnimationStatusSpell>().size();
        const size_t shownBefore = CellsOf<AnimationSpell>().size();
        // Just one step runs, so the list holds what a single hit sends, in the order sent: 7
        // before 11 for the root spell.
        window->primarySwitchSingleParam(MsgTick, 0, 0);
        std::vector<long long> kinds;
        for (const Message& m : someone.received) {
            EXPECT_EQ(m.code, MsgSpellEffect);
            kinds.push_back(m.p2);
        }
        EXPECT_EQ(kinds, c.kinds);
        // The freezing spell adds a status animation to the ordinary hit; the check after it
        // counts the hit animation separately and wants one even for an object that was spared.
        EXPECT_EQ(CellsOf<AnimationStatusSpell>().size() - statusBefore, c.statusAnimation ? 1u : 0u);
        EXPECT_EQ(CellsOf<AnimationSpell>().size() - shownBefore, 1u) << "a found object always shows a hit";
        world.scene->SetCollisionValueInRectangularRegion(25, 25, 2, 2, kCollisionFree);
        window.reset();
    }
}

// One enemy is taken on each tick, and one more tick finds no one left and ends the spell: four
// enemies take 5 ticks, none takes 1. The far offsets, such as (-12, -14) and (14, 14), make sure
// that the search covers more than the caster's surroundings.
TEST_F(SpellTest, TheWholeScreenSpellHitsEachEnemyOnceAndEmptiesTheMagicPoints) {
    const struct {
        std::vector<std::pair<int, int>> enemies; // offsets from the caster
        std::vector<std::pair<int, int>> friends;
    } cases[] = {
        {{}, {}},
        {{{4, 4}}, {}},
        {{{-12, -14}, {14, 14}, {0, 6}, {-6, 0}}, {{2, 2}}},
    };
    for (const auto& c : cases) {
        session.received.clear();
        // The two must be equal, because this mode opens only at full points. At 300 the expected
        // drop to 0 also differs from paying the cost of 30.
        caster->stats.MagicPoints = caster->stats.MaxMagicPoints = 300;
        ASSERT_TRUE(Open({.mode = 3, .kind = 5}));
        // Held by pointer so that a growing vector moves no target.
        std::vector<std::unique_ptr<Target>> enemies;
        for (const auto& [dx, dy] : c.enemies) {
            enemies.push_back(
                std::make_unique<Target>(*world.scene, caster->cellX + dx, caster->cellY + dy, 1));
        }
        std::vector<std::unique_ptr<Target>> friends;
        for (const auto& [dx, dy] : c.friends) {
            friends.push_back(
                std::make_unique<Target>(*world.scene, caster->cellX + dx, caster->cellY + dy, 2));
        }
        const size_t summons = CellsOf<AnimationSummon>().size();
        window->primarySwitchSingleParam(MsgSpellEffect, 0, 0);
        EXPECT_EQ(caster->stats.MagicPoints, 0);
        EXPECT_EQ(CellsOf<AnimationSummon>().size(), summons + 1) << "the summon covers the play area";
        EXPECT_EQ(RunToEnd(), static_cast<int>(c.enemies.size()) + 1);
        for (const auto& enemy : enemies) {
            // Exactly one effect each: an enemy covers four grid cells and must not be hit again
            // through another of them.
            ASSERT_EQ(enemy->received.size(), 1u);
            EXPECT_EQ(enemy->received[0].code, MsgSpellEffect);
            EXPECT_EQ(enemy->received[0].p2, 5);
        }
        for (const auto& other : friends) {
            EXPECT_TRUE(other->received.empty());
        }
        for (const auto& t : enemies) {
            world.scene->SetCollisionValueInRectangularRegion(t->cellX, t->cellY, 2, 2, kCollisionFree);
        }
        for (const auto& t : friends) {
            world.scene->SetCollisionValueInRectangularRegion(t->cellX, t->cellY, 2, 2, kCollisionFree);
        }
        window.reset();
    }
}

// Every level here needs two casts. Starting with one made, the next cast raises the level and
// puts the count back to 0; starting with none, it only counts to 1. An area spell takes the next
// item when the new level is odd, so 1 to 2 keeps item 60 and 2 to 3 gives 61. At level 6 even the
// count stands still.
TEST_F(SpellTest, LevelsRiseWithCasts) {
    const struct {
        const char* what;
        SpellSpec spell;
        int castsBefore;
        int levelAfter;
        int castsAfter;
        int itemAfter;
    } cases[] = {
        {"one cast short", {.mode = 1, .level = 1}, 0, 1, 1, 60},
        {"the second cast leaves level 1", {.mode = 1, .level = 1}, 1, 2, 0, 60},
        {"level 3 is odd: the next item", {.mode = 1, .level = 2}, 1, 3, 0, 61},
        {"no item past 263", {.mode = 1, .level = 2, .item = 264}, 1, 3, 0, 264},
        {"level 6 gains no more", {.mode = 1, .level = 6}, 5, 6, 5, 60},
        {"whole screen rises without a new item", {.mode = 3, .level = 2}, 1, 3, 0, 60},
        {"a level of bad data stays", {.mode = 1, .level = -3}, 1, -3, 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.received.clear();
        // Enough for the dearest level used, and equal to the maximum so that the whole screen
        // case opens too.
        caster->stats.MagicPoints = caster->stats.MaxMagicPoints = 9000;
        // The window is made by hand here because Open would refill the entry and lose the casts
        // set on the next line.
        InventoryItemSpell& entry = Entry(c.spell);
        entry.field[kSpellCasts] = c.castsBefore;
        window = std::make_unique<GameWindowSpellcast>(caster, &entry);
        window->primarySwitchSingleParam(MsgAttach, AsParam(&session), 0);
        window->primarySwitchSingleParam(MsgSpellEffect, 0, 0);
        ASSERT_GT(RunToEnd(), 0);
        EXPECT_EQ(entry.field[kSpellLevel], c.levelAfter);
        EXPECT_EQ(entry.field[kSpellCasts], c.castsAfter);
        EXPECT_EQ(entry.field[kSpellItem], c.itemAfter);
        // The icon changes only together with the item; otherwise the 55 written by Entry must
        // still be there.
        EXPECT_EQ(entry.field[kSpellIcon], c.itemAfter == 61 ? ItemEntry(61)->icon : 55);
        const int finished = session.CountOf(MsgDeleteObject);
        // The session here only records the delete request, so the window is still alive and can
        // get another tick. That tick must neither ask again nor count another cast.
        window->primarySwitchSingleParam(MsgTick, 0, 0);
        EXPECT_EQ(session.CountOf(MsgDeleteObject), finished) << "a finished spell does not finish again";
        EXPECT_EQ(entry.field[kSpellLevel], c.levelAfter);
        window.reset();
    }
}

// The caster is deleted in the middle of a spell. The window must notice on its next tick, without
// reading the caster or the record, and ask to be closed.
TEST_F(SpellTest, ACasterThatLeavesClosesTheWindow) {
    ASSERT_TRUE(Open({.mode = 1}));
    window->primarySwitchSingleParam(MsgSpellEffect, 0, 0);
    delete caster; // its record goes with it
    // Cleared so that nothing in the fixture can reach the deleted character.
    caster = nullptr;
    window->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_TRUE(session.Has(MsgDeleteObject, AsParam(window.get()), 0));
    window->primarySwitchSingleParam(MsgDraw, 0, 0); // reaches nothing of the caster
}

} // namespace
