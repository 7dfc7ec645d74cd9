/*
 * Reads a scene file word by word and collects messages about its mistakes, going on after each
 * one. Run takes the starting scene and then each '#' section; CheckSection looks up the keywords,
 * CheckLine reads as many arguments as the keyword's argument string has letters, and
 * CheckArgument tests each by its letter. What cannot be judged at once is kept: open ifs and item
 * cells until the section ends, scene names until the file ends. All of them share one reader, so
 * each must leave it where the next one expects it.
 */
#include "scene_check.h"

#include <cstring>
#include <map>

#include "characters/character_stats.h"
#include "check_report.h"
#include "dialogue/script_reader.h"
#include "game/scene_keyword_codes.h"
#include "game/scene_keyword_table.h"
#include "scene/game_flags.h"

namespace {

constexpr int kMostArguments = 8; // of "movetile"

class SceneChecker {
public:
    SceneChecker(std::span<const uint8_t> bytes, const std::string& fileName, const SceneArchives& archives)
        : bytes(bytes), report(fileName), archives(archives), reader(bytes, 0, 1) {}

    std::vector<std::string> Run();

private:
    // What has to be remembered within one section; CheckSection starts each section with a fresh
    // one.
    struct Section {
        int32_t mapWidth = -1; // of the section's map, -1 until one is read
        int32_t mapHeight = -1;
        // Lines of the ifs not yet closed, the innermost last.
        std::vector<int32_t> openIfs;
        struct Item {
            int32_t x, y, line;
        };
        std::vector<Item> items;
    };
    struct GateReference {
        std::string scene;
        int32_t line;
        std::string keyword;
    };

    // The lines of one section, up to the next '#' or the end.
    void CheckSection(const std::string& name);
    void CheckLine(const SceneKeyword& keyword, int line, Section& section);
    // False when a number argument is no number.
    bool CheckArgument(const SceneKeyword& keyword, int index, const char* word, int line, Section& section,
                       int32_t (&values)[kMostArguments]);
    // Skips a ';' comment to the end of its line; a '#' in it is where the section lookup, which reads
    // bytes and not words, sees a section start.
    void SkipComment();
    void CheckFile(const char* keyword, const char* what, const char* name, int line);
    void EndSection(const std::string& name, Section& section);

    std::span<const uint8_t> bytes;
    CheckReport report;
    // Held by reference: the caller's archives must outlive the checker.
    const SceneArchives& archives;
    ScriptReader reader;
    std::map<std::string, int32_t> sectionLines; // name -> line of its '#'
    std::vector<GateReference> gates;
};

std::vector<std::string> SceneChecker::Run() {
    const char* first = reader.NextWord();
    while (first[0] == ';') {
        SkipComment();
        first = reader.NextWord();
    }
    // A file that starts with '#' lacks only the starting scene; its sections are still checked
    // below, because the reader gives the '#' word again.
    if (first[0] == '\0' || first[0] == '#') {
        report.Report(reader.Line(), "the file does not begin with the scene a new game starts in");
    } else {
        gates.push_back({first, reader.Line(), "the starting scene"});
        // Only comments may follow before the first section; anything else is never read.
        bool reported = false;
        for (const char* word = reader.NextWord(); word[0] != '\0' && word[0] != '#';
             word = reader.NextWord()) {
            if (word[0] == ';') {
                SkipComment();
            } else if (!reported) {
                report.Report(reader.Line(),
                              std::string("\"") + word + "\" before the first section is never read");
                // One message stands for all the stray words before the first section.
                reported = true;
            }
        }
    }
    while (!reader.AtEnd()) {
        const char* word = reader.NextWord();
        // Both the loop above and CheckSection stop only at a '#' or at the end, so any other word
        // here is the empty one at the end of the text.
        if (word[0] != '#') {
            break;
        }
        const std::string name = word + 1;
        const int line = reader.Line();
        // The reader gives a '#' word back each time: the section's lines are read by a reader of their own
        // that starts after the name.
        reader = ScriptReader(bytes, reader.Offset() + static_cast<int32_t>(std::strlen(word)), line);
        const auto [known, inserted] = sectionLines.try_emplace(name, line);
        if (name.empty()) {
            report.Report(line, "a section without a name");
        } else if (!inserted) {
            report.Report(line, "section #" + name + " is already defined at line " +
                                    std::to_string(known->second) + "; this one is never loaded");
        }
        // Unnamed and repeated sections are checked as well, so mistakes in them are not hidden.
        CheckSection(name);
    }
    // Done last because a scene may be named before its section appears. Names must match exactly,
    // including case.
    for (const GateReference& gate : gates) {
        if (sectionLines.count(gate.scene) == 0) {
            report.Report(gate.line,
                          gate.keyword + ": scene \"" + gate.scene + "\" is no section of the file");
        }
    }
    return report.TakeMessages();
}

void SceneChecker::CheckSection(const std::string& name) {
    Section section;
    for (;;) {
        const char* word = reader.NextWord();
        // A '#' is left for Run, which reads it again as the start of the next section.
        if (word[0] == '\0' || word[0] == '#') {
            break;
        }
        if (word[0] == ';') {
            SkipComment();
            continue;
        }
        const int line = reader.Line();
        const SceneKeyword* keyword = FindSceneKeyword(word);
        if (keyword == nullptr) {
            // The loader drops the rest of the line.
            report.Report(line, std::string("unknown keyword ") + word);
            reader.SkipLine();
            continue;
        }
        CheckLine(*keyword, line, section);
    }
    EndSection(name, section);
}

// Uses up the keyword's arguments, so that the next word CheckSection reads is a keyword again.
void SceneChecker::CheckLine(const SceneKeyword& keyword, int line, Section& section) {
    if (keyword.code == scene_keyword::kIf) {
        section.openIfs.push_back(line);
    } else if (keyword.code == scene_keyword::kElseIf && section.openIfs.empty()) {
        report.Report(line, "elseif without an open if");
    } else if (keyword.code == scene_keyword::kEndIf) {
        if (section.openIfs.empty()) {
            report.Report(line, "endif without an open if");
        } else {
            section.openIfs.pop_back();
        }
    }
    // One letter per argument, so the length of the string is the number of words to read.
    const int total = static_cast<int>(std::strlen(keyword.arguments));
    int32_t values[kMostArguments] = {};
    bool numbersRead = true;
    for (int index = 0; index < total; ++index) {
        const char* word = reader.NextWord();
        // Only the end of the text or a '#' makes an argument missing; words on the following line
        // are taken as arguments.
        if (word[0] == '\0' || word[0] == '#') {
            report.Report(line, std::string(keyword.word) + ": argument " + std::to_string(index + 1) +
                                    " of " + std::to_string(total) + " is missing");
            return;
        }
        // CheckArgument stands to the left of && so that it runs for every argument; the other way
        // round, the arguments after a bad number would go unchecked.
        numbersRead = CheckArgument(keyword, index, word, reader.Line(), section, values) && numbersRead;
    }
    // An unreadable coordinate leaves 0 in values, which would bring a second, misleading message
    // about a cell outside the map.
    if (keyword.code == scene_keyword::kItem && numbersRead) {
        section.items.push_back({values[0], values[1], line});
    }
}

// The letters 'd', 'f' and 'c' take decimal numbers, the last two being flags, and 'h' a
// hexadecimal one; 'g' names a scene, 's' a sprite file, 'n' a character and 'm' a map. The result
// tells only whether a number could be read: a flag out of range or a missing file is reported but
// still gives true.
bool SceneChecker::CheckArgument(const SceneKeyword& keyword, int index, const char* word, int line,
                                 Section& section, int32_t (&values)[kMostArguments]) {
    const char kind = keyword.arguments[index];
    const std::string where = std::string(keyword.word) + ": argument " + std::to_string(index + 1) + " of " +
                              std::to_string(std::strlen(keyword.arguments));
    int32_t value = 0;
    const bool decimal = kind == 'd' || kind == 'f' || kind == 'c';
    // A 'c' argument may begin with '!': for "!12" the digits are "12", while a message still
    // shows the whole word.
    const char* digits = kind == 'c' && word[0] == '!' ? word + 1 : word;
    if (decimal && !ParseScriptDecimal(digits, &value)) {
        report.Report(line,
                      where + " \"" + word + "\" is not " + (kind == 'c' ? "[!]flag" : "a decimal number"));
        return false;
    }
    if (kind == 'h' && !ParseScriptHex(word, &value)) {
        report.Report(line, where + " \"" + word + "\" is not a hexadecimal number");
        return false;
    }
    // Arguments past the eighth are checked but not stored, which keeps the write inside the
    // array.
    if (index < kMostArguments) {
        values[index] = value;
    }
    if ((kind == 'f' || kind == 'c') && (value < 0 || value >= kGameFlagCount)) {
        report.Report(line, std::string(keyword.word) + ": flag " + std::to_string(value) +
                                " is outside 0 to " + std::to_string(kGameFlagCount - 1));
    } else if (kind == 'g') {
        gates.push_back({word, line, keyword.word});
    } else if (kind == 's' || (kind == 'n' && FindDefaultCharacterRow(word) < 0)) {
        // A character reaches this point only if it has no default row; its name must then be
        // found in the archives.
        CheckFile(keyword.word, kind == 's' ? "sprite file" : "character", word, line);
    } else if (kind == 'm') {
        CheckFile(keyword.word, "map", word, line);
        int32_t width = 0;
        int32_t height = 0;
        // The size is read only from a map that exists, so a missing one gets CheckFile's message
        // alone. The locals keep a failed read from changing the section's size; with several maps
        // in a section, the last one read counts.
        if (archives.check && archives.holds(word) && archives.mapSize(word, width, height)) {
            section.mapWidth = width;
            section.mapHeight = height;
        } else if (archives.check && archives.holds(word)) {
            report.Report(line, std::string(keyword.word) + ": \"" + word + "\" is not a usable map file");
        }
    }
    return true;
}

void SceneChecker::SkipComment() {
    const int line = reader.Line();
    // Only looks at the bytes ahead without moving the reader, and stops at the first '#', so a
    // comment gets at most one message. SkipLine then does the actual skipping.
    for (size_t i = static_cast<size_t>(reader.Offset()); i < bytes.size() && bytes[i] != '\n'; ++i) {
        if (bytes[i] == '#') {
            report.Report(line,
                          "a '#' in a comment is taken for the start of a section by the section lookup");
            break;
        }
    }
    reader.SkipLine();
}

void SceneChecker::CheckFile(const char* keyword, const char* what, const char* name, int line) {
    // With archives.check off, no name is looked up and nothing is reported.
    if (archives.check && !archives.holds(name)) {
        report.Report(line, std::string(keyword) + ": " + what + " \"" + name + "\" is in no archive");
    }
}

// Items are judged here and not when read, because the map may be named after them in the section.
void SceneChecker::EndSection(const std::string& name, Section& section) {
    for (int32_t line : section.openIfs) {
        report.Report(line, "if not closed by endif before the end of section #" + name);
    }
    // No size is known when the section has no usable map or the archives are not checked; the
    // items then go untested.
    if (section.mapWidth < 0) {
        return;
    }
    // The map's cells lie from (1, 1) to (width, height): the scene keeps one border cell on the top and
    // left, and one on the right and bottom that nothing stands on.
    for (const Section::Item& item : section.items) {
        // On a map of 20 x 15, cell (20, 15) passes, while (21, 15) and (0, 3) are reported.
        if (item.x < 1 || item.y < 1 || item.x > section.mapWidth || item.y > section.mapHeight) {
            report.Report(item.line, "item: cell (" + std::to_string(item.x) + ", " + std::to_string(item.y) +
                                         ") is outside the map's cells (1, 1) to (" +
                                         std::to_string(section.mapWidth) + ", " +
                                         std::to_string(section.mapHeight) + ")");
        }
    }
}

} // namespace

std::vector<std::string> CheckSceneFile(std::span<const uint8_t> bytes, const std::string& fileName,
                                        const SceneArchives& archives) {
    // The checker lives for this one call, so nothing carries over from one file to the next.
    return SceneChecker(bytes, fileName, archives).Run();
}
