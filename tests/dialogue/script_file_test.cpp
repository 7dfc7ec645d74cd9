/*
 * Holds the section index to the answers of the stream scan, and tests how words, texts and
 * numbers are read from a script. ScanOffset and IndexOffset reduce both lookups to a byte offset,
 * so that fixed cases and random files can compare them directly. The reader test walks through
 * one text step by step, where each call goes on from the position the last one left.
 */
#include "dialogue/script_file.h"
#include "dialogue/script_reader.h"
#include "files/memory_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Where the scan leaves the stream for number, or -1 when it finds nothing.
int ScanOffset(const std::vector<uint8_t>& bytes, int number) {
    UnpackedFileMemory stream(bytes);
    return ScanForScriptSection(&stream, number) ? stream.getFilePointer() : -1;
}

// FindSection answers a miss with a null pointer, mapped here to the same -1 that ScanOffset
// gives.
int IndexOffset(const ScriptFile& file, int number) {
    const ScriptSectionStart* start = file.FindSection(number);
    return start == nullptr ? -1 : start->offset;
}

TEST(ScriptIndex, AnswersAsTheScanDoes) {
    struct Case {
        std::string text;
        int number;
        int offset; // -1: no section
        int line;
    };
    // As a rule the offset points just behind the section number: in the first row script 1 and
    // its line break fill bytes 0 to 10 and "#2" fills 11 and 12, so 13 is expected. The whole
    // number has to match, so looking for 1 in "#12 x" finds nothing.
    const Case cases[] = {
        {"#1 say \"a\"\n#2 say \"b\"\n", 2, 13, 2},
        {"#1 a\n#2 b\n#1 c\n", 1, 2, 1}, // a duplicate number: the first wins
        {"#1 say \"see #3 here\"\n#3 x\n", 3, 14,
         1},                 // '#3' inside a text is found first, as the scan finds it
        {"#  4 x", 4, 4, 1}, // blanks between '#' and the number are read over
        {"#\n\n5 x", 5, 4, 3},
        {"#-3 x", -3, 3, 1},
        {"#abc", 0, 1, 1}, // no digits read as section 0
        {"x #", 0, 3, 1},
        {"#12 x", 1, -1, 0},
        {"#12\r\n x", 12, 4, 1}, // the carriage return that ends the number is not given back
        {"", 0, -1, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(c.text);
        const ScriptFile file(bytes);
        EXPECT_EQ(ScanOffset(bytes, c.number), c.offset) << c.text;
        EXPECT_EQ(IndexOffset(file, c.number), c.offset) << c.text;
        if (c.offset >= 0) {
            EXPECT_EQ(file.FindSection(c.number)->line, c.line) << c.text;
        }
    }
}

TEST(ScriptIndex, AgreesWithTheScanOnRandomFiles) {
    // The fixed seed yields the same 300 texts in every run, so a failure can be repeated.
    std::mt19937 random(17);
    const char alphabet[] = "#0123456789 -\n\r\"ab";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            // The - 1 keeps the terminating zero of the literal out of the draw.
            text.push_back(alphabet[random() % (sizeof(alphabet) - 1)]);
        }
        const std::vector<uint8_t> bytes = Bytes(text);
        const ScriptFile file(bytes);
        for (int number = -5; number < 40; ++number) {
            ASSERT_EQ(IndexOffset(file, number), ScanOffset(bytes, number))
                << number << " in [" << text << "]";
        }
    }
}

TEST(ScriptReaderWords, WordsTextsAndLines) {
    const std::string text = "say  \"two words\"\n; note\nx\tlonger|word\n#5";
    const std::vector<uint8_t> bytes = Bytes(text);
    ScriptReader reader(bytes, 0, 1);
    EXPECT_STREQ(reader.NextWord(), "say");
    bool opened = false;
    bool terminated = false;
    EXPECT_EQ(reader.ReadText(215, &opened, &terminated), "two words");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(terminated);
    EXPECT_STREQ(reader.NextWord(), ";");
    // The reader returns ';' as an ordinary word; skipping the rest of the line is up to the
    // caller.
    reader.SkipLine();
    EXPECT_STREQ(reader.NextWord(), "x");
    EXPECT_EQ(reader.Line(), 3);
    EXPECT_STREQ(reader.NextWord(), "longer|word");
    EXPECT_STREQ(reader.NextWord(), "#5");
    EXPECT_EQ(reader.Line(), 4);
    EXPECT_STREQ(reader.NextWord(), "#5"); // the next section is given back each time
    const std::vector<uint8_t> unclosed = Bytes("say \"never closed");
    ScriptReader open(unclosed, 0, 1);
    open.NextWord();
    // The limit of 5 cuts the text, yet reading goes on to the end of the file in search of the
    // closing quote. terminated is still true from the first text, so the check below also shows
    // that ReadText clears it.
    EXPECT_EQ(open.ReadText(5, &opened, &terminated), "never");
    EXPECT_TRUE(opened);
    EXPECT_FALSE(terminated);
    EXPECT_TRUE(open.AtEnd());
}

TEST(ScriptReaderWords, NumbersAsTheCommandsReadThem) {
    struct Case {
        const char* word;
        bool decimal;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"12", true, true, 12},   {"-7", true, true, -7},        {"", true, false, 0},
        {"-", true, false, 0},    {"1x", true, false, 0},        {"4294967297", true, true, 1},
        {"ff", false, true, 255}, {"7FFF", false, true, 0x7FFF}, {"g", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        // -99 is no expected result, so the 0 in the failing rows shows that the parsers write the
        // value even when they return false. 4294967297 is 2^32 + 1 and has to wrap to 1.
        int32_t value = -99;
        const bool ok = c.decimal ? ParseScriptDecimal(c.word, &value) : ParseScriptHex(c.word, &value);
        EXPECT_EQ(ok, c.ok) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
    }
}

} // namespace
