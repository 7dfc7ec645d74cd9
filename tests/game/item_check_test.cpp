// The content tool's item check: the item table's reader's problems, each with the line it stands on.
#include "item_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the text into bytes and passes a fixed file name, which is the start of every expected
// message.
std::vector<std::string> Check(const std::string& text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return CheckItemFile(bytes, "item00.txt");
}

// Exactly 19 digits, the length the check demands, so records built from it raise no complaint
// about the code.
const char kCode[] = "0111101000000000000";

std::string Record(int number, const std::string& texts = "\"Rope\" \"A rope\" \"\"",
                   const std::string& values = "1 2 999") {
    return std::to_string(number) + " " + kCode + " 10\n" + texts + "\n" + values + "\n";
}

TEST(ItemCheck, BadListsGiveExactMessages) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> messages;
    };
    std::string full;
    for (int i = 1; i <= 301; ++i) {
        full += Record(i, "\"a\" \"b\" \"\"", "999");
    }
    // Problems are reported where they stand: a repeated item at its later record, and an unclosed
    // text at the line where it opens. In the "x" and "y" case one message is expected, for the
    // first bad word. The pairs 41 and 42, 79 and 80, and 15 and 16 pin both sides of each limit.
    const Case cases[] = {
        {"clean", Record(1) + Record(2) + "0\n", {}},
        {"clean without the end mark", Record(1), {}},
        {"short code",
         "4 0111 10 \"a\" \"b\" \"\" 999\n0\n",
         {"item00.txt:1: item 4: the code \"0111\" is not 19 digits"}},
        {"number outside",
         Record(1) + Record(500) + Record(-3),
         {"item00.txt:4: item number 500 is outside 1 to 499; skipped",
          "item00.txt:7: item number -3 is outside 1 to 499; skipped"}},
        {"listed twice",
         Record(5) + Record(6) + Record(5),
         {"item00.txt:7: item 5 is listed twice; the later record is the one used"}},
        {"long name",
         Record(2, "\"" + std::string(42, 'n') + "\" \"b\" \"\""),
         {"item00.txt:2: item 2: the name is longer than 41 characters; cut"}},
        {"long description",
         Record(2, "\"a\"\n\"" + std::string(80, 'd') + "\" \"\""),
         {"item00.txt:3: item 2: the description is longer than 79 characters; cut"}},
        {"forty-one and seventy-nine fit",
         Record(2, "\"" + std::string(41, 'n') + "\" \"" + std::string(79, 'd') + "\" \"\""),
         {}},
        {"unclosed text",
         Record(3, "\"a\" \"b\n\nc", ""),
         {"item00.txt:2: item 3: a text is not closed by a double quote; the list ends there"}},
        {"word in the values",
         Record(3, "\"a\" \"b\" \"\"", "1 x 2\ny 999"),
         {"item00.txt:3: item 3: \"x\" in the value list is not a number; skipped"}},
        {"sixteen values",
         Record(3, "\"a\" \"b\" \"\"", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 999"),
         {"item00.txt:3: item 3 has 16 values; only the first 15 are kept"}},
        {"fifteen values fit", Record(3, "\"a\" \"b\" \"\"", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 999"), {}},
        {"no number",
         Record(1) + "rope " + kCode + "\n",
         {"item00.txt:4: \"rope\" is no item number; the list ends here"}},
        {"too many", full, {"item00.txt:901: more than 300 items; the list is cut before item 301"}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors also catches extra, absent or reordered messages, and a failed
        // case does not stop the rest.
        EXPECT_EQ(Check(c.list), c.messages) << c.name;
    }
}

} // namespace
