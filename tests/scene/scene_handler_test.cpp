/*
 * Drives a scene handler through its message codes and checks what reaches the objects it stores,
 * the owner above it and its camera. The fixture attaches the scene to a recording owner, and
 * probes stored in the scene then belong to it. Deletions, dialogue and the start event are
 * queued, so a test has to send MsgTick before their effects show. The object list, the party
 * list, the random seed and the sound object are global, so tests set them up and clear what would
 * dangle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "core/pseudo_rng.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

namespace {

// Depending on the code, p1 and p2 hold plain numbers or pointers turned into numbers.
struct Message {
    int code;
    long long p1;
    long long p2;
};

// The conversion to void* keeps the address of the type passed in. Callers therefore cast a scene
// to GameWindowBase* first, so that the number equals the base pointer the scene sends about
// itself.
long long P(const void* pointer) {
    return reinterpret_cast<long long>(pointer);
}

// An object that records what it receives, counts its own destruction and can be told to act from inside
// its tick, as real objects do.
class Probe : public GameWindowBase {
public:
    explicit Probe(int* deaths = nullptr) : deaths(deaths) {}
    ~Probe() override {
        if (deaths != nullptr) {
            ++*deaths;
        }
    }
    // Records before acting, so a hook already sees the current message in received. The owner
    // from MsgAttach is kept because a detach hook sends MsgUnregister through it.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        if (code == MsgAttach) {
            owner = reinterpret_cast<GameWindowBase*>(p1);
        }
        // Calling an empty std::function throws, so each hook is tested first; a probe without
        // hooks only records.
        if (code == MsgTick && onTick) {
            onTick(*this);
        }
        if (code == MsgDraw && onDraw) {
            onDraw(*this);
        }
        if (code == MsgDetach && onDetach) {
            onDetach(*this);
        }
    }
    int Count(int code) const {
        int n = 0;
        for (const Message& m : received) {
            n += m.code == code;
        }
        return n;
    }
    std::vector<Message> received;
    std::function<void(Probe&)> onTick;
    std::function<void(Probe&)> onDraw;
    std::function<void(Probe&)> onDetach;
    int* deaths;
};

// The scene's owner (the session): records the messages passed up to it.
class OwnerProbe : public GameWindowBase {
public:
    // Does nothing but record, so a scene that asks to be deleted stays alive and can still be
    // examined.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
    }
    std::vector<Message> received;
};

class RecordingCamera : public SceneClassCameraBase {
public:
    // Does not call the base class, so x and y stay where the test put them whatever the scene
    // sends.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
    }
    std::vector<Message> received;
};

class SceneHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        ResetObjectList();
        scene.primarySwitchSingleParam(MsgAttach, P(&session), 0);
    }
    // The party list is global: a record left in it would give the next test's scene a party
    // member. Binding by reference is what lets the null reach the list itself and not a copy of
    // the entry.
    void TearDown() override {
        for (CharacterRecord*& record : TeamCharacterList) {
            delete record;
            record = nullptr;
        }
    }
    // Stores a probe placed at a pixel and linked into its bucket.
    Probe* Placed(int x, int y, int* deaths = nullptr) {
        auto* probe = new Probe(deaths);
        // Storing comes first because it gives the probe its owner. The position is set before
        // registration, so the probe is linked into the bucket of that pixel and not of an earlier
        // position.
        scene.StoreAndInitializeObject(probe);
        probe->UpdateObjectOnGrid(x, y);
        scene.primarySwitchSingleParam(MsgRegisterDrawable, P(probe), 0);
        return probe;
    }

    // Declared before scene and so destroyed after it: the scene's owner still exists while the
    // scene is being taken down.
    OwnerProbe session;
    SceneHandler scene{"village"};
};

// Slots as they change: a, b take 0, 1; deleting a frees 0; c takes 0; d, stored by message, gets
// 2, which makes three objects.
TEST_F(SceneHandlerTest, StoringFillsTheLowestHoleAndAttachesWithTheState) {
    scene.state = 7;
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    auto* c = new Probe(&deaths);
    EXPECT_EQ(scene.StoreAndInitializeObject(a), 0);
    EXPECT_EQ(scene.StoreAndInitializeObject(b), 1);
    ASSERT_FALSE(a->received.empty());
    EXPECT_EQ(a->received[0].code, MsgAttach);
    EXPECT_EQ(a->received[0].p1, P(static_cast<GameWindowBase*>(&scene)));
    // The scene's state travels as p2 of the attach message, so it has to be set before the object
    // is stored.
    EXPECT_EQ(a->received[0].p2, 7);

    scene.primarySwitchSingleParam(MsgDeleteObject, P(a), 0);
    // The deletion is only queued until this tick; storing c earlier would put it in slot 2.
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene.StoreAndInitializeObject(c), 0); // the hole, not the end
    auto* d = new Probe(&deaths);
    scene.primarySwitchSingleParam(MsgStoreObject, P(d), 0);
    EXPECT_EQ(scene.Objects().At(2), d);
    EXPECT_EQ(scene.Objects().Count(), 3);
}

TEST_F(SceneHandlerTest, FullTableRefusesTheObjectWithoutAttachingIt) {
    for (int i = 0; i < SceneObjectTable::kCapacity; ++i) {
        ASSERT_EQ(scene.StoreAndInitializeObject(new Probe), i);
    }
    // Lives on the stack because a refused object stays with the caller; the scene must not keep
    // or delete it.
    Probe extra;
    // One capture spans both ways of storing, the direct call and the message, and the check only
    // looks for the prefix somewhere in the output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene.StoreAndInitializeObject(&extra), -1);
    scene.primarySwitchSingleParam(MsgStoreObject, P(&extra), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("scene: "), std::string::npos);
    EXPECT_TRUE(extra.received.empty());
    EXPECT_EQ(extra.owner, nullptr);
}

TEST_F(SceneHandlerTest, DeletionWaitsForTheNextTickAndHappensOnce) {
    int deaths = 0;
    // Pixel (40, 40) lies in bucket (0, 0), whose head must be empty again once the probe is
    // deleted.
    Probe* victim = Placed(40, 40, &deaths);
    GameWindowBase stranger;
    // Read instead of assumed to be zero, because a new scene already has its start event queued.
    const int queued = scene.QueuedCount();
    scene.primarySwitchSingleParam(MsgDeleteObject, P(&stranger), 0);
    EXPECT_EQ(scene.QueuedCount(), queued); // not in the table: nothing pushed
    scene.primarySwitchSingleParam(MsgDeleteObject, P(victim), 0);
    // Asking twice before the tick must still destroy the object once; a second delete would touch
    // freed memory.
    scene.primarySwitchSingleParam(MsgDeleteObject, P(victim), 0);
    EXPECT_EQ(deaths, 0);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene.Objects().At(0), nullptr);
    EXPECT_EQ(scene.DrawingBuckets()->BucketHead(0, 0), nullptr);
}

TEST_F(SceneHandlerTest, ObjectAskingForItsOwnDeletionDuringItsTickDiesNextTick) {
    int deaths = 0;
    Probe* self = Placed(0, 0, &deaths);
    // The tick handles queued events before it ticks the objects. A request made from inside an
    // object's tick therefore waits for the next one, and the object is not destroyed while its
    // own method is running.
    self->onTick = [this](Probe& p) { scene.primarySwitchSingleParam(MsgDeleteObject, P(&p), 0); };
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 0);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 1);
}

// The last events queued are handled first. From the top the values are 32000 with slot 1, then 0,
// then 32000 with slot 0. The first tick deletes slot 1 and stops at the 0, leaving two values;
// the second tick deletes slot 0.
TEST_F(SceneHandlerTest, CodeZeroEndsTheTicksProcessingAndLeavesTheRestForLater) {
    int deaths = 0;
    Placed(0, 0, &deaths);
    Placed(0, 0, &deaths);
    scene.primarySwitchSingleParam(MsgTick, 0, 0); // the start event
    // Code 32000 takes a slot number, not a pointer, as its second value. The start event has to
    // be consumed before this, or it would add to the count checked below.
    scene.QueueTwoEvents(32000, 0);
    scene.QueueEvent(0);
    scene.QueueTwoEvents(32000, 1);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene.Objects().At(1), nullptr);
    EXPECT_NE(scene.Objects().At(0), nullptr);
    EXPECT_EQ(scene.QueuedCount(), 2);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(scene.QueuedCount(), 0);
}

TEST_F(SceneHandlerTest, DialogueEventGoesToTheOwnerWithItsTwoValues) {
    // The start event is still queued as well, yet the dialogue request must be the last message
    // the owner gets. The -3 checks that the sign survives the way through the queue.
    scene.QueueThreeEvents(32002, 55, -3);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    ASSERT_FALSE(session.received.empty());
    EXPECT_EQ(session.received.back().code, MsgStartDialogue);
    EXPECT_EQ(session.received.back().p1, 55);
    EXPECT_EQ(session.received.back().p2, -3);
}

// The spawner is in slot 0 and the child lands in slot 1, which the walk has not reached yet, so
// the child gets its tick in the same pass. In a lower free slot it would have been passed
// already.
TEST_F(SceneHandlerTest, ObjectsStoredDuringATickAboveTheCursorAreTickedInTheSamePass) {
    Probe* spawner = Placed(0, 0);
    Probe* child = nullptr;
    spawner->onTick = [&](Probe&) {
        // Keeps the hook to a single child however often the spawner is ticked.
        if (child == nullptr) {
            child = new Probe;
            scene.primarySwitchSingleParam(MsgStoreObject, P(child), 0);
        }
    };
    scene.primarySwitchSingleParam(MsgTick, 1, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Count(MsgTick), 1);
    EXPECT_EQ(child->received.back().p1, 1); // the paused flag is passed on
}

// The walker has no detach hook, so it only records MsgDetach and stays in the road's table. That
// separates the start event's message from the unloading, which needs the scene to be really
// empty.
TEST_F(SceneHandlerTest, StartEventMovesThePartyInWhenTheStateIsTwo) {
    SceneHandler previous("road");
    previous.primarySwitchSingleParam(MsgAttach, P(&session), 0);
    auto* walker = new Probe;
    previous.StoreAndInitializeObject(walker);
    TeamCharacterList[0] = new CharacterRecord{};
    TeamCharacterList[0]->object = walker;

    SceneHandler arrival("inn");
    arrival.primarySwitchSingleParam(MsgAttach, P(&session), 0);
    // The start event looks at the state when the first tick handles it, so the state has to be 2
    // by then.
    arrival.state = 2;
    arrival.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(walker->Count(MsgDetach), 1);
    // The road still holds its member, so it does not ask to be unloaded.
    for (const Message& m : session.received) {
        EXPECT_NE(m.code, MsgDeleteObject);
    }
    arrival.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(walker->Count(MsgDetach), 1); // only on the first tick
}

// Characters leave their scene on MsgDetach as the character code does: unregistered, without owner.
TEST_F(SceneHandlerTest, PartyMovingInEmptiesTheSceneItLeftAndThatSceneAsksToBeUnloaded) {
    // The order matters: the unregister message goes through owner, so owner may be cleared only
    // afterwards. Once both are done no scene holds the probe, and the test has to delete it.
    const auto leave = [](Probe& p) {
        p.owner->primarySwitchSingleParam(MsgUnregister, P(&p), 0);
        p.owner = nullptr;
    };
    SceneHandler road("road");
    road.primarySwitchSingleParam(MsgAttach, P(&session), 0);
    SceneHandler arrival("inn");
    arrival.primarySwitchSingleParam(MsgAttach, P(&session), 0);
    arrival.state = 2;
    auto* walker = new Probe;
    road.StoreAndInitializeObject(walker);
    // This member already lives in the inn. Its detach empties the inn too, so the test would
    // notice if the inn asked for its own unloading along with the road.
    auto* resident = new Probe;
    arrival.StoreAndInitializeObject(resident);
    for (Probe* member : {walker, resident}) {
        member->onDetach = leave;
    }
    TeamCharacterList[0] = new CharacterRecord{};
    TeamCharacterList[0]->object = walker;
    TeamCharacterList[1] = new CharacterRecord{};
    TeamCharacterList[1]->object = resident;

    arrival.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(walker->Count(MsgDetach), 1);
    EXPECT_EQ(resident->Count(MsgDetach), 1);
    EXPECT_EQ(road.Objects().At(0), nullptr);
    // Gathers the scene from each deletion request, so the comparison below fails on a missing,
    // repeated or wrong request.
    std::vector<long long> unloaded;
    for (const Message& m : session.received) {
        if (m.code == MsgDeleteObject) {
            unloaded.push_back(m.p1);
        }
    }
    // Only the road asks: the inn is the scene the party enters.
    EXPECT_EQ(unloaded, std::vector<long long>{P(static_cast<GameWindowBase*>(&road))});
    delete walker; // owned by no scene now
    delete resident;
}

// First half: the member is selected but not stored, so it does not keep the scene loaded, and the
// selection is cleared. Second half: a stored object that a party record points to does keep it
// loaded.
TEST_F(SceneHandlerTest, EmptySceneAsksItsOwnerToUnloadIt) {
    GameWindowBase member;
    scene.AddToSelection(&member);
    scene.primarySwitchSingleParam(MsgUnloadIfEmpty, 0, 0);
    EXPECT_EQ(scene.SelectionList()[0], nullptr);
    ASSERT_FALSE(session.received.empty());
    EXPECT_EQ(session.received.back().code, MsgDeleteObject);
    EXPECT_EQ(session.received.back().p1, P(static_cast<GameWindowBase*>(&scene)));

    // Without this the request from the first half would still be there and fail the last check.
    session.received.clear();
    auto* resident = new Probe;
    scene.StoreAndInitializeObject(resident);
    TeamCharacterList[0] = new CharacterRecord{};
    TeamCharacterList[0]->object = resident;
    scene.primarySwitchSingleParam(MsgUnloadIfEmpty, 0, 0);
    EXPECT_TRUE(session.received.empty());
}

// Positions are in pixels. With the camera at 0 the cases fit a walk that starts at 0 and not at
// -128: it visits 0, 256, 512 and 768, so an object at 900 in bucket 3 is drawn, while one at 1024
// in bucket 4 is not.
struct DrawCase {
    int cameraX, cameraY;
    int objectX, objectY;
    bool drawn;
};

// GoogleTest prints the parameter of a failing case with this operator; without it the output
// would be raw bytes.
std::ostream& operator<<(std::ostream& out, const DrawCase& c) {
    return out << "camera (" << c.cameraX << ", " << c.cameraY << "), object (" << c.objectX << ", "
               << c.objectY << ")";
}

class BucketDrawing : public SceneHandlerTest, public testing::WithParamInterface<DrawCase> {};

// Buckets are 256 pixels wide. For camera x 1000 the walk visits 872, 1128, 1384 and 1640, which
// are buckets 3 to 6; the next step, 1896, is past 1879. An object at 1700 is in bucket 6 and
// drawn, one at 1800 is in bucket 7 and not.
TEST_P(BucketDrawing, OnlyBucketsNearTheCameraAreDrawn) {
    const DrawCase c = GetParam();
    RecordingCamera camera;
    camera.x = c.cameraX;
    camera.y = c.cameraY;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    Probe* object = Placed(c.objectX, c.objectY);
    scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_EQ(object->Count(MsgDraw), c.drawn ? 1 : 0);
}

// The view is widened by 128 pixels left and up, and the walk runs while x <= cx + 879 and y <= cy + 864
// from bucket-unaligned starts.
INSTANTIATE_TEST_SUITE_P(Scene, BucketDrawing,
                         testing::Values(DrawCase{1000, 1000, 1100, 1100, true},
                                         DrawCase{1000, 1000, 700, 1000, false}, // bucket 2, left of 872
                                         DrawCase{1000, 1000, 800, 800, true},   // bucket 3 holds 872
                                         DrawCase{1000, 1000, 1700, 1000, true}, // the walk ends at 1640
                                         DrawCase{1000, 1000, 1800, 1000, false},
                                         DrawCase{1000, 1000, 1000, 1700, true},
                                         DrawCase{1000, 1000, 1000, 1800, false}, DrawCase{0, 0, 0, 0, true},
                                         DrawCase{0, 0, 900, 700, true}, DrawCase{0, 0, 1024, 0, false},
                                         DrawCase{0, 0, 0, 1024, false}));

TEST_F(SceneHandlerTest, NothingIsDrawnWithoutACamera) {
    Probe* object = Placed(0, 0);
    auto* always = new Probe;
    scene.StoreAndInitializeObject(always);
    // With p2 = 1 the object is drawn wherever the camera is, while 0, as Placed sends, links it
    // into a bucket. Without a camera neither kind is drawn.
    scene.primarySwitchSingleParam(MsgRegisterDrawable, P(always), 1);
    scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_EQ(object->Count(MsgDraw) + always->Count(MsgDraw), 0);

    RecordingCamera camera;
    // Far from bucket (0, 0), so only the object registered without a bucket can still be drawn.
    camera.x = 20000;
    camera.y = 20000;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_EQ(always->Count(MsgDraw), 1); // wherever the camera is
    EXPECT_EQ(object->Count(MsgDraw), 0);
}

TEST_F(SceneHandlerTest, ObjectMovedAcrossABucketBoundaryIsDrawnFromItsNewBucketInTheSameFrame) {
    RecordingCamera camera;
    camera.x = 0;
    camera.y = 0;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    Probe* walker = Placed(250, 100);
    // 250 / 256 is 0 and 260 / 256 is 1, so the move has to unlink the probe from one bucket and
    // link it into the other. A draw count of one below also rules out its being drawn from both.
    walker->UpdateObjectOnGrid(260, 100); // bucket 0 -> 1
    EXPECT_EQ(scene.DrawingBuckets()->BucketHead(1, 0), walker);
    EXPECT_EQ(scene.DrawingBuckets()->BucketHead(0, 0), nullptr);
    scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_EQ(walker->Count(MsgDraw), 1);
}

TEST_F(SceneHandlerTest, UnregisterForgetsTheObjectEverywhere) {
    RecordingCamera camera;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    GameWindowBase a, b, c;
    scene.AddToSelection(&a);
    scene.AddToSelection(&b);
    scene.AddToSelection(&c);
    auto* input = new Probe;
    scene.StoreAndInitializeObject(input);
    scene.primarySwitchSingleParam(MsgSetSceneRole, 1, P(input));
    // Taking out the middle member closes the gap: c moves from index 1 + 1 to 1, and the null
    // that ends the list moves to index 2.
    scene.primarySwitchSingleParam(MsgUnregister, P(&b), 0);
    GameWindowBase** list = scene.SelectionList();
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list[2], nullptr);
    delete input; // its destructor unregisters it
    EXPECT_EQ(scene.InputObject(), nullptr);
    EXPECT_EQ(scene.Objects().At(0), nullptr);
    scene.primarySwitchSingleParam(MsgInput, 1, 0); // no input object left: nothing to reach
}

TEST_F(SceneHandlerTest, SelectionHoldsAtMost31) {
    // Sized once and never grown, because the scene keeps pointers to the elements.
    std::vector<GameWindowBase> members(32);
    for (int i = 0; i < 31; ++i) {
        EXPECT_TRUE(scene.AddToSelection(&members[static_cast<size_t>(i)]));
    }
    EXPECT_FALSE(scene.AddToSelection(&members[31]));
    // Membership is checked before the limit, so adding a member again succeeds even when the list
    // is full.
    EXPECT_TRUE(scene.AddToSelection(&members[3])); // already in it
    // The list has 32 entries and the last one stays null, so readers can walk it until they meet
    // a null.
    EXPECT_EQ(scene.SelectionList()[31], nullptr);
    Probe candidate;
    // The scene adds nothing itself here: it passes MsgSelect on with its own pointer as p1, and
    // the candidate decides whether to join. This happens even while the list is full.
    scene.primarySwitchSingleParam(MsgSelect, P(&candidate), 0);
    ASSERT_EQ(candidate.received.size(), 1u);
    EXPECT_EQ(candidate.received[0].code, MsgSelect);
    EXPECT_EQ(candidate.received[0].p1, P(static_cast<GameWindowBase*>(&scene)));
}

TEST_F(SceneHandlerTest, FocusSendsTheMusicAndThenTheSceneToTheOwner) {
    // Role 0 takes the music number from p2 and keeps the low 32 bits: 0x100000007 becomes 7.
    scene.primarySwitchSingleParam(MsgSetSceneRole, 0, 0x100000007LL);
    scene.primarySwitchSingleParam(MsgFocus, 0, 0);
    ASSERT_EQ(session.received.size(), 2u);
    EXPECT_EQ(session.received[0].code, MsgSetMusic);
    EXPECT_EQ(session.received[0].p1, 7);
    EXPECT_EQ(session.received[1].code, MsgFocus);
    EXPECT_EQ(session.received[1].p1, P(static_cast<GameWindowBase*>(&scene)));
    // The owner gets the address of the scene's own list, not of a copy.
    EXPECT_EQ(session.received[1].p2, P(scene.SelectionList()));

    auto* mine = new Probe;
    scene.StoreAndInitializeObject(mine);
    Probe elsewhere;
    // With an object in p1, focus becomes MsgCenterOnMe for that object, but only if it is in this
    // scene's table; the second probe is not stored and hears nothing.
    scene.primarySwitchSingleParam(MsgFocus, P(mine), 0);
    scene.primarySwitchSingleParam(MsgFocus, P(&elsewhere), 0);
    EXPECT_EQ(mine->Count(MsgCenterOnMe), 1);
    EXPECT_EQ(elsewhere.Count(MsgCenterOnMe), 0);
}

TEST_F(SceneHandlerTest, PassedMessagesReachTheOwnerUnchangedAndCameraCentreIsCut) {
    for (int code : {MsgOpenScene, MsgSetCursor, MsgStartDialogue, MsgResetInput, MsgRefreshWindow,
                     MsgFillSlot, MsgGameOver}) {
        // Cleared for each code, so the size check proves that one message in gives exactly one
        // message out.
        session.received.clear();
        scene.primarySwitchSingleParam(code, 11, 22);
        ASSERT_EQ(session.received.size(), 1u) << code;
        EXPECT_EQ(session.received[0].code, code);
        EXPECT_EQ(session.received[0].p1, 11);
        EXPECT_EQ(session.received[0].p2, 22);
    }
    RecordingCamera camera;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    // p1 is cut to its low 32 bits, so 0x100000010 arrives as 16, while -5 fits and arrives
    // unchanged.
    scene.primarySwitchSingleParam(MsgCameraCenter, 0x100000010LL, -5);
    ASSERT_EQ(camera.received.size(), 1u);
    EXPECT_EQ(camera.received[0].p1, 16);
    EXPECT_EQ(camera.received[0].p2, -5);
}

// A sound-effect object that records what it is asked to play instead of reaching a device.
class SoundRecorder : public SfxObject {
public:
    SoundRecorder() : SfxObject(NoDevice()) {}
    void RunPlay(IDirectSoundBuffer* buffer, int volume, int pan) override {
        played.push_back({buffer, volume, pan});
    }
    struct Play {
        IDirectSoundBuffer* buffer;
        int volume;
        int pan;
    };
    std::vector<Play> played;

private:
    // Static because it runs to build the base class argument, before this object exists. The
    // first callback returns a failing HRESULT and the other two do nothing, so no real device is
    // opened.
    static SoundDeviceAccess NoDevice() {
        return {[](const GUID*, IDirectSound**, IUnknown*) -> HRESULT {
                    return static_cast<HRESULT>(0x80004005);
                },
                [](DWORD) {}, [](HWND, const char*, const char*, UINT) { return 0; }};
    }
};

// A real pan cannot be -1: |dx| is at most 494, and 494 * 100 / 495 is 99, so pans run from 29 to
// 227.
struct SoundCase {
    int cellX, cellY;
    int expectedPan; // -1: not played
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c) {
    return out << "cell (" << c.cellX << ", " << c.cellY << ")";
}

class PositionalSound : public SceneHandlerTest, public testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override {
        SceneHandlerTest::SetUp();
        PtrSfxObject = &recorder;
    }
    // The recorder is a member of the fixture, so the global is cleared while the recorder still
    // exists. The base part goes last, in reverse of SetUp.
    void TearDown() override {
        PtrSfxObject = nullptr;
        SceneHandlerTest::TearDown();
    }
    SoundRecorder recorder;
};

TEST_P(PositionalSound, PanFollowsThePositionAndFarSoundsAreDropped) {
    const SoundCase c = GetParam();
    RecordingCamera camera;
    camera.x = 1000;
    camera.y = 1000;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, P(&camera));
    GameWindowBase source;
    // The position is in cells of 16 pixels. Vertically, cell 48 gives 768 - 1000 = -232 and
    // plays, 47 gives -248 and does not; 107 gives 712 and plays, 108 gives 728 and does not. The
    // row leaves the pan at 128.
    source.cellX = c.cellX;
    source.cellY = c.cellY;
    scene.primarySwitchSingleParam(MsgPlaySound, 5, P(&source));
    if (c.expectedPan < 0) {
        EXPECT_TRUE(recorder.played.empty());
        return;
    }
    ASSERT_EQ(recorder.played.size(), 1u);
    EXPECT_EQ(recorder.played[0].buffer, ListOfSfxBuffers[5]);
    EXPECT_EQ(recorder.played[0].volume, 255);
    EXPECT_EQ(recorder.played[0].pan, c.expectedPan);
}

// dx = cellX * 16 - 1000 - 247; |dx| <= 494 plays with pan dx * 100 / 495 + 128 (truncating).
INSTANTIATE_TEST_SUITE_P(Scene, PositionalSound,
                         testing::Values(SoundCase{78, 77, 128},  // dx 1
                                         SoundCase{108, 77, 225}, // dx 481
                                         SoundCase{109, 77, -1},  // dx 497
                                         SoundCase{47, 77, -1},   // dx -495
                                         SoundCase{48, 77, 32},   // dx -479: -96.7 truncates to -96
                                         SoundCase{78, 47, -1}, SoundCase{78, 48, 128},
                                         SoundCase{78, 108, -1}, SoundCase{78, 107, 128}));

TEST_F(SceneHandlerTest, SoundsWithoutPositionArePannedNearTheCentreAndBadNumbersAreIgnored) {
    SoundRecorder recorder;
    PtrSfxObject = &recorder;
    SetRngSeed(1);
    scene.primarySwitchSingleParam(MsgPlaySound, 0, 0);
    scene.primarySwitchSingleParam(MsgPlaySound, kSfxSlots, 0);
    GameWindowBase source;
    scene.primarySwitchSingleParam(MsgPlaySound, 3, P(&source)); // positional, but no camera
    EXPECT_TRUE(recorder.played.empty());
    // The expected pan is drawn from the same seed, which is then set again because working it out
    // used up the draw. A non-negative draw gives 108 to 147, around the centre value 128.
    SetRngSeed(1);
    const int expected = PseudoRng() % 40 + 108;
    SetRngSeed(1);
    scene.primarySwitchSingleParam(MsgPlaySound, 3, 0);
    // Cleared before the ASSERT, which returns at once on failure and would leave the global
    // pointing at a destroyed local.
    PtrSfxObject = nullptr;
    ASSERT_EQ(recorder.played.size(), 1u);
    EXPECT_EQ(recorder.played[0].pan, expected);
}

// After seed 9 the number following the sound must be the second of the sequence, so the sound
// used exactly one draw. Otherwise later random results would depend on whether a sound device is
// present.
TEST_F(SceneHandlerTest, UnpositionedSoundDrawsItsPanEvenWithoutASoundDevice) {
    PtrSfxObject = nullptr;
    SetRngSeed(9);
    scene.primarySwitchSingleParam(MsgPlaySound, 3, 0);
    const int afterSound = PseudoRng();
    SetRngSeed(9);
    PseudoRng(); // the draw of the pan
    EXPECT_EQ(afterSound, PseudoRng());
}

// A scene can itself be stored in another scene. Deleting the inner one has to destroy its two
// probes from its destructor and free its slot in the outer table.
TEST_F(SceneHandlerTest, DestroyingTheSceneDeletesItsObjectsAndLeavesItsOwner) {
    int deaths = 0;
    auto* inner = new SceneHandler("cellar");
    scene.StoreAndInitializeObject(inner);
    inner->StoreAndInitializeObject(new Probe(&deaths));
    inner->StoreAndInitializeObject(new Probe(&deaths));
    scene.primarySwitchSingleParam(MsgDeleteObject, P(static_cast<GameWindowBase*>(inner)), 0);
    scene.primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(scene.Objects().At(0), nullptr);
}

} // namespace
