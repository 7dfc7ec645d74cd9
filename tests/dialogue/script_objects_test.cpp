/*
 * Runs scripts of a single object command twice: with a talker, where one object of the right type
 * must appear in the scene, and without one, where the command may only consume its arguments.
 * Each case pairs its script with a predicate that judges the created object. Is builds that
 * predicate where the type is enough, and lambdas look at the object's data where it is not.
 */
#include "characters/scene_class_user.h"
#include "scene/scene_class_animated_background.h"
#include "scene/scene_class_boss.h"
#include "scene/scene_class_box.h"
#include "scene/scene_class_button.h"
#include "scene/scene_class_cloud.h"
#include "scene/scene_class_door.h"
#include "scene/scene_class_gate.h"
#include "scene/scene_class_move_tile.h"
#include "scene/scene_class_noise.h"
#include "scene/scene_class_switch.h"

#include "dialogue_fixture.h"

#include <cstring>
#include <functional>

namespace {

// What a script's object command must create in the talker's scene.
struct ObjectCase {
    const char* script;
    std::function<bool(GameWindowBase*)> isExpected;
};

// A pointer dynamic_cast yields null for another type, so the predicate fails there; a class
// derived from T would pass too.
template <typename T>
std::function<bool(GameWindowBase*)> Is() {
    return [](GameWindowBase* object) { return dynamic_cast<T*>(object) != nullptr; };
}

TEST_F(DialogueTest, ObjectCommandsCreateTheirObjectsInTheTalkersScene) {
    const ObjectCase cases[] = {
        {"#1 door door.act 4 5 2 43", Is<SceneClassDoor>()},
        {"#1 button plate.act 4 5 0 42", Is<SceneClassButton>()},
        {"#1 movetile planks.act 4 5 6 5 41 0 0", Is<SceneClassMoveTile>()},
        {"#1 gate 1 2 3 4 dungeon 10 38",
         [](GameWindowBase* o) {
             auto* gate = dynamic_cast<SceneClassGate*>(o);
             return gate != nullptr && std::strcmp(gate->DestinationName(), "dungeon") == 0;
         }},
        {"#1 anibg smoke.act rise 4 5 1", Is<SceneClassAnimatedBackground>()},
        {"#1 cloud cloud.act drift 1 2 10 9 900", Is<SceneClassCloud>()},
        {"#1 box0 chest.act 4 5 0 40", Is<SceneClassBox>()},
        {"#1 box chest.act 4 5 0", Is<SceneClassBox>()},
        {"#1 noise 57", Is<SceneClassNoise>()},
        {"#1 switch lever.act 4 5 0 41 0", Is<SceneClassSwitch>()},
        {"#1 boss guardian.act 6 6 70 71", Is<SceneClassBoss>()},
        {"#1 user goblin.act 6 7 30E05", Is<SceneClassUser>()},
        {"#1 talker farmer.act 6 7 50820 12",
         [](GameWindowBase* o) {
             auto* user = dynamic_cast<SceneClassUser*>(o);
             // talker and user0 create the same class and differ in what the last argument sets,
             // here the talk script 12; the other field has to stay 0.
             return user != nullptr && user->talkScript == 12 && user->deathTrigger == 0;
         }},
        {"#1 user0 slime.act 6 7 30E05 7",
         [](GameWindowBase* o) {
             auto* user = dynamic_cast<SceneClassUser*>(o);
             return user != nullptr && user->talkScript == 0 && user->deathTrigger == 7;
         }},
    };
    testing::internal::CaptureStderr();
    for (const ObjectCase& c : cases) {
        Script(c.script);
        RecordingObject* talker = AddTalker(-1);
        // Counted after AddTalker, so the talker cannot be taken for the new object. The count is
        // also the index at which the new object has to stand.
        const int before = scene->Objects().Count();
        RunToEnd(Start(1, talker));
        // ASSERT, because At(before) must not be reached when nothing was created.
        ASSERT_EQ(scene->Objects().Count(), before + 1) << c.script;
        EXPECT_TRUE(c.isExpected(scene->Objects().At(before))) << c.script;
    }
    // Without a talker the same commands only read their arguments.
    const int before = scene->Objects().Count();
    for (const ObjectCase& c : cases) {
        Script(std::string(c.script) + " check 95 1");
        // Cleared in each round, as the 1 from the round before would hide a failure. A command
        // that took one argument too many would swallow the word check, and the flag would stay 0.
        SetGameFlag(95, 0);
        RunToEnd(Start(1, nullptr));
        EXPECT_EQ(GameFlagValue(95), 1) << c.script;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene->Objects().Count(), before);
}

} // namespace
