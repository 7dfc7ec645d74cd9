#include "graphics/core_act.h"
#include "graphics/game_window.h"
#include "graphics/window_text.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Drawn {
    int x;
    int y;
    const ImageVectorWithHeader* sprite;
    int depth;
};

class RecordingWindow : public BareGameWindow {
public:
    void RenderClippedSprite(int x, int y, const ImageVectorWithHeader* sprite, int depth) override {
        drawn.push_back({x, y, sprite, depth});
    }
    std::vector<Drawn> drawn;
};

// A glyph ACT: "str3" (capitals) has 26 frames, "str5" (small letters) 3 frames that wrap, "str0" has no
// frames, "str1" (digits) is missing; "strd" is the second colour set's capitals with 26 frames of its own.
class WindowTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.Write("glyphs.spr", NumberedSprites(60));
        std::string act = "glyphs.spr 0 0 60\nstr0\nstr2 50\nstr3";
        for (int i = 0; i < 26; ++i) {
            act += " " + std::to_string(i);
        }
        act += "\nstr4 51\nstr5 26 27 28\nstr6 52\nstrd";
        for (int i = 0; i < 26; ++i) {
            act += " " + std::to_string(30 + i);
        }
        act += "\nend\n";
        scratch.Write("glyphs.act", act);
        glyphs = std::make_unique<CoreActClass>("glyphs.act");
        actions = LookUpWindowTextActions(*glyphs);
    }
    const ImageVectorWithHeader* Glyph(const char* action, int frame) const {
        return glyphs->GetSolidSpriteForAction(glyphs->GetActionIndexByName(action),
                                               static_cast<unsigned short>(frame), 0);
    }
    std::vector<Drawn> Print(const char* text, int colourSet = 0, int x = 400, int y = 300) {
        RecordingWindow window;
        PrintWindowText(window, *glyphs, actions, x, y, text, colourSet, 0xFFF7);
        return window.drawn;
    }
    ScratchDirectory scratch;
    std::unique_ptr<CoreActClass> glyphs;
    WindowTextActions actions{};
};

TEST_F(WindowTextTest, SpacingAndSkippedCharacters) {
    struct Case {
        const char* text;
        std::vector<int> xs; // window x of every drawn glyph, the pen starting at 400 - 320
    };
    const Case cases[] = {
        {"ab", {80, 91}},         {"a b", {80, 102}},
        {"a~b", {80, 91}},        // the tilde is outside every range and takes no room
        {"a\x7f\x80z", {80, 91}}, // so are codes 127 and above
        {"a1b", {80, 102}},       // a digit of the missing action draws nothing but takes its room
        {"a!b", {80, 102}},       // as does a character of an action without frames
        {"  A", {102}},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> drawn = Print(c.text);
        ASSERT_EQ(drawn.size(), c.xs.size()) << c.text;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x, c.xs[i]) << c.text << " glyph " << i;
            EXPECT_EQ(drawn[i].y, 60) << c.text;
            EXPECT_EQ(drawn[i].depth, 0xFFF7) << c.text;
        }
    }
}

TEST_F(WindowTextTest, FramesFollowTheCharacterAndWrapByTheFrameCount) {
    struct Case {
        char character;
        const char* action;
        int frame;
        int colourSet;
    };
    const Case cases[] = {
        {'A', "str3", 0, 0}, {'Z', "str3", 25, 0}, {'a', "str5", 0, 0},
        {'c', "str5", 2, 0}, {'d', "str5", 0, 0},  {'z', "str5", 1, 0}, // 25 mod 3
        {'@', "str2", 0, 0}, {'[', "str4", 0, 0},  {'}', "str6", 0, 0},
        {'A', "strd", 0, 7}, {'Z', "strd", 25, 7}, {'M', "strd", 12, 1},
    };
    for (const Case& c : cases) {
        const char text[2] = {c.character, '\0'};
        const std::vector<Drawn> drawn = Print(text, c.colourSet);
        ASSERT_EQ(drawn.size(), 1u) << c.character;
        ASSERT_NE(Glyph(c.action, c.frame), nullptr);
        EXPECT_EQ(drawn[0].sprite, Glyph(c.action, c.frame)) << c.character << " set " << c.colourSet;
    }
    // The second colour set has no small letters here: nothing is drawn for them.
    EXPECT_TRUE(Print("ab", 7).empty());
}

} // namespace
