/*
 * Hands short script texts to the checker and compares its list of messages word for word and in
 * order. Check turns a text into bytes and passes it on under the name s.txt, so expected messages
 * start with that name and a line number. The first test covers syntax, ranges and text limits
 * without reference lists, the second adds item and scene lists, and the third tests the functions
 * that read such lists from raw bytes.
 */
#include "script_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default references carry no lists, which leaves the item and scene lookups off; a test for
// those has to pass its own.
std::vector<std::string> Check(const std::string& text, const ScriptReferences& references = {}) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return CheckScriptFile(bytes, "s.txt", references);
}

TEST(ScriptCheck, BadScriptsGiveExactMessages) {
    struct Case {
        const char* name;
        std::string script;
        // Compared as a whole: an empty list says that the script must pass without a message, and
        // an extra message fails the case just as a missing one does.
        std::vector<std::string> messages;
    };
    // Several rows depend on how reading goes on after a fault. In "overlong text" 30 + 1 + 200
    // characters make 231; 215 are kept, and 215 - 31 = 184 of them belong to the second line,
    // which gives the second message. In "bad condition" the second if takes the word endif as its
    // amount, so nothing closes it and a third message follows. In "missing argument" the next '#'
    // ends the search for arguments.
    const Case cases[] = {
        {"clean",
         "#1 ; a note with camera in it\nsay \"Hi|there\" if 12 say2 \"ok\" elseif check 5 1 endif\n",
         {}},
        {"unknown word", "#1\nsya\n", {"s.txt:2: unknown command \"sya\""}},
        // The game reads on after an unknown word: a text that follows is a word of its own.
        {"unknown word before a text",
         "#1 sya \"x\"\n",
         {"s.txt:1: unknown command \"sya\"", "s.txt:1: unknown command \"\"x\"\""}},
        {"not allowed", "#1 camera\n", {"s.txt:1: \"camera\" is not allowed in scripts"}},
        {"missing argument", "#1 check 5\n#2 sfx 1\n", {"s.txt:1: check: argument 2 of 2 is missing"}},
        {"bad decimal",
         "#1 move 1 2 x 4\n",
         {"s.txt:1: move: argument 3 of 4 \"x\" is not a decimal number"}},
        {"bad hex",
         "#1 user u.act 1 2 zz\n",
         {"s.txt:1: user: argument 4 of 4 \"zz\" is not a hexadecimal number"}},
        {"flag out of range",
         "#1 check 2048 1 if 3000 endif\n",
         {"s.txt:1: check: flag 2048 is outside 0 to 2047", "s.txt:1: if: flag 3000 is outside 0 to 2047"}},
        {"endif alone", "#1 endif\n", {"s.txt:1: endif without an open if"}},
        {"elseif alone", "#1\n elseif\n", {"s.txt:2: elseif without an open if"}},
        {"if left open",
         "#3\nif 40\nsay \"x\"\n#4 sfx 1\n",
         {"s.txt:2: if not closed by endif before the end of script 3"}},
        {"bad condition",
         "#1 if x endif if 0 endif\n",
         {"s.txt:1: if: condition \"x\" is not [!]number", "s.txt:1: if: amount \"endif\" is not [!]number",
          "s.txt:1: if not closed by endif before the end of script 1"}},
        {"unclosed text", "#1 say \"never", {"s.txt:1: say: the text is not closed by a double quote"}},
        {"no text", "#1 say\n#2 sfx 1", {"s.txt:1: say: no text between double quotes follows"}},
        {"long line",
         "#1 say \"" + std::string(41, 'a') + "\"",
         {"s.txt:1: say: a text line has 41 characters; the talk box shows 40"}},
        {"forty fit", "#1 say \"" + std::string(40, 'a') + "|b|c|d\"", {}},
        {"five lines",
         "#1 say2 \"a|b|c|d|e\"",
         {"s.txt:1: say2: the text has 5 lines; the talk box shows 4"}},
        {"overlong text",
         "#1 say \"" + std::string(30, 'a') + "|" + std::string(200, 'b') + "\"",
         {"s.txt:1: say: the text has 231 characters; the game keeps 215",
          "s.txt:1: say: a text line has 184 characters; the talk box shows 40"}},
        {"hash in text",
         "#1 say \"see #2\"\n#2 sfx 1",
         {"s.txt:1: say: the text holds '#', which the section lookup takes for the start of a script"}},
        {"duplicate",
         "#1 sfx 1\n#2 sfx 2\n#1 sfx 3\n",
         {"s.txt:3: script 1 is already defined at line 1; this one is never run"}},
        {"talk script missing",
         "#1 talker t.act 1 2 0 9 user0 u.act 1 2 0 1\n",
         {"s.txt:1: talker: script 9 does not exist"}},
        {"ending out of range",
         "#1 visual 5",
         {"s.txt:1: visual: 5 is no ending; the game ends with 0 to 4"}},
        {"text before the first section",
         "; a note\nsay \"x\"\n#1 sfx 1",
         {"s.txt:2: text before the first section is never run"}},
        {"comments before the first section", "; a note\n  ; another\n#1 sfx 1", {}},
        {"mart short", "#1 mart 1 2 3 4\n", {"s.txt:1: mart: argument 5 of 21 is missing"}},
        {"multi-line text keeps lines", "#1 say \"a\nb\"\nfoo\n", {"s.txt:3: unknown command \"foo\""}},
    };
    for (const Case& c : cases) {
        // EXPECT lets the later rows run after a failure, and the name tells which row it was.
        EXPECT_EQ(Check(c.script), c.messages) << c.name;
    }
}

TEST(ScriptCheck, ReferencesToItemsAndScenes) {
    ScriptReferences references;
    references.checkItems = true;
    references.items = {3, 7};
    references.checkScenes = true;
    references.scenes = {"village", "dungeon"};
    // A condition below zero names an item by its positive number: -7 finds 7 in the list, while
    // -9 is reported as item 9. The scene is the first argument of group but the fifth of gate, so
    // an absent name is tried in both positions.
    const std::string script = "#1 give 3 give 4 receive 8 if -7 endif if -9 endif group village 1 2\n"
                               "group cave 1 2 gate 1 2 3 4 tower 5 6\n";
    const std::vector<std::string> expected = {
        "s.txt:1: give: item 4 is not in the item list",
        "s.txt:1: receive: item 8 is not in the item list",
        "s.txt:1: if: item 9 is not in the item list",
        "s.txt:2: group: scene \"cave\" is not in the scene file",
        "s.txt:2: gate: scene \"tower\" is not in the scene file",
    };
    EXPECT_EQ(Check(script, references), expected);
    // Without the lists nothing is said about them.
    EXPECT_TRUE(Check(script).empty());
}

TEST(ScriptCheck, ListsGiveTheirNumbersAndNames) {
    const std::string scenes = "village\n#village\nmap v.tmp ; #not-a-scene? no: a comment\n#dungeon\n";
    const std::set<std::string> names = SceneNamesOf(std::vector<uint8_t>(scenes.begin(), scenes.end()));
    EXPECT_TRUE(names.count("village"));
    EXPECT_TRUE(names.count("dungeon"));
    // Each row holds further plain numbers, 10 and 999; the exact set below shows that only the
    // leading number is taken.
    const std::string items = "5 1000000000000000000 10 \"Key\" \"A key\" \"\" 999\n"
                              "12 1000000000000000000 10 \"Rope\" \"A rope\" \"\" 999\n";
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ItemNumbersOf(std::vector<uint8_t>(items.begin(), items.end())), (std::set<int>{5, 12}));
}

} // namespace
