// The formatted reader: white space and line ends between values, look-ahead given back, the carriage-return
// exception, hexadecimal signs, empty tokens at the end and tokens that do not fit.
#include "files/memory_stream.h"
#include "files/text_records.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct RecordCase {
    const char* name;
    std::string input;
    const char* format;
    std::string expected; // the values read, each followed by a space; words in brackets
    int next;             // the byte read next, -1 at the end
};

// Reads input with format, for any format of up to eight conversions, and renders what was stored.
std::string Read(UnpackedFileBase& stream, const char* format) {
    int32_t numbers[8] = {};
    char words[8][64] = {};
    void* arguments[8] = {};
    std::string kinds;
    for (const char* f = format; *f != 0; ++f) {
        if (*f == '%' && f[1] != 0) {
            while (f[1] >= '0' && f[1] <= '9') {
                ++f;
            }
            char conversion = *++f;
            size_t i = kinds.size();
            if (conversion == 's' || conversion == 'S') {
                kinds += 's';
                arguments[i] = words[i];
            } else if (std::string("dDuUxX").find(conversion) != std::string::npos) {
                kinds += 'n';
                arguments[i] = &numbers[i];
            }
        }
    }
    // Fill the words with garbage so that a missing terminator would show.
    for (auto& word : words) {
        std::fill(std::begin(word), std::end(word), '?');
    }
    ReadInterpolatableString(&stream, format, arguments[0], arguments[1], arguments[2], arguments[3],
                             arguments[4], arguments[5], arguments[6], arguments[7]);
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i) {
        out += kinds[i] == 's' ? "[" + std::string(words[i]) + "] " : std::to_string(numbers[i]) + " ";
    }
    return out;
}

UnpackedFileMemory StreamOf(const std::string& text) {
    return UnpackedFileMemory(std::vector<uint8_t>(text.begin(), text.end()));
}

const RecordCase kCases[] = {
    {"LookAheadGivenBack", "  walk 12\r\n-3 x", "%s %d %d", "[walk] 12 -3 ", ' '},
    {"HexadecimalSigns", "A5 -ff", "%x %X", "165 -255 ", -1},
    {"HexadecimalMinusInTheMiddle", "1-2 3--4", "%x %x", "-18 -3 ", '-'},
    {"EndOfStreamGivesZero", "7", "%d %d", "7 0 ", -1},
    {"CarriageReturnNotGivenBack", "12\r\n", "%d", "12 ", '\n'},
    {"LoneMinus", "-", "%d", "0 ", -1},
    {"MinusOnlyFirst", "5-3", "%d %d", "5 -3 ", -1},
    {"LetterWhereANumberIsExpected", "abc", "%d %s", "0 [abc] ", -1},
    {"CommaInTheFormatIsIgnored", "4 5", "%d,%d", "4 5 ", -1},
    {"LiteralTextIsNotMatched", "9 10", "x=%d y=%d", "9 10 ", -1},
    {"EmptyWordAtTheEnd", "one \t\n", "%s %s", "[one] [] ", -1},
    {"UnknownConversionSkipsBlanks", "  8", "%q%d", "8 ", -1},
    {"UpperCaseConversions", "-6 7 word", "%D %U %S", "-6 7 [word] ", -1},
    {"TabsAndLineFeeds", "\t1\n\n2\t", "%d %d", "1 2 ", '\t'},
    {"WordEndsAtCarriageReturn", "door\r\nnext", "%s", "[door] ", '\n'},
    {"WidthLimitsTheStoredWord", "abcdefghij 5", "%3s %d", "[abc] 5 ", -1},
    {"LongNumberIsConsumedWhole", "123456789012345678901234567890 4", "%d %d", "1900168395 4 ", -1},
    {"FormatWithoutConversionsReadsNothing", "xyz", "plain", "", 'x'},
};

class TextRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(TextRecordTest, ReadsTheValuesAndLeavesTheStreamAtTheRightByte) {
    const RecordCase& c = GetParam();
    UnpackedFileMemory stream = StreamOf(c.input);
    EXPECT_EQ(Read(stream, c.format), c.expected);
    EXPECT_EQ(stream.readByte(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextRecordTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TextRecords, ConsecutiveCallsReadARecordPerLine) {
    UnpackedFileMemory stream = StreamOf("walk 1 2\r\nrun 3 4\nstop 5 6");
    std::string all;
    for (int i = 0; i < 4; ++i) {
        all += Read(stream, "%s %d %d") + "| ";
    }
    EXPECT_EQ(all, "[walk] 1 2 | [run] 3 4 | [stop] 5 6 | [] 0 0 | ");
}

} // namespace
