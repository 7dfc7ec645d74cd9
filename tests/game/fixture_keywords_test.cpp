// The scene file lines that create fixtures and scenery: each builds its object with its arguments in
// the file's order, and a short line does not take the next section's name as an argument.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/scene_instance.h"
#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/scene_class_animated_background.h"
#include "scene/scene_class_boss.h"
#include "scene/scene_class_box.h"
#include "scene/scene_class_button.h"
#include "scene/scene_class_cloud.h"
#include "scene/scene_class_door.h"
#include "scene/scene_class_gate.h"
#include "scene/scene_class_move_tile.h"
#include "scene/scene_class_noise.h"
#include "scene/scene_class_rect.h"
#include "scene/scene_class_switch.h"
#include "scene_text_fixture.h"
#include "world_fixture.h"

namespace {

// Loads "#s" with the one line and returns the scene's first object (null when there is none).
class KeywordTest : public WorldTest {
protected:
    // Puts the line in section #s, follows it with a section #t as a tripwire, and ticks a loader
    // for #s until the object exists. The returned pointer is borrowed from the scene.
    GameWindowBase* Load(const std::string& line) {
        // Assigning alone would build the new fixture first and destroy the old one second, and
        // that destructor would then remove the new text.
        text.reset(); // its destructor removes the text source
        text = std::make_unique<SceneTextFixture>("s\r\n#s\r\n" + line + "\r\n#t\r\nmusic 3\r\n");
        auto* loader = new SceneInstance("s");
        f.owner.StoreAndInitializeObject(loader);
        // Loading is spread over ticks, so the scene is read only after several of them have been
        // sent.
        for (int frame = 0; frame < 5; ++frame) {
            loader->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        SceneHandler* scene = loader->Scene();
        // A parser that ran past "#t" would reach "music 3" and set the track to 3; -1 shows that
        // it did not.
        EXPECT_EQ(scene->musicTrack, -1) << "the next section is never read";
        return scene->Objects().Count() > 0 ? scene->Objects().At(0) : nullptr;
    }
    // Held as a member so the text stays in place after Load returns, until the next Load or the
    // end of the test.
    std::unique_ptr<SceneTextFixture> text;
};

// Wraps a check for one class in the common signature, so that cases for different classes fit in
// one table. An object of another class, or null, fails the cast; the assertion then leaves the
// wrapper before the check can use it.
template <class T>
std::function<void(GameWindowBase*)> As(std::function<void(T&)> check) {
    return [check](GameWindowBase* object) {
        T* typed = dynamic_cast<T*>(object);
        ASSERT_NE(typed, nullptr);
        check(*typed);
    };
}

// A negative index means no action was found; the placeholder text then makes the comparison fail
// readably instead of indexing outside the list. The pointer belongs to the sprite.
const char* ActionName(const CoreActClass& sprite, int action) {
    return action >= 0 ? sprite.Actions()[action].name.c_str() : "(none)";
}

TEST_F(KeywordTest, EachLineBuildsItsObject) {
    struct Case {
        const char* line;
        std::function<void(GameWindowBase*)> check;
    };
    const Case cases[] = {
        {"door tdoor.act 10 11 1f 40", As<SceneClassDoor>([](SceneClassDoor& d) {
             EXPECT_EQ(d.cellX, 10);
             EXPECT_EQ(d.cellY, 11);
             // "1f" is 1 * 16 + 15 = 31, while the 40 after it is read as decimal.
             EXPECT_EQ(d.lockKind, 0x1F) << "the lock kind is hexadecimal";
             EXPECT_EQ(d.flagIndex, 40);
             EXPECT_STREQ(ActionName(*d.sprite, d.actionIndex), "fstand");
         })},
        {"gate 3 4 5 7 dungeon 10 38", As<SceneClassGate>([](SceneClassGate& g) {
             // The cast in As also accepts derived classes, so a plain gate has to be told apart
             // from a gate0 here.
             EXPECT_EQ(dynamic_cast<SceneClassGate0*>(&g), nullptr);
             EXPECT_EQ(g.x, 3);
             EXPECT_EQ(g.y, 4);
             // The line gives two corners, both inside the gate: 5 - 3 + 1 = 3 wide and 7 - 4 + 1
             // = 4 high.
             EXPECT_EQ(g.width, 3);
             EXPECT_EQ(g.height, 4);
             EXPECT_STREQ(g.DestinationName(), "dungeon");
             EXPECT_EQ(g.destinationX, 10);
             EXPECT_EQ(g.destinationY, 38);
         })},
        {"gate0 1 1 1 1 averyveryverylongname 2 3", As<SceneClassGate0>([](SceneClassGate0& g) {
             // The name has 21 letters and loses its last two. The numbers behind it must still
             // arrive as the destination, so the whole word has to be consumed.
             EXPECT_STREQ(g.DestinationName(), "averyveryverylongna") << "cut to 19 characters";
             EXPECT_EQ(g.destinationX, 2);
             EXPECT_EQ(g.destinationY, 3);
         })},
        {"switch tswitch.act 6 7 2 41 100", As<SceneClassSwitch>([](SceneClassSwitch& s) {
             EXPECT_EQ(s.cellX, 6);
             EXPECT_EQ(s.facing, 2);
             EXPECT_EQ(s.flagIndex, 41);
             EXPECT_EQ(s.resetTime, 100);
         })},
        {"box tbox.act 8 9 1", As<SceneClassBox>([](SceneClassBox& b) {
             EXPECT_EQ(b.cellX, 8);
             EXPECT_EQ(b.cellY, 9);
             EXPECT_EQ(b.facing, 1);
             EXPECT_EQ(b.flagIndex, 0) << "a box has no flag";
             EXPECT_STREQ(ActionName(*b.sprite, b.actionIndex), "bstand");
         })},
        {"box0 tbox.act 8 9 0 42", As<SceneClassBox>([](SceneClassBox& b) {
             EXPECT_EQ(b.facing, 0);
             EXPECT_EQ(b.flagIndex, 42) << "the last value of a box0 line";
         })},
        {"button tbutton.act 12 13 3 43", As<SceneClassButton>([](SceneClassButton& b) {
             EXPECT_EQ(b.cellX, 12);
             EXPECT_EQ(b.facing, 3);
             EXPECT_EQ(b.flagIndex, 43);
         })},
        {"movetile ttile.act 10 11 13 11 1 2 3", As<SceneClassMoveTile>([](SceneClassMoveTile& t) {
             // The start is converted to pixels at 16 per cell, 10 * 16 = 160 and 11 * 16 = 176,
             // while the destination stays in cells.
             EXPECT_EQ(t.pixelX, 160);
             EXPECT_EQ(t.pixelY, 176);
             EXPECT_EQ(t.destinationX, 13);
             EXPECT_EQ(t.destinationY, 11);
             EXPECT_EQ(t.flag1, 1);
             EXPECT_EQ(t.flag2, 2);
             EXPECT_EQ(t.flag3, 3);
         })},
        {"cloud tcloud.act drift 1 2 11 2 40", As<SceneClassCloud>([](SceneClassCloud& c) {
             EXPECT_GE(c.actionIndex, 0);
             EXPECT_EQ(c.positionX, 16.0f);
             EXPECT_EQ(c.positionY, 32.0f);
             EXPECT_EQ(c.period, 40);
             // From column 1 to column 11 is 10 cells or 160 pixels; spread over the period of 40
             // that makes 4 per step.
             EXPECT_FLOAT_EQ(c.velocityX, 4.0f);
         })},
        {"anibg tanim.act loop 5 6 1", As<SceneClassAnimatedBackground>([](SceneClassAnimatedBackground& a) {
             EXPECT_GE(a.actionIndex, 0);
             EXPECT_EQ(a.cellX, 5);
             EXPECT_EQ(a.depth, 36 * 16);
         })},
        {"noise 65597", As<SceneClassNoise>([](SceneClassNoise& n) {
             // 65597 is 65536 + 61, so keeping the low 16 bits leaves 61.
             EXPECT_EQ(n.soundNumber, 61) << "the sound is taken as 16 bits";
         })},
        {"rect 2 3 4 8 17 44", As<SceneClassRect>([](SceneClassRect& r) {
             EXPECT_EQ(r.left, 2);
             EXPECT_EQ(r.top, 3);
             // Both corners count here as well: 4 - 2 + 1 = 3 and 8 - 3 + 1 = 6.
             EXPECT_EQ(r.width, 3);
             EXPECT_EQ(r.height, 6);
             EXPECT_EQ(r.dialogueNumber, 17);
             EXPECT_EQ(r.flag, 44);
         })},
        {"boss tboss.act 20 5 45 46", As<SceneClassBoss>([](SceneClassBoss& b) {
             // The boss stands one cell right of and below the cell in its line: 20 becomes 21 *
             // 16 = 336, and 5 becomes 6 * 16 = 96.
             EXPECT_EQ(b.pixelX, 21 * 16);
             EXPECT_EQ(b.pixelY, 6 * 16);
             EXPECT_EQ(b.attackFlag, 45);
             EXPECT_EQ(b.phaseFlag, 46);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameWindowBase* object = Load(c.line);
        ASSERT_NE(object, nullptr);
        c.check(object);
    }
}

// Every line here lacks at least its last argument; the switch line, for example, has four numbers
// where five are expected. Reading on across the line end would swallow "#t" and let the loader go
// on into that section. The returned object is ignored, since its contents are not the point.
TEST_F(KeywordTest, ShortLinesStopAtTheNextSection) {
    for (const char* line : {"door tdoor.act 10", "gate 1 2 3", "cloud tcloud.act", "movetile", "rect 1 2",
                             "boss", "switch tswitch.act 1 2 3 4", "anibg tanim.act loop"}) {
        SCOPED_TRACE(line);
        Load(line); // the check is the section's end: music 3 of #t stays unread
    }
}

} // namespace
