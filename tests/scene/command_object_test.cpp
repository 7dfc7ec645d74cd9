/*
 * Feeds mouse, keyboard and cursor state to the command object and checks the orders, cursors,
 * selection and scrolling that come out. Input is written to globals first, then MsgInput is sent
 * to the scene, which brings it to the command object. That object looks up what lies under the
 * pointer, reports a cursor to the scene's owner and, when a button is released, sends orders to
 * the selected characters. Fake characters, scene, owner and window record what they receive, and
 * the tests read those records afterwards. The input globals outlive a test, so the fixture clears
 * keys and buttons on both sides of it.
 */
#include "scene/scene_class_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/session_globals.h"
#include "core/tick_input.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene_fixture.h"

namespace {

// Holds a 40 x 40 cell scene with one command object in it. The raw pointer serves to read the
// drag state and to send draws directly; the tests do not delete the object.
class CommandObjectTest : public testing::Test {
protected:
    CommandObjectTest() : f(40, 40) {
        command = new SceneClassCommand;
        f.scene->StoreAndInitializeObject(command);
        std::memset(InputStates128, 0, sizeof InputStates128);
        MouseButtonClick = 0;
        PointAt(10, 10);
    }
    ~CommandObjectTest() override {
        std::memset(InputStates128, 0, sizeof InputStates128);
        MouseButtonClick = 0;
    }

    // Puts the pointer on the middle of cell (x, y); the camera stays at (16, 16).
    static void PointAt(int x, int y) { PointAtPixel(x * 16 + 8, y * 16 + 8); }
    // Turns map pixels into screen pixels: the camera corner at 16 is subtracted and the play area
    // starts 145 pixels from the left screen edge. The middle of cell (10, 10), map pixel 168,
    // becomes cursor (297, 152). With a moved camera the result would be wrong.
    static void PointAtPixel(int mx, int my) {
        CursorXCoord = mx - 16 + 145;
        CursorYCoord = my - 16;
    }
    // One tick of input with the given mouse history, through the scene as the session does.
    void Input(int buttons, bool hasMouse = true) {
        // The low four bits are the buttons now and the high four those of the tick before: 0x01
        // is a new left press, 0x11 a held one and 0x10 a release. The right button uses 0x02,
        // 0x22 and 0x20 in the same way.
        MouseButtonClick = buttons;
        f.scene->primarySwitchSingleParam(MsgInput, hasMouse ? 1 : 0, 0);
    }
    void Click() {
        Input(0x01);
        Input(0x10);
    }
    // Needs at least one earlier cursor message, because back() on an empty list is undefined.
    int LastCursor() const { return static_cast<int>(f.owner.Of(MsgSetCursor).back().p1); }
    // The object travels as an integer in the message. Repeated calls add to the selection; they
    // do not replace it.
    void Select(FakeCharacter& character) {
        f.scene->primarySwitchSingleParam(MsgSelect, reinterpret_cast<long long>(&character), 0);
    }
    static std::vector<Message> OrdersOf(const FakeCharacter& character, int code) {
        std::vector<Message> found;
        for (const Message& m : character.received) {
            if (m.code == code) {
                found.push_back(m);
            }
        }
        return found;
    }

    SceneFixture f;
    SceneClassCommand* command;
};

TEST_F(CommandObjectTest, CursorFollowsWhatIsPointedAt) {
    struct Case {
        uint32_t clickKind;
        int cursor;
    };
    const Case cases[] = {{0x00, kCursorAttack}, {0x10, kCursorSelect}, {0x20, kCursorTalk},
                          {0x30, kCursorGet},    {0x40, kCursorOpen},   {0x50, kCursorWarp},
                          {0x60, kCursorDontGo}, {0x70, kCursorDontGo}};
    for (const Case& c : cases) {
        FakeCharacter object(c.clickKind);
        f.Occupy(12, 12, object.id);
        PointAt(12, 12);
        Input(0);
        EXPECT_EQ(LastCursor(), c.cursor) << std::hex << c.clickKind;
        PointAt(13, 13);
        Input(0);
        EXPECT_EQ(LastCursor(), c.cursor) << "the block's other cells point at it too";
        // Frees the block before the object goes out of scope, so no cell keeps its id into the
        // next round.
        f.Occupy(12, 12, kCollisionFree);
    }
    PointAt(20, 20);
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorGo);
    f.Wall(25, 25);
    PointAt(25, 25);
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorDontGo) << "a wall";
    f.Occupy(20, 20, 4321); // an id nobody holds
    PointAt(20, 20);
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorDontGo) << "an id with an empty entry is a wall";
    // The cell is still a wall, so this also shows that sight is checked before walls.
    f.scene->fogFlag = 1;
    PointAt(25, 25);
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorOutOfSight);
}

TEST_F(CommandObjectTest, ProbesBelowAndLeftOfThePointer) {
    FakeCharacter object(0x00);
    f.Occupy(12, 13, object.id);             // cells (12..13, 13..14)
    // The pointed cell itself is free. Pixel y is 202, and (202 + 8) / 16 = 13 reaches the
    // object's upper row.
    PointAtPixel(12 * 16 + 4, 12 * 16 + 10); // cell (12, 12); (my + 8) / 16 = 13
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorAttack);
    // Here (194 + 8) / 16 is still 12, so the probe straight below misses. Pixel x is 228, and
    // (228 - 8) / 16 = 13 with row 13 hits the object's lower right cell.
    PointAtPixel(14 * 16 + 4, 12 * 16 + 2); // cell (14, 12); (mx - 8) / 16 = 13, one row down
    Input(0);
    EXPECT_EQ(LastCursor(), kCursorAttack);
}

TEST_F(CommandObjectTest, PointedItemIsToldEveryTick) {
    FakeCharacter item(0x30);
    f.Occupy(12, 12, item.id);
    PointAt(12, 12);
    Input(0);
    Input(0);
    EXPECT_EQ(OrdersOf(item, MsgPointerOver).size(), 2u);
}

TEST_F(CommandObjectTest, ClicksGiveOrdersToTheSelection) {
    FakeCharacter first(0x82);
    FakeCharacter second(0x82);
    f.Occupy(30, 30, first.id);
    f.Occupy(33, 30, second.id);
    Select(first);
    Select(second);
    struct Case {
        uint32_t clickKind;
        int order;
    };
    const Case cases[] = {{0x00, MsgAttack}, {0x30, MsgInteract}, {0x40, MsgInteract}};
    for (const Case& c : cases) {
        FakeCharacter target(c.clickKind);
        f.Occupy(12, 12, target.id);
        PointAt(12, 12);
        Click();
        for (FakeCharacter* character : {&first, &second}) {
            ASSERT_FALSE(OrdersOf(*character, c.order).empty()) << std::hex << c.clickKind;
            EXPECT_EQ(OrdersOf(*character, c.order).back().p1, target.id);
        }
        // Two rows expect MsgInteract, so an order left from one could satisfy the next.
        first.received.clear();
        second.received.clear();
    }
}

TEST_F(CommandObjectTest, TalkOrdersCarryTheTalkCounter) {
    FakeCharacter hero(0x82);
    FakeCharacter villager(0x20);
    f.Occupy(12, 12, villager.id);
    PointAt(12, 12);
    // The first click wraps the counter from 255 to 0 without a receiver. The second sends the
    // value before advancing, so the order carries 0 and the counter ends at 1.
    SCCommandRelated = 255;
    Click();
    EXPECT_EQ(SCCommandRelated, 0) << "advanced modulo 256 also with nobody selected";
    Select(hero);
    Click();
    ASSERT_EQ(OrdersOf(hero, MsgStartDialogue).size(), 1u);
    EXPECT_EQ(OrdersOf(hero, MsgStartDialogue)[0].p1, villager.id);
    EXPECT_EQ(OrdersOf(hero, MsgStartDialogue)[0].p2, 0);
    EXPECT_EQ(SCCommandRelated, 1);
}

TEST_F(CommandObjectTest, WarpOrderPassesThePointedCell) {
    FakeCharacter hero(0x82);
    FakeCharacter gate(0x50);
    f.Occupy(12, 12, gate.id);
    Select(hero);
    PointAt(13, 12);
    Click();
    ASSERT_EQ(OrdersOf(hero, MsgWalkAndUse).size(), 1u);
    // Unlike the other orders, p1 is here the address of an x, y pair, which must still be valid
    // after the click has been handled. It holds the pointed cell (13, 12), not the gate's corner
    // (12, 12).
    const auto* cell = reinterpret_cast<const int32_t*>(OrdersOf(hero, MsgWalkAndUse)[0].p1);
    EXPECT_EQ(cell[0], 13);
    EXPECT_EQ(cell[1], 12);
    EXPECT_EQ(OrdersOf(hero, MsgWalkAndUse)[0].p2, gate.id);
}

TEST_F(CommandObjectTest, SelectKindReplacesTheSelection) {
    FakeCharacter hero(0x82);
    FakeCharacter other(0x10);
    f.Occupy(12, 12, other.id);
    Select(hero);
    PointAt(12, 12);
    Click();
    EXPECT_EQ(f.scene->SelectionList()[0], &other);
    EXPECT_EQ(f.scene->SelectionList()[1], nullptr);
}

// A character covers 2 x 2 cells, named by the upper left one, and all four must be free. Each
// added wall spoils exactly one further candidate: (21, 21) lies in the block at (20, 20) but in
// none of the other three.
TEST_F(CommandObjectTest, FloorClickWalksToTheFirstFreeBlock) {
    struct Case {
        std::vector<std::pair<int, int>> walls;
        bool walks;
        int x;
        int y;
    };
    // Pointing at cell (20, 20); blocks tried: (20, 20), (19, 19), (20, 19), (19, 20).
    const Case cases[] = {
        {{}, true, 20, 20},
        {{{21, 21}}, true, 19, 19},
        {{{21, 21}, {19, 19}}, true, 20, 19},
        {{{21, 21}, {19, 19}, {21, 19}}, true, 19, 20},
        {{{21, 21}, {19, 19}, {21, 19}, {19, 21}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SceneFixture g(40, 40);
        auto* input = new SceneClassCommand;
        g.scene->StoreAndInitializeObject(input);
        for (const auto& [x, y] : c.walls) {
            g.Wall(x, y);
        }
        FakeCharacter hero(0x82);
        g.scene->primarySwitchSingleParam(MsgSelect, reinterpret_cast<long long>(&hero), 0);
        PointAt(20, 20);
        // Input() would reach the fixture's own scene, so the press and release are sent to this
        // round's scene by hand.
        for (int buttons : {0x01, 0x10}) {
            MouseButtonClick = buttons;
            g.scene->primarySwitchSingleParam(MsgInput, 1, 0);
        }
        const std::vector<Message> moves = OrdersOf(hero, MsgMove);
        ASSERT_EQ(moves.size(), c.walks ? 1u : 0u) << c.walls.size() << " walls";
        // The cursor has to agree with the search: it shows a refusal exactly when no block is
        // free and no move is sent.
        EXPECT_EQ(g.owner.Of(MsgSetCursor).back().p1, c.walks ? kCursorGo : kCursorDontGo);
        if (c.walks) {
            EXPECT_EQ(moves[0].p1, c.x) << c.walls.size() << " walls";
            EXPECT_EQ(moves[0].p2, c.y) << c.walls.size() << " walls";
        }
    }
}

TEST_F(CommandObjectTest, CtrlClickInsertsTheMove) {
    FakeCharacter hero(0x82);
    Select(hero);
    PointAt(20, 20);
    // 0x11 marks the key as held, in the same now-and-before form as the mouse buttons.
    InputStates128[kSlotControl] = 0x11;
    Click();
    EXPECT_TRUE(OrdersOf(hero, MsgMove).empty());
    ASSERT_EQ(OrdersOf(hero, MsgInsertMove).size(), 1u);
    EXPECT_EQ(OrdersOf(hero, MsgInsertMove)[0].p1, 20);
}

TEST_F(CommandObjectTest, UnseenClickPlaysTheRefusalSound) {
    f.scene->fogFlag = 1;
    FakeCharacter hero(0x82);
    Select(hero);
    PointAt(20, 20);
    Click();
    EXPECT_TRUE(OrdersOf(hero, MsgMove).empty());
    ASSERT_FALSE(f.scene->Of(MsgPlaySound).empty());
    EXPECT_EQ(f.scene->Of(MsgPlaySound).back().p1, 27);
}

TEST_F(CommandObjectTest, DragBecomesARectangleAfterThirtyTwoPixels) {
    FakeCharacter first(0x82);
    FakeCharacter second(0x82);
    FakeCharacter stranger(0x00);
    f.Occupy(10, 10, first.id);
    f.Occupy(14, 10, second.id);
    f.Occupy(12, 12, stranger.id);
    FakeCharacter selected(0x82);
    f.Occupy(30, 30, selected.id);
    Select(selected);

    // A 20-pixel move is still a click: the hero walks.
    PointAtPixel(100, 300);
    // Press arms the drag, and moving far enough while held turns it into a rectangle. The release
    // then decides by that state: armed means a click at the pointer, dragging means a selection.
    Input(0x01);
    PointAtPixel(120, 300);
    Input(0x11);
    EXPECT_EQ(command->dragState, SceneClassCommand::kArmed);
    Input(0x10);
    EXPECT_EQ(OrdersOf(selected, MsgMove).size(), 1u);

    // A rectangle around empty floor leaves the selection alone.
    PointAtPixel(100, 300);
    Input(0x01);
    PointAtPixel(150, 340);
    Input(0x11);
    EXPECT_EQ(command->dragState, SceneClassCommand::kDragging);
    EXPECT_EQ(LastCursor(), kCursorCtrl);
    Input(0x10);
    EXPECT_EQ(f.scene->SelectionList()[0], &selected);
    EXPECT_EQ(OrdersOf(selected, MsgMove).size(), 1u) << "a rectangle is no click";

    // A rectangle over two party members and a stranger selects the members, in scan order.
    PointAt(9, 9);
    Input(0x01);
    PointAt(15, 13);
    Input(0x11);
    Input(0x10);
    EXPECT_EQ(f.scene->SelectionList()[0], &first);
    EXPECT_EQ(f.scene->SelectionList()[1], &second);
    EXPECT_EQ(f.scene->SelectionList()[2], nullptr);
}

TEST_F(CommandObjectTest, PressOutsideThePlayAreaDoesNothingOnRelease) {
    FakeCharacter hero(0x82);
    Select(hero);
    PointAt(20, 20);
    // A press without the mouse flag leaves the drag unarmed, so the release gives no order even
    // though the pointer counts again by then.
    Input(0x01, false);
    EXPECT_EQ(command->dragState, SceneClassCommand::kNotArmed);
    Input(0x10);
    EXPECT_TRUE(OrdersOf(hero, MsgMove).empty());
    Click();
    EXPECT_EQ(OrdersOf(hero, MsgMove).size(), 1u) << "after a release the next click counts";
}

TEST_F(CommandObjectTest, GuardOrdersOnlyWithExactlyOneSelected) {
    FakeCharacter hero(0x82);
    FakeCharacter other(0x82);
    PointAt(20, 20);
    // Nobody is selected yet, so this press sends nothing. With one hero, press, hold and release
    // then give three orders with p1 0, 22 and 1, where the held one carries a cell: 20 + 2 = 22.
    Input(0x02);
    Select(hero);
    Input(0x02);
    Input(0x22);
    Input(0x20);
    const std::vector<Message> guards = OrdersOf(hero, MsgGuard);
    ASSERT_EQ(guards.size(), 3u);
    EXPECT_EQ(guards[0].p1, 0);
    EXPECT_EQ(guards[1].p1, 22) << "the walk target, two to the right";
    EXPECT_EQ(guards[1].p2, 20);
    EXPECT_EQ(guards[2].p1, 1);
    Select(other);
    Input(0x02);
    EXPECT_EQ(OrdersOf(hero, MsgGuard).size(), 3u);
    EXPECT_TRUE(OrdersOf(other, MsgGuard).empty());
}

TEST_F(CommandObjectTest, KeysAndScreenEdgesScrollTheCamera) {
    struct Case {
        int slot;
        int cursorX;
        int cursorY;
        int dx;
        int dy;
    };
    // Slot 0 stands for no key. A key and a screen edge add up: right key plus right edge gives
    // 20, while left key plus right edge cancels to 0.
    const Case cases[] = {
        {kSlotRight, 300, 200, 10, 0}, {kSlotDown, 300, 200, 0, 10},   {0, 639, 200, 10, 0},
        {0, 300, 3, 0, -10},           {kSlotRight, 639, 479, 20, 10}, {kSlotLeft, 636, 476, 0, 10},
    };
    for (const Case& c : cases) {
        SceneFixture g(100, 100);
        g.scene->StoreAndInitializeObject(new SceneClassCommand);
        // Moves the target to (253, 260), away from the map's edges, so clamping cannot shorten a
        // scroll in either direction.
        g.camera->primarySwitchSingleParam(MsgCameraCenter, 500, 500);
        const int x = g.camera->targetX;
        const int y = g.camera->targetY;
        std::memset(InputStates128, 0, sizeof InputStates128);
        InputStates128[c.slot] = c.slot != 0 ? 0x11 : 0;
        CursorXCoord = c.cursorX;
        CursorYCoord = c.cursorY;
        // The mouse flag is 0 here: scrolling must work without a pointer in the play area.
        g.scene->primarySwitchSingleParam(MsgInput, 0, 0);
        EXPECT_EQ(g.camera->targetX - x, c.dx) << c.slot << " " << c.cursorX;
        EXPECT_EQ(g.camera->targetY - y, c.dy) << c.slot << " " << c.cursorY;
    }
}

TEST_F(CommandObjectTest, SpaceSelectsThePartyMembersOfThisScene) {
    FakeCharacter here(0x82);
    FakeCharacter elsewhere(0x82);
    here.owner = f.scene;
    auto* hereRecord = new CharacterRecord{};
    hereRecord->object = &here;
    auto* elsewhereRecord = new CharacterRecord{};
    elsewhereRecord->object = &elsewhere;
    // The member without this scene as owner comes first, so the search has to skip it and go on.
    TeamCharacterList[0] = elsewhereRecord;
    TeamCharacterList[1] = hereRecord;
    InputStates128[kSlotSpace] = 0x01;
    Input(0, false);
    EXPECT_EQ(f.scene->SelectionList()[0], &here);
    EXPECT_EQ(f.scene->SelectionList()[1], nullptr);
    f.scene->state = 2;
    // Empties the selection first; otherwise the hero chosen above would still be there and hide
    // whether space did anything.
    f.scene->primarySwitchSingleParam(MsgSelect, 0, 0);
    Input(0, false);
    EXPECT_EQ(f.scene->SelectionList()[0], nullptr) << "not while the party is entering";
    here.owner = nullptr;
    // The party list is global and its records point at objects on this stack, so they must leave
    // it before the test ends.
    RemovePartyRecordOf(TeamCharacterList, &here);
    RemovePartyRecordOf(TeamCharacterList, &elsewhere);
}

TEST_F(CommandObjectTest, SelectionRectangleIsDrawnAsFourTranslucentBands) {
    // Drags leftwards, so the start is the right edge and the corners must be sorted. The bands
    // are 3 thick and run 4 past the distance: 100 - 60 + 4 = 44 wide and 260 - 200 + 4 = 64 high.
    PointAtPixel(100, 200);
    Input(0x01);
    PointAtPixel(60, 260);
    Input(0x11);
    f.window.calls.clear();
    command->primarySwitchSingleParam(MsgDraw, 0, 0);
    ASSERT_EQ(f.window.calls.size(), 4u);
    // left 60, right 100, top 200, bottom 260; window = map - 16.
    const int expected[4][4] = {{44, 184, 44, 3}, {44, 244, 44, 3}, {44, 184, 3, 64}, {84, 184, 3, 64}};
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(f.window.calls[band].x, expected[band][0]) << band;
        EXPECT_EQ(f.window.calls[band].y, expected[band][1]) << band;
        EXPECT_EQ(f.window.calls[band].width, expected[band][2]) << band;
        EXPECT_EQ(f.window.calls[band].height, expected[band][3]) << band;
        EXPECT_EQ(f.window.calls[band].depth, -65531);
    }
    Input(0x10);
    f.window.calls.clear();
    command->primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_TRUE(f.window.calls.empty());
}

} // namespace
