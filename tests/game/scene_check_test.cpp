// The content tool's scene check: its messages for bad scene files, read with the loader's keyword table,
// and archives stood in for by a set of entry names and map sizes.
#include "scene_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/scene_keyword_table.h"

namespace {

struct FakeArchives {
    std::set<std::string> entries;
    std::map<std::string, std::pair<int32_t, int32_t>> maps; // maps that read, with their size in cells

    SceneArchives Archives() const {
        SceneArchives archives;
        archives.check = true;
        archives.holds = [this](const std::string& name) { return entries.count(name) != 0; };
        archives.mapSize = [this](const std::string& name, int32_t& width, int32_t& height) {
            const auto found = maps.find(name);
            if (found == maps.end()) {
                return false;
            }
            width = found->second.first;
            height = found->second.second;
            return true;
        };
        return archives;
    }
};

std::vector<std::string> Check(const std::string& text, const SceneArchives& archives = {}) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return CheckSceneFile(bytes, "scene.txt", archives);
}

TEST(SceneCheck, BadScenesGiveExactMessages) {
    struct Case {
        const char* name;
        std::string scene;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"clean",
         "a\n; the start\n#a\nmap m.tmp ; the map\nif !3\nuser rick 1 2 996\nelseif\ncheck 3 1\nendif\n"
         "gate 1 2 3 4 b 5 6\n#b\ngate0 1 1 2 2 a 3 3\nstep 1\n",
         {}},
        {"unknown keyword", "a\n#a\nmusic 1\nmusik 2 3\nmagic 1\n", {"scene.txt:4: unknown keyword musik"}},
        // The loader drops the unknown word's line, so its words are not read as keywords.
        {"unknown keyword's line dropped", "a\n#a\nfoo map bar\n", {"scene.txt:3: unknown keyword foo"}},
        {"missing argument",
         "a\n#a\ndoor d.act 1 2\n#b\n",
         {"scene.txt:3: door: argument 4 of 5 is missing"}},
        {"missing at the end", "a\n#a\ncheck 5", {"scene.txt:3: check: argument 2 of 2 is missing"}},
        {"bad decimal",
         "a\n#a\nitem 1 x 7\n",
         {"scene.txt:3: item: argument 2 of 3 \"x\" is not a decimal number"}},
        {"bad hex",
         "a\n#a\nuser rick 1 2 9g6\n",
         {"scene.txt:3: user: argument 4 of 4 \"9g6\" is not a hexadecimal number"}},
        {"bad condition",
         "a\n#a\nif ?3\nendif\n",
         {"scene.txt:3: if: argument 1 of 1 \"?3\" is not [!]flag"}},
        {"flag out of range",
         "a\n#a\ncheck 2048 1\nif !-1\nendif\nswitch s.act 1 1 0 4000 0\n",
         {"scene.txt:3: check: flag 2048 is outside 0 to 2047",
          "scene.txt:4: if: flag -1 is outside 0 to 2047",
          "scene.txt:6: switch: flag 4000 is outside 0 to 2047"}},
        {"section twice",
         "a\n#a\nmusic 1\n#a\nmusic 2\n",
         {"scene.txt:4: section #a is already defined at line 2; this one is never loaded"}},
        {"section without a name", "a\n#a\n# \n", {"scene.txt:3: a section without a name"}},
        {"gate nowhere",
         "a\n#a\ngate 1 2 3 4 cave 5 6\ngate0 1 2 3 4 a 5 6\n",
         {"scene.txt:3: gate: scene \"cave\" is no section of the file"}},
        {"start nowhere",
         "home\n#a\n",
         {"scene.txt:1: the starting scene: scene \"home\" is no section of the file"}},
        {"no start", "#a\n", {"scene.txt:1: the file does not begin with the scene a new game starts in"}},
        {"text before the first section",
         "a\nmusic 1\n#a\n",
         {"scene.txt:2: \"music\" before the first section is never read"}},
        {"endif alone", "a\n#a\nendif\n", {"scene.txt:3: endif without an open if"}},
        {"elseif alone", "a\n#a\nelseif\n", {"scene.txt:3: elseif without an open if"}},
        {"if open at the section's end",
         "a\n#a\nif 1\nif 2\nendif\n#b\nendif\n",
         {"scene.txt:3: if not closed by endif before the end of section #a",
          "scene.txt:7: endif without an open if"}},
        {"hash in a comment",
         "a\n#a\nmusic 1 ; as in #b\n",
         {"scene.txt:3: a '#' in a comment is taken for the start of a section by the section lookup"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.scene), c.messages) << c.name;
    }
}

TEST(SceneCheck, FilesMustBeInTheArchivesAndItemsOnTheMap) {
    FakeArchives fake;
    fake.entries = {"m.tmp", "broken.tmp", "door.act", "farmer.act"};
    fake.maps = {{"m.tmp", {10, 8}}};
    const std::string scene = "a\n#a\nmap m.tmp\n"
                              "door door.act 1 1 2 5\ndoor gone.act 2 2 2 5\n"
                              "user rick 1 1 996\ntalker farmer.act 2 2 50820 1\nuser nobody.act 3 3 996\n"
                              "item 1 1 7\nitem 10 8 7\nitem 0 4 7\nitem 11 4 7\nitem 4 9 7\nitem x 4 7\n"
                              "#b\nmap lost.tmp\nitem 99 99 7\n#c\nmap broken.tmp\n";
    const std::vector<std::string> expected = {
        "scene.txt:5: door: sprite file \"gone.act\" is in no archive",
        "scene.txt:8: user: character \"nobody.act\" is in no archive",
        // An item whose place is no number is not placed either.
        "scene.txt:14: item: argument 1 of 3 \"x\" is not a decimal number",
        // Items are placed against the map at the end of their section.
        "scene.txt:11: item: cell (0, 4) is outside the map's cells (1, 1) to (10, 8)",
        "scene.txt:12: item: cell (11, 4) is outside the map's cells (1, 1) to (10, 8)",
        "scene.txt:13: item: cell (4, 9) is outside the map's cells (1, 1) to (10, 8)",
        // A map in no archive has no size: its items are not placed against it.
        "scene.txt:16: map: map \"lost.tmp\" is in no archive",
        "scene.txt:19: map: \"broken.tmp\" is not a usable map file",
    };
    EXPECT_EQ(Check(scene, fake.Archives()), expected);
    // Without archives neither files nor item places are looked at.
    EXPECT_EQ(Check(scene), (std::vector<std::string>{expected[2]}));
}

// The check reads its argument lists from the loader's own table: what the table promises for each
// keyword is what a line of it must hold.
TEST(SceneCheck, EveryKeywordOfTheLoaderIsKnown) {
    for (const char* word :
         {"if",       "elseif", "endif", "command", "camera",   "talkbox", "door",  "button",
          "movetile", "check",  "music", "type",    "viewport", "magic",   "gate",  "anibg",
          "cloud",    "map",    "user",  "talker",  "box0",     "box",     "noise", "item",
          "switch",   "gate0",  "rect",  "user0",   "step",     "boss"}) {
        const SceneKeyword* keyword = FindSceneKeyword(word);
        ASSERT_NE(keyword, nullptr) << word;
        // A line with one argument too few is reported as missing its last argument.
        const std::string arguments = keyword->arguments;
        if (arguments.empty()) {
            continue;
        }
        std::string line = std::string("a\n#a\n") + word;
        for (size_t i = 0; i + 1 < arguments.size(); ++i) {
            line += " 1";
        }
        const std::vector<std::string> messages = Check(line + "\n#b\n");
        const std::string missing = "scene.txt:3: " + std::string(word) + ": argument " +
                                    std::to_string(arguments.size()) + " of " +
                                    std::to_string(arguments.size()) + " is missing";
        EXPECT_NE(std::find(messages.begin(), messages.end(), missing), messages.end()) << word;
    }
    EXPECT_EQ(FindSceneKeyword("nokeyword"), nullptr);
}

} // namespace
