// The replay file format: what a good file gives, which line of a bad file is named and why, and that the
// recorder's lines read back as the events they were written from.
#include "platform/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The expectation is non-fatal: a refused text shows the parser's message and the test goes on
// with whatever events there are. Callers therefore assert the number of events before they index
// into them.
std::vector<ReplayEvent> ParseGood(const std::string& text) {
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(text, "good.rpl", &events, &error)) << error;
    return events;
}

TEST(ReplayScript, ReadsEveryKindWithCommentsBlankLinesTabsAndCrlf) {
    // Ten lines give seven events, since the comment, the empty line and the line of spaces and a
    // tab yield none. The pointer is at the largest accepted position, 639 479, and the last line
    // has no newline yet still counts.
    const std::string text = "# a whole-line comment\n"
                             "\n"
                             "0 mouse 639 479\r\n"
                             "  3\tkey 27 down   # Escape\n"
                             "3 key 27 up\n"
                             "7 button left down\n"
                             "7 button right up\n"
                             "12 shot shots/first.BMP\n"
                             "   \t  \n"
                             "40 quit";
    std::vector<ReplayEvent> events = ParseGood(text);
    ASSERT_EQ(events.size(), 7u);

    EXPECT_EQ(events[0].tick, 0);
    EXPECT_EQ(events[0].kind, ReplayEventKind::Mouse);
    EXPECT_EQ(events[0].x, 639);
    EXPECT_EQ(events[0].y, 479);

    EXPECT_EQ(events[1].tick, 3);
    EXPECT_EQ(events[1].kind, ReplayEventKind::Key);
    EXPECT_EQ(events[1].key, 27);
    EXPECT_TRUE(events[1].down);
    EXPECT_FALSE(events[2].down);

    EXPECT_EQ(events[3].kind, ReplayEventKind::Button);
    // Buttons share the key field with keyboard keys and hold the button's virtual key; kind tells
    // the two apart.
    EXPECT_EQ(events[3].key, kVirtualKeyLeftButton);
    EXPECT_TRUE(events[3].down);
    EXPECT_EQ(events[4].key, kVirtualKeyRightButton);
    EXPECT_FALSE(events[4].down);

    EXPECT_EQ(events[5].kind, ReplayEventKind::Shot);
    EXPECT_EQ(events[5].file, "shots/first.BMP");

    EXPECT_EQ(events[6].tick, 40);
    EXPECT_EQ(events[6].kind, ReplayEventKind::Quit);
}

TEST(ReplayScript, EmptyAndCommentOnlyFilesHaveNoEvents) {
    EXPECT_TRUE(ParseGood("").empty());
    EXPECT_TRUE(ParseGood("# nothing\n\n   # still nothing\n").empty());
}

// A text to refuse and the entire diagnostic expected for it, compared exactly, so any change of
// wording in the parser has to be made here too.
struct BadLine {
    const char* text;
    const char* error;
};

class ReplayScriptBadLine : public ::testing::TestWithParam<BadLine> {};

// Events must stay empty even when good lines come before the bad one: "5 quit" followed by a bad
// tick yields nothing, not one event.
TEST_P(ReplayScriptBadLine, NamesTheFileTheLineAndTheReason) {
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_FALSE(ParseReplayScript(GetParam().text, "bad.rpl", &events, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfBadLine, ReplayScriptBadLine,
    ::testing::Values(
        BadLine{"5 quit\nx key 27 down\n", "replay: bad.rpl:2: tick must be a whole number from 0, not 'x'"},
        BadLine{"-1 quit\n", "replay: bad.rpl:1: tick must be a whole number from 0, not '-1'"},
        BadLine{"+1 quit\n", "replay: bad.rpl:1: tick must be a whole number from 0, not '+1'"},
        BadLine{"1.5 quit\n", "replay: bad.rpl:1: tick must be a whole number from 0, not '1.5'"},
        BadLine{"99999999999999999999 quit\n",
                "replay: bad.rpl:1: tick must be a whole number from 0, not '99999999999999999999'"},
        BadLine{"# c\n\n9 quit\n8 quit\n", "replay: bad.rpl:4: tick 8 comes before the previous tick 9"},
        BadLine{"3\n", "replay: bad.rpl:1: missing event after the tick"},
        BadLine{"3 jump\n", "replay: bad.rpl:1: unknown event 'jump'"},
        BadLine{"3 KEY 27 down\n", "replay: bad.rpl:1: unknown event 'KEY'"},
        BadLine{"3 key\n", "replay: bad.rpl:1: key needs a virtual key and down or up"},
        BadLine{"3 key 0 down\n", "replay: bad.rpl:1: virtual key must be a number from 1 to 255, not '0'"},
        BadLine{"3 key 256 down\n",
                "replay: bad.rpl:1: virtual key must be a number from 1 to 255, not '256'"},
        BadLine{"3 key esc down\n",
                "replay: bad.rpl:1: virtual key must be a number from 1 to 255, not 'esc'"},
        BadLine{"3 key 27\n", "replay: bad.rpl:1: key needs down or up after the virtual key"},
        BadLine{"3 key 27 pressed\n", "replay: bad.rpl:1: key needs down or up after the virtual key"},
        BadLine{"3 key 27 down now\n", "replay: bad.rpl:1: unexpected field 'now'"},
        BadLine{"3 mouse 10\n", "replay: bad.rpl:1: mouse needs x and y"},
        BadLine{"3 mouse 640 0\n", "replay: bad.rpl:1: mouse x must be a number from 0 to 639, not '640'"},
        BadLine{"3 mouse 0 480\n", "replay: bad.rpl:1: mouse y must be a number from 0 to 479, not '480'"},
        BadLine{"3 mouse -1 0\n", "replay: bad.rpl:1: mouse x must be a number from 0 to 639, not '-1'"},
        BadLine{"3 mouse 1 2 3\n", "replay: bad.rpl:1: unexpected field '3'"},
        BadLine{"3 button middle down\n", "replay: bad.rpl:1: button needs left or right"},
        BadLine{"3 button left\n", "replay: bad.rpl:1: button needs down or up after left or right"},
        BadLine{"3 shot\n", "replay: bad.rpl:1: shot needs a file name"},
        BadLine{"3 shot a.bmp b.bmp\n", "replay: bad.rpl:1: unexpected field 'b.bmp'"},
        BadLine{"3 shot picture.png\n", "replay: bad.rpl:1: shot file must end in .bmp"},
        BadLine{"3 shot morvik.sav\n", "replay: bad.rpl:1: shot file must end in .bmp"},
        BadLine{"3 shot dir/.bmp\n", "replay: bad.rpl:1: shot file must end in .bmp"},
        BadLine{"3 shot /tmp/a.bmp\n", "replay: bad.rpl:1: shot file must be a relative path"},
        BadLine{"3 shot ../a.bmp\n", "replay: bad.rpl:1: shot file must not leave the working directory"},
        BadLine{"3 shot a/../../b.bmp\n",
                "replay: bad.rpl:1: shot file must not leave the working directory"},
        BadLine{"3 shot c:a.bmp\n",
                "replay: bad.rpl:1: shot file must be a relative path with '/' separators"},
        BadLine{"3 shot a\\b.bmp\n",
                "replay: bad.rpl:1: shot file must be a relative path with '/' separators"},
        BadLine{"3 quit now\n", "replay: bad.rpl:1: unexpected field 'now'"}));

// A refused field is quoted in the message with each unprintable byte shown as '?', and a long one
// is cut to 40 characters followed by "...".
TEST(ReplayScript, ControlBytesAndLongFieldsStayOutOfTheDiagnostic) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of a literal. Without it, the text "1\0 quit" would end
    // at the zero byte and the parser would see only "1".
    const std::pair<std::string, std::string> cases[] = {
        {"1 shot a\x01.bmp\n"s, "replay: bad.rpl:1: shot file name has a control character"},
        {"1\0 quit\n"s, "replay: bad.rpl:1: tick must be a whole number from 0, not '1?'"},
        {"2 key 27 d\x1b[2Jown\n"s, "replay: bad.rpl:1: key needs down or up after the virtual key"},
        {"2 " + std::string(100, 'x') + "\n",
         "replay: bad.rpl:1: unknown event '" + std::string(40, 'x') + "...'"},
        {"2 mouse \xff 3\n"s, "replay: bad.rpl:1: mouse x must be a number from 0 to 639, not '?'"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ReplayEvent> events;
        std::string error;
        EXPECT_FALSE(ParseReplayScript(text, "bad.rpl", &events, &error)) << expected;
        EXPECT_EQ(error, expected);
    }
}

// Either outcome is accepted for a text; what is checked is that parsing returns and that a
// refusal begins with the usual prefix and file name.
TEST(ReplayScript, ArbitraryBytesNeverCrashAndEitherParseOrNameALine) {
    // A fixed pseudo-random walk over bytes that matter to the parser and bytes that do not.
    const char alphabet[] = "0123456789 \t\r\n#keymousbtnlfrighdwpqshot.bmp/\\:-+\x00\x7f\xff";
    // A fixed seed makes every run produce the same texts, so a failure can be repeated. The seed
    // carries on from one text to the next, which makes them differ.
    uint32_t seed = 12345;
    for (int run = 0; run < 300; ++run) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every platform.
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after short
            // periods. Subtracting one leaves out the literal's closing zero, while the zero byte
            // written inside the alphabet can still be drawn.
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        std::vector<ReplayEvent> events;
        std::string error;
        if (!ParseReplayScript(text, "fuzz.rpl", &events, &error)) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(error.rfind("replay: fuzz.rpl:", 0), 0u) << error;
        }
    }
}

TEST(ReplayScript, FormattedEventsReadBackUnchanged) {
    // One event of each kind, with ticks that never fall (0, 4, 4, 9, 1000000), since the parser
    // refuses a tick lower than the one before. Equal ticks are allowed and keep their order.
    std::vector<ReplayEvent> written(5);
    written[0].tick = 0;
    written[0].kind = ReplayEventKind::Mouse;
    written[0].x = 12;
    written[0].y = 470;
    written[1].tick = 4;
    written[1].kind = ReplayEventKind::Key;
    written[1].key = 122;
    written[1].down = true;
    written[2].tick = 4;
    written[2].kind = ReplayEventKind::Button;
    written[2].key = kVirtualKeyRightButton;
    written[2].down = true;
    written[3].tick = 9;
    written[3].kind = ReplayEventKind::Shot;
    written[3].file = "s.bmp";
    written[4].tick = 1000000;
    written[4].kind = ReplayEventKind::Quit;

    std::string text;
    for (const ReplayEvent& event : written) {
        // The formatter returns a line without its end, so the newline is added here; without it,
        // neighbouring events would run together.
        text += FormatReplayEvent(event) + "\n";
    }
    std::vector<ReplayEvent> read = ParseGood(text);
    // Stops the test on a count mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(read.size(), written.size()) << text;
    for (size_t i = 0; i < read.size(); ++i) {
        // Every field is compared for every kind, so fields a kind doesn't use must come back with
        // their default values as well.
        EXPECT_EQ(read[i].tick, written[i].tick) << i;
        EXPECT_EQ(read[i].kind, written[i].kind) << i;
        EXPECT_EQ(read[i].key, written[i].key) << i;
        EXPECT_EQ(read[i].down, written[i].down) << i;
        EXPECT_EQ(read[i].x, written[i].x) << i;
        EXPECT_EQ(read[i].y, written[i].y) << i;
        EXPECT_EQ(read[i].file, written[i].file) << i;
    }
    // Fixes the written form itself. The round trip alone would still pass if the formatter and
    // the parser both moved to another spelling, which would leave existing replay files
    // unreadable.
    EXPECT_EQ(FormatReplayEvent(written[2]), "4 button right down");
}

} // namespace
