/*
 * Checks the bookkeeping around GameWindowBase objects: ids in the global ObjectList, party
 * records and sidebar rows that refer to an object, the linked lists of SpatialBuckets, and the
 * entries of SceneObjectTable. Much of it turns on destruction, where an object tells its owner
 * with MsgUnregister, frees its id and takes its records out of the party lists. FakeOwner answers
 * that message by unlinking, so bucket tests need no real scene. The id table, its cursor and the
 * party lists are global state, which the ObjectModel fixture resets around its tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session_globals.h"
#include "scene/game_window_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_object_table.h"
#include "scene/spatial_buckets.h"

namespace {

// A handler that owns drawing buckets and answers MsgUnregister as a scene does, recording the messages.
class FakeOwner : public GameWindowBase {
public:
    // An object sends MsgUnregister while it is being destroyed, with its own address in p1. A
    // FakeOwner must therefore be declared before the objects it owns: locals are destroyed in
    // reverse order, so the owner still exists to take the message.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        if (code == MsgUnregister) {
            buckets.Unlink(reinterpret_cast<GameWindowBase*>(p1));
        }
    }
    SpatialBuckets* DrawingBuckets() override { return &buckets; }

    struct Message {
        int code;
        long long p1;
        long long p2;
    };
    std::vector<Message> received;
    SpatialBuckets buckets;
};

// The objects of a bucket list, front to back.
std::vector<GameWindowBase*> ListFrom(GameWindowBase* head) {
    std::vector<GameWindowBase*> objects;
    for (GameWindowBase* object = head; object != nullptr; object = object->nextLinked) {
        objects.push_back(object);
        // A cycle ends the walk with 65 entries, one more than the 64 that ExpectConsistentLinks
        // accepts.
        if (objects.size() > 64) {
            break; // a cycle: fail rather than hang
        }
    }
    return objects;
}

// The list read backwards from its last object must be the same list reversed.
void ExpectConsistentLinks(GameWindowBase* head) {
    std::vector<GameWindowBase*> forward = ListFrom(head);
    ASSERT_LE(forward.size(), 64u) << "list has a cycle";
    if (forward.empty()) {
        return;
    }
    EXPECT_EQ(forward.front()->prevLinked, nullptr);
    for (size_t i = 1; i < forward.size(); ++i) {
        EXPECT_EQ(forward[i]->prevLinked, forward[i - 1]);
    }
}

class ObjectModel : public testing::Test {
protected:
    // TrackObjects advances the cursor before it looks at an entry, so a cursor of 0 makes 1 the
    // first id.
    void SetUp() override {
        ResetObjectList();
        IncrementGradually = 0;
    }
    // The lists own their records, so whatever a test leaves behind is deleted here. Both arrays
    // are walked to their end, not to the first null, which also catches a record put behind a
    // gap. The sidebar rows are not touched; a test that fills one must empty it.
    void TearDown() override {
        for (CharacterRecord*& record : TeamCharacterList) {
            delete record;
            record = nullptr;
        }
        for (CharacterRecord*& record : BenchedCharacterList) {
            delete record;
            record = nullptr;
        }
    }
};

TEST_F(ObjectModel, IdsAreHandedOutCyclicallyAndFreedIdsWaitForTheCursor) {
    GameWindowBase a, b, c;
    EXPECT_EQ(a.TrackObjects(0x30), 1);
    EXPECT_EQ(b.TrackObjects(0x40), 2);
    EXPECT_EQ(ObjectList[1].object, &a);
    EXPECT_EQ(ObjectList[2].flags, 0x40u);
    {
        GameWindowBase gone;
        EXPECT_EQ(gone.TrackObjects(0), 3);
    }
    EXPECT_EQ(ObjectList[3].object, nullptr);
    EXPECT_EQ(c.TrackObjects(0), 4); // id 3 is free again but the cursor has passed it
}

TEST_F(ObjectModel, IdsWrapAfter32767AndSkipTakenEntries) {
    GameWindowBase holder0, holder1, last, wrapped;
    // With entries 0 and 1 taken, the cursor goes from 32766 to 32767, then wraps to 0, steps over
    // 0 and 1 and stops at 2.
    ObjectList[0].object = &holder0;
    ObjectList[1].object = &holder1;
    IncrementGradually = 32766;
    EXPECT_EQ(last.TrackObjects(0), 32767);
    EXPECT_EQ(wrapped.TrackObjects(0), 2);
    EXPECT_EQ(IncrementGradually, 2);
    ObjectList[0].object = nullptr;
    ObjectList[1].object = nullptr;
}

TEST_F(ObjectModel, ObjectsLiveAndDieBeforeTheTableExists) {
    // Leaves the program without a table, so TrackObjects has to create one on demand. The cursor
    // is still 0, which makes the id 1.
    ObjectList.reset();
    { GameWindowBase untracked; } // its destruction finds no table to clean
    GameWindowBase tracked;
    EXPECT_EQ(tracked.TrackObjects(0x10), 1);
    ASSERT_TRUE(ObjectList);
    EXPECT_EQ(ObjectList[1].object, &tracked);
}

TEST_F(ObjectModel, FullTableRefusesInsteadOfSearchingForever) {
    GameWindowBase filler, extra;
    for (int id = 0; id < kObjectListSize; ++id) {
        ObjectList[id].object = &filler;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(extra.TrackObjects(0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("scene: "), std::string::npos);
    // filler sits in every entry, but an object's destruction frees only one, so the table is
    // reset while filler still exists.
    ResetObjectList();
}

TEST_F(ObjectModel, DestructionCleansOwnerTableAndPartyLists) {
    FakeOwner owner;
    auto member = std::make_unique<GameWindowBase>();
    GameWindowBase other;
    member->owner = &owner;
    const int id = member->TrackObjects(0x82);
    ObjectList[id + 1] = {0x82, member.get()}; // a second entry is left alone: only the first is freed

    // The member's record is the middle one of three: its removal must move the third down and
    // leave the first alone.
    TeamCharacterList[0] = new CharacterRecord{};
    TeamCharacterList[0]->object = &other;
    TeamCharacterList[1] = new CharacterRecord{};
    TeamCharacterList[1]->object = member.get();
    TeamCharacterList[2] = new CharacterRecord{};
    TeamCharacterList[2]->object = &other;
    CharacterRecord* third = TeamCharacterList[2];
    BenchedCharacterList[0] = new CharacterRecord{};
    BenchedCharacterList[0]->object = member.get();

    GameWindowBase* const address = member.get();
    member.reset();

    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].code, MsgUnregister);
    EXPECT_EQ(owner.received[0].p1, reinterpret_cast<long long>(address));
    EXPECT_EQ(ObjectList[id].object, nullptr);
    EXPECT_EQ(ObjectList[id].flags, 0x82u); // the flags stay
    EXPECT_EQ(ObjectList[id + 1].object, address);
    ObjectList[id + 1].object = nullptr;

    EXPECT_EQ(TeamCharacterList[1], third); // the gap is closed
    EXPECT_EQ(TeamCharacterList[2], nullptr);
    EXPECT_EQ(BenchedCharacterList[0], nullptr);
}

// A fallen member's record sits in the benched list and in its sidebar row; when the character object is
// destroyed the row must not keep pointing at the freed record.
TEST_F(ObjectModel, DestroyedFallenMemberFreesItsSidebarRow) {
    GameWindowBase standing;
    CharacterRecord* kept = new CharacterRecord{};
    kept->object = &standing;
    BenchedCharacterList[1] = kept;
    // The rows share the records of the party lists and own nothing, so a record is deleted
    // through its list alone.
    ActiveTeamCharacterSlots[0] = kept;
    {
        GameWindowBase fallen;
        BenchedCharacterList[0] = new CharacterRecord{};
        BenchedCharacterList[0]->object = &fallen;
        // The row number, 3, has nothing to do with the list index, 0: the row has to be found by
        // the record it points to.
        ActiveTeamCharacterSlots[3] = BenchedCharacterList[0];
    }
    EXPECT_EQ(ActiveTeamCharacterSlots[3], nullptr);
    EXPECT_EQ(ActiveTeamCharacterSlots[0], kept); // another member's row stays
    EXPECT_EQ(BenchedCharacterList[0], kept);
    ActiveTeamCharacterSlots[0] = nullptr;
}

TEST_F(ObjectModel, PartyRemovalStopsAtTheFirstEmptyEntry) {
    GameWindowBase member;
    CharacterRecord* beyondEnd = new CharacterRecord{};
    beyondEnd->object = &member;
    TeamCharacterList[3] = beyondEnd; // after a null entry: not part of the list
    // The search ends at entry 0, which is null, and never reaches the matching record in entry 3.
    EXPECT_FALSE(RemovePartyRecordOf(TeamCharacterList, &member));
    EXPECT_EQ(TeamCharacterList[3], beyondEnd);
}

TEST_F(ObjectModel, FullPartyListClosesTheGapAtTheEnd) {
    GameWindowBase member, other;
    for (CharacterRecord*& record : BenchedCharacterList) {
        record = new CharacterRecord{};
        record->object = &other;
    }
    // No null ends a full list, so closing the gap must stop at the last entry and empty it;
    // otherwise the last record would stand in the list twice.
    BenchedCharacterList[0]->object = &member;
    CharacterRecord* second = BenchedCharacterList[1];
    EXPECT_TRUE(RemovePartyRecordOf(BenchedCharacterList, &member));
    EXPECT_EQ(BenchedCharacterList[0], second);
    EXPECT_EQ(BenchedCharacterList[kPartyListSize - 1], nullptr);
}

// Moves of an owned object, and which bucket (column, row) it is linked into afterwards.
struct MoveCase {
    const char* name;
    int fromX, fromY, toX, toY;
    // A cell is the pixel shifted right by 4, and a bucket is the cell shifted by 4 more, wrapped
    // to 0 to 127. Pixel 33068 gives cell 2066, then 129, and so column 1; pixel -1 gives cell -1
    // and column 127.
    int cellX, cellY, column, row;
};

class BucketMoves : public ObjectModel, public testing::WithParamInterface<MoveCase> {};

TEST_P(BucketMoves, ObjectIsLinkedIntoTheBucketOfItsPixel) {
    const MoveCase& c = GetParam();
    FakeOwner owner;
    GameWindowBase neighbour, mover;
    neighbour.owner = &owner;
    mover.owner = &owner;
    neighbour.UpdateObjectOnGrid(c.fromX, c.fromY);
    mover.UpdateObjectOnGrid(c.fromX, c.fromY);
    owner.buckets.Register(&neighbour, false);
    // Both objects start in the same bucket; the mover is registered last and so stands in front
    // of the neighbour.
    owner.buckets.Register(&mover, false);

    mover.UpdateObjectOnGrid(c.toX, c.toY);
    EXPECT_EQ(mover.cellX, c.cellX);
    EXPECT_EQ(mover.cellY, c.cellY);
    EXPECT_EQ(mover.bucketColumn, c.column);
    EXPECT_EQ(mover.bucketRow, c.row);
    std::vector<GameWindowBase*> target = ListFrom(owner.buckets.BucketHead(c.column, c.row));
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(target.front(), &mover);
    // If the bucket does not change, the neighbour's list holds both objects; otherwise the mover
    // must be gone from it.
    const bool stayed = c.column == neighbour.bucketColumn && c.row == neighbour.bucketRow;
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(neighbour.bucketColumn, neighbour.bucketRow)).size(),
              stayed ? 2u : 1u);
    ExpectConsistentLinks(owner.buckets.BucketHead(c.column, c.row));
    ExpectConsistentLinks(owner.buckets.BucketHead(neighbour.bucketColumn, neighbour.bucketRow));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BucketMoves,
    testing::Values(MoveCase{"SameBucket", 300, 300, 511, 260, 31, 16, 1, 1},
                    MoveCase{"AcrossColumn", 500, 300, 512, 300, 32, 18, 2, 1},
                    MoveCase{"AcrossRowUpwards", 300, 256, 300, 255, 18, 15, 1, 0},
                    MoveCase{"Diagonal", 255, 255, 256, 256, 16, 16, 1, 1},
                    // Negative pixels shift arithmetically into the cell but wrap the bucket.
                    MoveCase{"NegativeWraps", 10, 10, -1, -16, -1, -1, 127, 127},
                    MoveCase{"FarEdgeWraps", 100, 100, 32768 + 300, 100, 2066, 6, 1, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectModel, MoveWithoutOwnerTouchesOnlyTheCell) {
    GameWindowBase object;
    // 1000 >> 4 is 62 and 2000 >> 4 is 125; with an owner the object would go to bucket (3, 7).
    object.UpdateObjectOnGrid(1000, 2000);
    EXPECT_EQ(object.cellX, 62);
    EXPECT_EQ(object.cellY, 125);
    EXPECT_EQ(object.bucketColumn, 0); // keeps the old bucket until an owner links it
    EXPECT_EQ(object.bucketRow, 0);
    EXPECT_EQ(object.nextLinked, nullptr);
}

TEST_F(ObjectModel, AlwaysDrawnObjectStaysOnItsListWhenItMoves) {
    FakeOwner owner;
    GameWindowBase a, b, c;
    for (GameWindowBase* object : {&a, &b, &c}) {
        object->owner = &owner;
        owner.buckets.Register(object, true);
    }
    GameWindowBase inBucket;
    inBucket.owner = &owner;
    // This object is never registered; the move alone links it into bucket (2, 2), as 600 >> 8 is
    // 2.
    inBucket.UpdateObjectOnGrid(600, 600);

    c.UpdateObjectOnGrid(700, 600); // c is the head of the always-drawn list
    EXPECT_EQ(ListFrom(owner.buckets.AlwaysDrawnHead()), (std::vector<GameWindowBase*>{&c, &b, &a}));
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(2, 2)), (std::vector<GameWindowBase*>{&inBucket}));
    // The column follows the move although the object is in no bucket, so these fields do not tell
    // which list an object is on.
    EXPECT_EQ(c.bucketColumn, 2);
}

TEST_F(ObjectModel, UnlinkMovesHeadsOnAndJoinsNeighbours) {
    FakeOwner owner;
    GameWindowBase a, b, c, drawn;
    for (GameWindowBase* object : {&a, &b, &c}) {
        object->owner = &owner;
        // Pixel 40 lies in bucket (0, 0), the coordinates that drawn has from the start, so Unlink
        // must tell the two lists apart.
        object->UpdateObjectOnGrid(40, 40);
        owner.buckets.Register(object, false);
    }
    drawn.owner = &owner;
    owner.buckets.Register(&drawn, true);

    owner.buckets.Unlink(&b); // middle
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(0, 0)), (std::vector<GameWindowBase*>{&c, &a}));
    ExpectConsistentLinks(owner.buckets.BucketHead(0, 0));
    owner.buckets.Unlink(&c); // head
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(0, 0)), (std::vector<GameWindowBase*>{&a}));
    owner.buckets.Unlink(&drawn);
    EXPECT_EQ(owner.buckets.AlwaysDrawnHead(), nullptr);
    // drawn now has no neighbours and the coordinates (0, 0), much like a sole object of that
    // bucket, yet the list there must survive. Repeated unlinking is normal: destruction at the
    // end of the test unlinks b, c and drawn once more.
    owner.buckets.Unlink(&drawn); // twice: nothing left to do
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(0, 0)), (std::vector<GameWindowBase*>{&a}));
}

TEST_F(ObjectModel, RegisteringTwiceMovesTheObjectInsteadOfCorruptingAList) {
    FakeOwner owner;
    GameWindowBase a, b;
    for (GameWindowBase* object : {&a, &b}) {
        object->owner = &owner;
        // Set directly, without a move, so Register has to work out the bucket from the cell: 40
        // >> 4 is 2.
        object->cellX = 40; // bucket column 2
        owner.buckets.Register(object, false);
    }
    // b heads its bucket here. An object has one pair of links, so Register must take it out of
    // the old list before linking it into the new one.
    owner.buckets.Register(&b, true);
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(2, 0)), (std::vector<GameWindowBase*>{&a}));
    EXPECT_EQ(ListFrom(owner.buckets.AlwaysDrawnHead()), (std::vector<GameWindowBase*>{&b}));
    owner.buckets.Register(&b, false);
    EXPECT_EQ(owner.buckets.AlwaysDrawnHead(), nullptr);
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(2, 0)), (std::vector<GameWindowBase*>{&b, &a}));
}

TEST_F(ObjectModel, DestroyedObjectLeavesItsOwnersBucket) {
    FakeOwner owner;
    GameWindowBase stays;
    stays.owner = &owner;
    owner.buckets.Register(&stays, false);
    {
        GameWindowBase leaves;
        leaves.owner = &owner;
        owner.buckets.Register(&leaves, false);
    }
    EXPECT_EQ(ListFrom(owner.buckets.BucketHead(0, 0)), (std::vector<GameWindowBase*>{&stays}));
    EXPECT_EQ(stays.prevLinked, nullptr);
}

TEST(SceneObjectTable, ReusesTheLowestHoleAndRefusesTheEntryAfterTheLast) {
    SceneObjectTable table;
    std::vector<std::unique_ptr<GameWindowBase>> objects;
    for (int i = 0; i < SceneObjectTable::kCapacity; ++i) {
        objects.push_back(std::make_unique<GameWindowBase>());
        ASSERT_EQ(table.Store(objects.back().get()), i);
    }
    testing::internal::CaptureStderr();
    GameWindowBase refused;
    EXPECT_EQ(table.Store(&refused), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("scene: "), std::string::npos);
    EXPECT_EQ(table.Count(), SceneObjectTable::kCapacity);

    // Entry 300 is freed before entry 7, yet 7 is filled first: the lowest hole wins, not the one
    // that opened first.
    table.Forget(objects[300].get());
    table.Forget(objects[7].get());
    EXPECT_EQ(table.At(7), nullptr);
    EXPECT_EQ(table.Store(&refused), 7);
    EXPECT_EQ(table.Store(objects[7].get()), 300);
    EXPECT_EQ(table.At(SceneObjectTable::kCapacity), nullptr);
    EXPECT_EQ(table.At(-1), nullptr);
}

TEST(SceneObjectTable, ForgetsEveryEntryOfAnObject) {
    SceneObjectTable table;
    GameWindowBase a, b;
    table.Store(&a);
    table.Store(&b);
    // Storing an object again gives it a second entry instead of returning the first one.
    table.Store(&a);
    table.Forget(&a);
    EXPECT_EQ(table.At(0), nullptr);
    // Emptying entry 0 does not shift the others, so an index handed out earlier stays valid.
    EXPECT_EQ(table.At(1), &b);
    EXPECT_EQ(table.At(2), nullptr);
    EXPECT_EQ(table.Count(), 3); // the count is one past the highest index ever used
    EXPECT_EQ(table.Store(&a), 0);
}

} // namespace
