// Gates moving party members between two scenes held by a session stand-in.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_class_gate.h"
#include "world_fixture.h"

namespace {

// The session: answers MsgOpenScene with the scene registered under the name, or with none for a name
// it does not know (as a session that cannot store another loader does).
class GateSession : public RecordingOwner {
public:
    // Only MsgOpenScene is answered here: p1 is the scene name as a C string and p2 the address of
    // the pointer to fill. It is recorded by hand because the base class, which gets the other
    // messages, does not see it.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        if (code == MsgOpenScene) {
            received.push_back({code, p1, p2});
            const auto found = destinations.find(reinterpret_cast<const char*>(p1));
            *reinterpret_cast<GameWindowBase**>(p2) = found != destinations.end() ? found->second : nullptr;
            return;
        }
        RecordingOwner::primarySwitchSingleParam(code, p1, p2);
    }
    std::map<std::string, GameWindowBase*> destinations;
};

class GateTest : public testing::Test {
protected:
    // The scenes are stored in the session so that a gate's request to open a scene ends up there.
    // Only "dungeon" is registered as a destination. The party list is global, hence the reset
    // before the scenes are stored.
    GateTest() {
        ResetSceneGlobals();
        for (RecordingOwner** scene : {&village, &dungeon}) {
            *scene = new RecordingOwner;
            session.StoreAndInitializeObject(*scene);
            (*scene)->InitializeGridMaps(40, 40);
        }
        session.destinations["dungeon"] = dungeon;
    }
    // The records are made with new in Member and belong to no scene, so they are deleted here;
    // clearing the slots keeps the next test from finding stale pointers. The members themselves
    // are left alone, as they were handed to the scenes.
    ~GateTest() override {
        for (CharacterRecord*& record : TeamCharacterList) {
            delete record;
            record = nullptr;
        }
    }
    // A party member standing at a cell of the scene.
    FakeMember* Member(RecordingOwner* scene, int x, int y, bool selected) {
        auto* member = new FakeMember(0x82);
        scene->StoreAndInitializeObject(member);
        member->UpdateObjectOnGrid(x * 16, y * 16);
        // The first empty slot gets the record; without the break, each remaining empty slot would
        // get one for the same member.
        for (CharacterRecord*& record : TeamCharacterList) {
            if (record == nullptr) {
                record = new CharacterRecord{};
                record->object = member;
                break;
            }
        }
        if (selected) {
            scene->AddToSelection(member);
        }
        return member;
    }
    static int SelectionCount(const RecordingOwner* scene) {
        int n = 0;
        // The selection list ends with a null pointer.
        while (scene->SelectionList()[n] != nullptr) {
            ++n;
        }
        return n;
    }

    GateSession session;
    RecordingOwner* village;
    RecordingOwner* dungeon;
};

TEST_F(GateTest, GateHoldsItsRectangleAndMovesAPartyOfThree) {
    // Both corners belong to the gate: 7 - 5 + 1 = 3 cells wide and 8 - 6 + 1 = 3 high.
    auto* gate = new SceneClassGate(5, 6, 7, 8, "dungeon", 30, 31);
    village->StoreAndInitializeObject(gate);
    EXPECT_EQ(gate->width, 3);
    EXPECT_EQ(gate->height, 3);
    const int id = village->GetCollisionMapValueAtCoordindate(5, 6);
    ASSERT_GE(id, 0);
    EXPECT_EQ(ObjectList[id].object, gate);
    EXPECT_EQ(ObjectList[id].flags, 0x50u);
    EXPECT_EQ(village->GetCollisionMapValueAtCoordindate(7, 8), id);
    EXPECT_EQ(village->GetCollisionMapValueAtCoordindate(8, 8), kCollisionWall) << "outside the rectangle";
    EXPECT_EQ(village->GetCollisionMapValueAtCoordindate(4, 6), kCollisionWall);

    FakeMember* a = Member(village, 5, 6, true);
    FakeMember* b = Member(village, 6, 7, true);
    FakeMember* c = Member(village, 10, 10, false);
    // The unselected c goes second. It must not enter the dungeon's selection, and MsgFocus must
    // come only with b, whose leaving empties the village's selection.
    for (FakeMember* member : {a, c, b}) {
        gate->primarySwitchSingleParam(MsgInteract, member->id, 0);
        EXPECT_EQ(member->owner, static_cast<GameWindowBase*>(dungeon));
        EXPECT_EQ(member->cellX, 30);
        EXPECT_EQ(member->cellY, 31);
        EXPECT_EQ(member->Count(MsgDetach), 1);
        EXPECT_EQ(member->Count(MsgSetPosition), 1);
    }
    EXPECT_EQ(SelectionCount(village), 0);
    ASSERT_EQ(SelectionCount(dungeon), 2) << "the selected members stay selected, the other does not";
    EXPECT_EQ(dungeon->SelectionList()[0], a);
    EXPECT_EQ(dungeon->SelectionList()[1], b);
    // The view follows the last selected member to leave.
    ASSERT_EQ(dungeon->Of(MsgFocus).size(), 1u);
    EXPECT_EQ(dungeon->Of(MsgFocus)[0].p1, reinterpret_cast<long long>(static_cast<GameWindowBase*>(b)));
    EXPECT_EQ(dungeon->Of(MsgSelect).size(), 2u);
    EXPECT_EQ(dungeon->Of(MsgStoreObject).size(), 3u);
    EXPECT_EQ(session.Of(MsgOpenScene).size(), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(session.Of(MsgOpenScene)[0].p1), "dungeon");
}

TEST_F(GateTest, NobodyGoesThroughToASceneThatCannotBeOpened) {
    auto* gate = new SceneClassGate(5, 6, 6, 7, "nowhere", 1, 1);
    village->StoreAndInitializeObject(gate);
    FakeMember* a = Member(village, 5, 6, true);
    gate->primarySwitchSingleParam(MsgInteract, a->id, 0);
    EXPECT_EQ(a->owner, static_cast<GameWindowBase*>(village));
    EXPECT_EQ(a->Count(MsgDetach), 0);
    EXPECT_EQ(a->cellX, 5);
    EXPECT_EQ(SelectionCount(village), 1);
    // Ids without an object must be dropped before the session is asked, so the count of requests
    // stays at the one made for a.
    gate->primarySwitchSingleParam(MsgInteract, 31000, 0); // no such object
    gate->primarySwitchSingleParam(MsgInteract, -1, 0);
    EXPECT_EQ(session.Of(MsgOpenScene).size(), 1u);
}

// SceneClassGate0 asks that the whole party be in the scene, not on the gate: b stands at (8, 8),
// outside the rectangle that ends at (6, 7), and still a may pass. Only a, who used the gate, is
// moved.
TEST_F(GateTest, GateZeroWaitsForTheWholePartyAndClearsTheSelectionThere) {
    auto* gate = new SceneClassGate0(5, 6, 6, 7, "dungeon", 12, 13);
    village->StoreAndInitializeObject(gate);
    FakeMember* a = Member(village, 5, 6, true);
    FakeMember* b = Member(village, 8, 8, true);
    FakeMember* away = Member(dungeon, 20, 20, true);
    gate->primarySwitchSingleParam(MsgInteract, a->id, 0);
    EXPECT_EQ(a->owner, static_cast<GameWindowBase*>(village)) << "one member is in another scene";
    EXPECT_TRUE(session.Of(MsgOpenScene).empty());

    // The member comes back; now the whole party is here.
    away->primarySwitchSingleParam(MsgDetach, 0, 0);
    village->StoreAndInitializeObject(away);
    gate->primarySwitchSingleParam(MsgInteract, a->id, 0);
    EXPECT_EQ(a->owner, static_cast<GameWindowBase*>(dungeon));
    EXPECT_EQ(a->cellX, 12);
    EXPECT_EQ(a->cellY, 13);
    // Two messages are expected, the clearing one with p1 0 and then the one that selects a. In
    // the other order a would arrive and lose its selection.
    const std::vector<Message> selects = dungeon->Of(MsgSelect);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0].p1, 0) << "the destination's selection is cleared first";
    ASSERT_EQ(SelectionCount(dungeon), 1);
    EXPECT_EQ(dungeon->SelectionList()[0], a);
    EXPECT_TRUE(dungeon->Of(MsgFocus).empty()) << "the village still has a selected member";
    EXPECT_EQ(b->owner, static_cast<GameWindowBase*>(village));
}

} // namespace
