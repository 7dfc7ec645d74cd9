/*
 * Drives CoreStartMenu through simulated ticks and checks what it highlights, plays, returns and
 * draws. The fixture writes the menu sprites, cursor sprites and sound file to the scratch
 * directory before a test builds a menu. Tick then sets the cursor and left button in the device
 * state and runs one step of the menu. State carries over between the ticks of one menu, so the
 * order of Tick calls matters.
 */
#include "front_end_fixtures.h"

#include "core/tick_input.h"
#include "game/start_menu.h"
#include "graphics/act_descriptor.h"
#include "graphics/core_act.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kLeftButton = 1;

// Menu sprite colours: background, the foreground band along the top, plain and highlighted labels.
const uint16_t kBackground = ToFileColor(0, 0, 128);
const uint16_t kForeground = ToFileColor(128, 0, 0);
const uint16_t kPlain = ToFileColor(0, 128, 0);
const uint16_t kBright = ToFileColor(255, 255, 0);
const uint16_t kCursorColours[3] = {ToFileColor(255, 0, 255), ToFileColor(0, 255, 255),
                                    ToFileColor(255, 255, 255)};

// Where a label paints in its entry's box: a 20 x 10 block 10 pixels in from the box's top-left corner.
int LabelX(int entry) {
    return StartMenuClickBoxes[entry].left + 10;
}
int LabelY(int entry) {
    return StartMenuClickBoxes[entry].top + 5;
}

// The image is as wide as the background and starts at row 0, so it can be drawn at the same
// origin. Index 0 outside the label lets the images beneath show through, which keeps the lower
// entries' images from hiding the upper labels.
SpriteSourceImage LabelImage(int entry, uint8_t index) {
    const StartMenuClickBox& box = StartMenuClickBoxes[entry];
    SpriteSourceImage image = SolidImage(640, box.bottom + 1, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            image.indices[static_cast<size_t>(LabelY(entry) + y) * 640 + LabelX(entry) + x] = index;
        }
    }
    return image;
}

// Image 0 is the background, image 1 the foreground band, and each entry adds its plain and then
// its highlighted label. The string action lists images 2 to 9, so frame 2 * entry + 1 is the
// highlighted label: for entry 2 that is frame 5, image 7.
void WriteMenuFiles(const ScratchDirectory& directory) {
    std::vector<SpriteSourceImage> menu;
    menu.push_back(SolidImage(640, 480, 2));
    menu[0].palette = {0, 0, kBackground, kForeground, kPlain, kBright};
    menu.push_back(SolidImage(640, 4, 3));
    for (int entry = 0; entry < kStartMenuEntries; ++entry) {
        menu.push_back(LabelImage(entry, 4));
        menu.push_back(LabelImage(entry, 5));
    }
    std::vector<uint8_t> menuData;
    EncodeSpriteDataFile(menu, menuData);
    directory.Write("mainmenu.spr", menuData);
    directory.Write("mainmenu.act",
                    std::string("mainmenu.spr 0 0 10\nframe 0 1\nstring 2 3 4 5 6 7 8 9\nend\n"));

    std::vector<SpriteSourceImage> cursor;
    // Every frame uses index 2 but carries its own palette, so a pixel's colour tells which frame
    // was drawn.
    for (uint16_t colour : kCursorColours) {
        cursor.push_back(SolidImage(4, 4, 2));
        cursor.back().palette = {0, 0, colour};
    }
    std::vector<uint8_t> cursorData;
    EncodeSpriteDataFile(cursor, cursorData);
    directory.Write("cursor.spr", cursorData);
    directory.Write("cursor.act", std::string("cursor.spr 0 0 3\nnormal 0 1 2\nend\n"));
}

class StartMenu : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        WriteMenuFiles(*scratch);
        scratch->Write("menu.snd", std::vector<uint8_t>(110250, 160));
    }
    // One tick with the cursor at (x, y) and the left button as given.
    int Tick(CoreStartMenu& menu, int x, int y, bool button = false) {
        ticks->devices().cursorX = x;
        ticks->devices().cursorY = y;
        // The device state outlives the call, so a release must take the key out again; otherwise
        // a later tick would see it still held.
        if (button) {
            ticks->devices().keysDown.insert(kLeftButton);
        } else {
            ticks->devices().keysDown.erase(kLeftButton);
        }
        return menu.runTick();
    }
    uint16_t Screen(uint16_t fileColor) const { return FileColorToPixel(fileColor); }
};

TEST_F(StartMenu, TheCursorHighlightsTheFirstEntryItIsIn) {
    // A second object for the same descriptor shares its sprites with the menu's own, so Highlight
    // can be compared by pointer.
    CoreActClass sprites("mainmenu.act");
    const int strings = sprites.GetActionIndexByName("string");
    struct Case {
        int x, y;
        int entry; // -1: none
    };
    const Case cases[] = {
        {211, 211, 0},  {210, 211, -1}, {434, 253, 0}, {435, 253, -1}, {440, 273, 1}, {206, 296, 1},
        {300, 300, -1}, {185, 333, 2},  {279, 378, 3}, {372, 356, -1}, {0, 0, -1},
    };
    CoreStartMenu menu;
    // One menu takes every point in turn, so leaving an entry must also clear the highlight. Pairs
    // such as x 210 and 211 pin the edge of a box.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Tick(menu, c.x, c.y), 0);
        const ImageVectorWithHeader* expected =
            c.entry < 0 ? nullptr : sprites.GetSolidSpriteForAction(strings, 2 * c.entry + 1, 0);
        EXPECT_EQ(menu.Highlight(), expected);
    }
}

TEST_F(StartMenu, TheEnteringSoundPlaysOnlyWhenTheCursorComesFromOutside) {
    UseDevicelessSoundObject();
    CountingBuffer enter;
    ListOfSfxBuffers[kSfxMenuEnter] = &enter;
    CoreStartMenu menu;
    struct Step {
        int x, y;
        // A running total, not the plays of this step alone.
        int plays;
    };
    const Step steps[] = {
        {100, 100, 0}, // outside
        {300, 230, 1}, // into entry 0
        {310, 240, 1}, // within it
        {300, 280, 1}, // straight on into entry 1: the highlight never went away
        {300, 305, 1}, // between the entries
        {300, 320, 2}, // into entry 2
        {300, 360, 2}, // straight on into entry 3
        {300, 345, 2}, // the gap above entry 3
        {300, 360, 3}, // back into entry 3
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
        Tick(menu, step.x, step.y);
        EXPECT_EQ(enter.plays, step.plays);
    }
}

TEST_F(StartMenu, AClickOnAnEntryReturnsItsCodeForTheRestOfTheMenu) {
    UseDevicelessSoundObject();
    struct Case {
        int entry;
        int result;
        int clickSounds;
    };
    // The codes don't follow the entry order: entry 2 gives 4 and entry 3 gives 3. Entry 3 makes
    // no click sound.
    const Case cases[] = {{0, 1, 1}, {1, 2, 1}, {2, 4, 1}, {3, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CountingBuffer click;
        ListOfSfxBuffers[kSfxMenuClick] = &click;
        CoreStartMenu menu;
        const int x = LabelX(c.entry);
        const int y = LabelY(c.entry);
        // A tick with the button up comes first, so the next one is a fresh press.
        EXPECT_EQ(Tick(menu, x, y), 0);
        EXPECT_EQ(Tick(menu, x, y, true), c.result);
        EXPECT_EQ(click.plays, c.clickSounds);
        EXPECT_EQ(Tick(menu, 0, 0), c.result) << "the result is never reset";
        EXPECT_EQ(click.plays, c.clickSounds);
    }
}

TEST_F(StartMenu, OnlyTheTickInWhichTheButtonGoesDownOverAnEntryCounts) {
    CoreStartMenu menu;
    EXPECT_EQ(Tick(menu, 100, 100, true), 0) << "a click outside every entry";
    EXPECT_EQ(Tick(menu, LabelX(0), LabelY(0), true), 0) << "held and moved onto an entry";
    EXPECT_EQ(Tick(menu, LabelX(0), LabelY(0), true), 0);
    EXPECT_EQ(Tick(menu, LabelX(0), LabelY(0), false), 0);
    EXPECT_EQ(Tick(menu, LabelX(0), LabelY(0), true), 1);
}

TEST_F(StartMenu, TheMenuMusicStartsAtTheFirstTickAndAgainEveryNinetySeconds) {
    UseSoundDevice();
    for (int rate : {45, 15}) {
        SCOPED_TRACE(rate);
        TimeResolution_45or15 = rate;
        CoreStartMenu menu;
        ASSERT_NE(menu.MenuSound(), nullptr);
        DWORD status = 0;
        Tick(menu, 0, 0);
        menu.MenuSound()->GetStatus(&status);
        EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
        // Stopped by hand, so that a playing status later can only come from a restart.
        menu.MenuSound()->Stop();
        // The first tick above was tick 0. At rate 45 this loop runs ticks 1 to 4049 and the one
        // after it is tick 4050; at rate 15 that one is tick 1350.
        for (int tick = 1; tick < rate * 90; ++tick) {
            Tick(menu, 0, 0);
        }
        menu.MenuSound()->GetStatus(&status);
        EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
        Tick(menu, 0, 0);
        menu.MenuSound()->GetStatus(&status);
        EXPECT_NE(status & DSBSTATUS_PLAYING, 0u) << "restarted at tick " << rate * 90;
    }
}

TEST_F(StartMenu, DrawnTicksShowTheLabelsTheHighlightAndTheAnimatedCursor) {
    CoreStartMenu menu;
    Tick(menu, 100, 150);
    for (int entry = 0; entry < kStartMenuEntries; ++entry) {
        EXPECT_EQ(Pixel(LabelX(entry) + 5, LabelY(entry) + 5), Screen(kPlain)) << entry;
    }
    EXPECT_EQ(Pixel(LabelX(0) - 1, LabelY(0)), Screen(kBackground));
    EXPECT_EQ(Pixel(101, 151), Screen(kCursorColours[1])) << "cursor frame = ticks so far";
    EXPECT_EQ(Pixel(320, 2), Screen(kForeground));

    Tick(menu, LabelX(2) + 15, LabelY(2) + 8);
    EXPECT_EQ(Pixel(LabelX(2) + 2, LabelY(2) + 2), Screen(kBright));
    EXPECT_EQ(Pixel(LabelX(1) + 2, LabelY(1) + 2), Screen(kPlain));
    EXPECT_EQ(Pixel(LabelX(2) + 16, LabelY(2) + 9), Screen(kCursorColours[2])) << "the cursor is over labels";

    // The band covers rows 0 to 3 and the cursor reaches row 4, so the two pixels show both sides
    // of its edge. The third tick brings the three-frame cursor back to colour 0.
    Tick(menu, 320, 1);
    EXPECT_EQ(Pixel(321, 2), Screen(kForeground)) << "the foreground frame is drawn over the cursor";
    EXPECT_EQ(Pixel(321, 4), Screen(kCursorColours[0]));
    EXPECT_EQ(Pixel(LabelX(2) + 2, LabelY(2) + 2), Screen(kPlain)) << "the highlight is gone";
}

// The inner block ends the menu's life. Its destructor has to finish blackening the screen before
// it returns, since the pixel is read right after.
TEST_F(StartMenu, LeavingTheMenuFadesTheScreenToBlack) {
    {
        CoreStartMenu menu;
        Tick(menu, 0, 0);
        ASSERT_EQ(Pixel(300, 300), Screen(kBackground));
    }
    EXPECT_EQ(Pixel(300, 300), 0);
}

} // namespace
