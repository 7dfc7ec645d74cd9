/*
 * Walks a dialogue script from front to back and collects a message for each mistake found. Run
 * locates the first '#', then takes the sections in turn: ReadSectionStart gets the number, and a
 * ScriptReader started just behind it feeds CheckSection, which passes known commands to
 * CheckCommand for their arguments. The reader's offset and line after one section are where the
 * next begins, so each check must consume exactly the words its command owns. References between
 * scripts are settled last, once the section numbers are known. Two separate helpers build the
 * item and scene sets to compare against.
 */
#include "script_check.h"

#include "check_report.h"

#include <cstring>
#include <map>

#include "core/item_table.h"
#include "dialogue/script_commands.h"
#include "dialogue/script_file.h"
#include "dialogue/script_reader.h"
#include "files/memory_stream.h"
#include "files/text_records.h"
#include "graphics/talkbox.h"
#include "scene/game_flags.h"

namespace {

// Conditions 1 to 16 have meanings of their own and are not range-checked as flags; larger numbers
// must be below kGameFlagCount.
constexpr int kLastSpecialCondition = 16;
constexpr int kQuestionCondition = 12;
constexpr int kLastEnding = 4;

bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Holds a view of the script and a reference to the caller's ScriptReferences, so both must
// outlive the checker; only the stream has its own copy of the bytes. Made for a single Run, since
// the section lines and script references pile up in the members.
class ScriptChecker {
public:
    ScriptChecker(std::span<const uint8_t> bytes, const std::string& fileName,
                  const ScriptReferences& references)
        : bytes(bytes), report(fileName), references(references),
          stream(std::vector<uint8_t>(bytes.begin(), bytes.end())) {}

    std::vector<std::string> Run();

private:
    // The offset is the first byte behind the number, and the line is the one that offset lies on,
    // which need not be the line of the '#'.
    struct SectionStart {
        int32_t number;
        int32_t offset;
        int32_t line;
    };
    // Reads the number after the '#' at offset, as the section lookup reads it.
    SectionStart ReadSectionStart(int32_t offset, int32_t line);
    void CheckSection(const SectionStart& start, ScriptReader& reader);
    void CheckCommand(const ScriptCommand& command, ScriptReader& reader);
    void CheckCondition(ScriptReader& reader);
    void CheckText(const char* command, ScriptReader& reader);
    void CheckReference(const ScriptCommand& command, int index, const char* word, int32_t value, int line);
    void Report(int line, const std::string& message) { report.Report(line, message); }

    std::span<const uint8_t> bytes;
    CheckReport report;
    const ScriptReferences& references;
    UnpackedFileMemory stream;               // the same bytes, for reading section numbers as the lookup does
    std::map<int32_t, int32_t> sectionLines; // script number -> line of its '#'
    // A mention of another script, kept until the whole file has been read because the script it
    // names may be defined further down.
    struct Reference {
        int32_t number;
        int32_t line;
        std::string command;
    };
    std::vector<Reference> scriptReferences;
    int32_t currentScript = 0;
};

// Goes through the stream with the "%d" read rather than parsing the digits here, so that the
// number and the place where reading stops are those of the lookup. Line breaks passed on the way
// are then counted, which keeps the line in step with the returned offset.
ScriptChecker::SectionStart ScriptChecker::ReadSectionStart(int32_t offset, int32_t line) {
    stream.setFilePointer(offset + 1, 0);
    int32_t number = 0;
    ReadInterpolatableString(&stream, "%d", &number);
    const int32_t after = stream.getFilePointer();
    for (int32_t i = offset; i < after; ++i) {
        line += bytes[static_cast<size_t>(i)] == '\n' ? 1 : 0;
    }
    return {number, after, line};
}

// Checks the stretch before the first '#', then each section, then the collected script
// references. Without any '#' the section loop does not run, and only stray text can be reported.
std::vector<std::string> ScriptChecker::Run() {
    int32_t line = 1;
    size_t first = 0;
    // The search looks at raw bytes, so a '#' inside a ';' comment also counts as the start of the
    // first section.
    while (first < bytes.size() && bytes[first] != '#') {
        line += bytes[first] == '\n' ? 1 : 0;
        ++first;
    }
    // Before the first section only blanks and ';' comments belong.
    int32_t textLine = 1;
    for (size_t i = 0; i < first; ++i) {
        if (bytes[i] == ';') {
            // Stops on the line break instead of passing it, so that the test below still counts
            // the line.
            while (i < first && bytes[i] != '\n') {
                ++i;
            }
        }
        if (i < first && bytes[i] == '\n') {
            ++textLine;
        } else if (i < first && !IsBlank(bytes[i])) {
            Report(textLine, "text before the first section is never run");
            // One message is enough: the loop ends at the first stray byte instead of reporting
            // each one after it.
            break;
        }
    }
    int32_t offset = static_cast<int32_t>(first);
    while (offset < static_cast<int32_t>(bytes.size())) {
        // Kept apart because line moves on to the end of the section, while a duplicate is
        // reported at its own '#'.
        const int32_t sectionLine = line;
        const SectionStart start = ReadSectionStart(offset, line);
        ScriptReader reader(bytes, start.offset, start.line);
        currentScript = start.number;
        const auto [known, inserted] = sectionLines.try_emplace(start.number, sectionLine);
        if (!inserted) {
            Report(sectionLine, "script " + std::to_string(start.number) + " is already defined at line " +
                                    std::to_string(known->second) + "; this one is never run");
        }
        CheckSection(start, reader);
        // The reader stops at the next section's '#' or at the end.
        offset = reader.Offset();
        line = reader.Line();
    }
    for (const Reference& reference : scriptReferences) {
        // Number 0 is accepted as a reference without a section of that number.
        if (reference.number != 0 && sectionLines.count(reference.number) == 0) {
            Report(reference.line,
                   reference.command + ": script " + std::to_string(reference.number) + " does not exist");
        }
    }
    return report.TakeMessages();
}

// Reads command words until the end of the file or the next '#', tracking open ifs as a stack of
// their line numbers. An endif takes off the innermost one; whatever is left at the end is
// reported at the line of its own if.
void ScriptChecker::CheckSection(const SectionStart& start, ScriptReader& reader) {
    std::vector<int32_t> openIfs;
    for (;;) {
        const char* word = reader.NextWord();
        if (word[0] == '\0' || word[0] == '#') {
            break;
        }
        if (word[0] == ';') {
            reader.SkipLine();
            continue;
        }
        const int line = reader.Line();
        const ScriptCommand* command = FindScriptCommand(word);
        if (command == nullptr) {
            Report(line, std::string("unknown command \"") + word + "\"");
            // No argument list is known for such a word, so nothing is skipped: the words behind
            // it are looked up as commands next and may bring further messages.
            continue;
        }
        if (ScriptCommandNotAllowed(command->code)) {
            Report(line, std::string("\"") + word + "\" is not allowed in scripts");
            continue;
        }
        if (command->code == kScriptIf) {
            openIfs.push_back(line);
        } else if (command->code == kScriptElseIf && openIfs.empty()) {
            Report(line, "elseif without an open if");
        } else if (command->code == kScriptEndIf) {
            if (openIfs.empty()) {
                Report(line, "endif without an open if");
            } else {
                openIfs.pop_back();
            }
        }
        // Runs even after an unbalanced elseif or endif, so that the command's arguments are
        // consumed and not mistaken for commands.
        CheckCommand(*command, reader);
    }
    for (int32_t line : openIfs) {
        Report(line, "if not closed by endif before the end of script " + std::to_string(start.number));
    }
}

// Walks the command's argument string, one letter per argument: 'c' is a condition, 't' a quoted
// text, 'd' a decimal and 'h' a hexadecimal number. Other letters stand for plain words, which are
// not parsed.
void ScriptChecker::CheckCommand(const ScriptCommand& command, ScriptReader& reader) {
    // Remembered before any argument is read: when one is missing, the reader may already be lines
    // further on, at the next section or the end of the file.
    const int commandLine = reader.Line();
    const int total = static_cast<int>(std::strlen(command.arguments));
    for (int index = 0; index < total; ++index) {
        const char kind = command.arguments[index];
        if (kind == 'c') {
            CheckCondition(reader);
            continue;
        }
        if (kind == 't') {
            CheckText(command.word, reader);
            continue;
        }
        const char* word = reader.NextWord();
        const int line = reader.Line();
        const std::string where = std::string(command.word) + ": argument " + std::to_string(index + 1) +
                                  " of " + std::to_string(total);
        if (word[0] == '\0' || word[0] == '#') {
            Report(commandLine, where + " is missing");
            return;
        }
        // Stays 0 for plain words, which CheckReference judges by their spelling. A number that
        // fails to parse does not reach CheckReference, so it is not reported a second time as a
        // bad flag or item 0.
        int32_t value = 0;
        if (kind == 'd' && !ParseScriptDecimal(word, &value)) {
            Report(line, where + " \"" + word + "\" is not a decimal number");
        } else if (kind == 'h' && !ParseScriptHex(word, &value)) {
            Report(line, where + " \"" + word + "\" is not a hexadecimal number");
        } else {
            CheckReference(command, index, word, value, line);
        }
    }
}

// Decides from the command code and the argument's position what the value refers to. The index
// counts from 0, so index 4 is the fifth argument, while the messages of CheckCommand count from
// 1.
void ScriptChecker::CheckReference(const ScriptCommand& command, int index, const char* word, int32_t value,
                                   int line) {
    const std::string name = command.word;
    const bool flag = (command.code == kScriptCheck || command.code == kScriptMoney) && index == 0;
    if (flag && (value < 0 || value >= kGameFlagCount)) {
        Report(line, name + ": flag " + std::to_string(value) + " is outside 0 to " +
                         std::to_string(kGameFlagCount - 1));
    }
    // In a mart line the items start at index kMerchantValues, and a 0 there is passed over; give
    // and receive have no such exception for 0.
    const bool item = ((command.code == kScriptGive || command.code == kScriptReceive) && index == 0) ||
                      (command.code == kScriptMart && index >= kMerchantValues && value != 0);
    if (item && references.checkItems && references.items.count(value) == 0) {
        Report(line, name + ": item " + std::to_string(value) + " is not in the item list");
    }
    const bool scene =
        (command.code == kScriptGroup && index == 0) || (command.code == kScriptGate && index == 4);
    if (scene && references.checkScenes && references.scenes.count(word) == 0) {
        Report(line, name + ": scene \"" + word + "\" is not in the scene file");
    }
    if ((command.code == kScriptTalker || command.code == kScriptUserZero) && index == 4) {
        // Cannot be judged yet, as later sections are still unread; Run compares the list with
        // sectionLines at the end.
        scriptReferences.push_back({value, line, name});
    }
    if (command.code == kScriptVisual && (value < 0 || value > kLastEnding)) {
        Report(line, name + ": " + std::to_string(value) + " is no ending; the game ends with 0 to 4");
    }
}

// Reads one word, or two when the number is 0. The sign and size choose the meaning: 0 is followed
// by an amount of gold, -7 stands for item 7, 1 to 16 are the special conditions and anything
// above is a flag. A leading '!' is stepped over before parsing, for the condition and the amount
// alike.
void ScriptChecker::CheckCondition(ScriptReader& reader) {
    const char* word = reader.NextWord();
    const int line = reader.Line();
    if (word[0] == '\0' || word[0] == '#') {
        Report(line, "if: the condition is missing");
        return;
    }
    int32_t number = 0;
    if (!ParseScriptDecimal(word + (word[0] == '!' ? 1 : 0), &number)) {
        Report(line, std::string("if: condition \"") + word + "\" is not [!]number");
        return;
    }
    // The amount belongs to the condition and must be consumed here, or CheckSection would take it
    // for a command.
    if (number == 0) {
        const char* amount = reader.NextWord();
        int32_t value = 0;
        if (amount[0] == '\0' || amount[0] == '#') {
            Report(reader.Line(), "if: condition 0 needs an amount of gold");
        } else if (!ParseScriptDecimal(amount + (amount[0] == '!' ? 1 : 0), &value)) {
            Report(reader.Line(), std::string("if: amount \"") + amount + "\" is not [!]number");
        }
    } else if (number < 0 && references.checkItems && references.items.count(-number) == 0) {
        Report(line, "if: item " + std::to_string(-number) + " is not in the item list");
    } else if (number > kLastSpecialCondition && number >= kGameFlagCount) {
        Report(line, "if: flag " + std::to_string(number) + " is outside 0 to " +
                         std::to_string(kGameFlagCount - 1));
    } else if (number == kQuestionCondition && word[0] == '!') {
        Report(line, "if: the question takes no '!'");
    }
}

// Reads the text far past what the game keeps, so the message can give its real length. Line width
// and line count are then measured on the kept part alone, because only that can appear in the
// talk box. A missing opening quote ends the checks; a missing closing one does not.
void ScriptChecker::CheckText(const char* command, ScriptReader& reader) {
    bool opened = false;
    bool terminated = false;
    const std::string text = reader.ReadText(kMaxScriptFileBytes, &opened, &terminated);
    const int line = reader.Line();
    if (!opened) {
        Report(line, std::string(command) + ": no text between double quotes follows");
        return;
    }
    if (!terminated) {
        Report(line, std::string(command) + ": the text is not closed by a double quote");
    }
    if (static_cast<int>(text.size()) > kSpokenTextLimit) {
        Report(line, std::string(command) + ": the text has " + std::to_string(text.size()) +
                         " characters; the game keeps " + std::to_string(kSpokenTextLimit));
    }
    const std::string kept = text.substr(0, kSpokenTextLimit);
    const TextExtent extent = MeasureTalkText(kept.data(), static_cast<int>(kept.size()));
    if (extent.longestLine > kTalkboxVisibleColumns) {
        Report(line, std::string(command) + ": a text line has " + std::to_string(extent.longestLine) +
                         " characters; the talk box shows " + std::to_string(kTalkboxVisibleColumns));
    }
    if (extent.lines > kTextMaskLines) {
        Report(line, std::string(command) + ": the text has " + std::to_string(extent.lines) +
                         " lines; the talk box shows " + std::to_string(kTextMaskLines));
    }
    // Searches the whole text, not just the kept part: the section lookup works on the file, where
    // the cut-off characters are present too.
    if (text.find('#') != std::string::npos) {
        Report(line, std::string(command) +
                         ": the text holds '#', which the section lookup takes for the start of a script");
    }
}

} // namespace

std::vector<std::string> CheckScriptFile(std::span<const uint8_t> bytes, const std::string& fileName,
                                         const ScriptReferences& references) {
    return ScriptChecker(bytes, fileName, references).Run();
}

// ReadItemList leaves its records in the shared table RawItemCollection62k, so the numbers are
// picked up from there right after the call. The first record numbered 0 ends the list, as does
// the end of the table.
std::set<int> ItemNumbersOf(std::span<const uint8_t> itemList) {
    UnpackedFileMemory stream(std::vector<uint8_t>(itemList.begin(), itemList.end()));
    ReadItemList(&stream, "item00.txt");
    std::set<int> numbers;
    for (int i = 0; i < kRawItemRecords && RawItemCollection62k[i].number != 0; ++i) {
        numbers.insert(RawItemCollection62k[i].number);
    }
    return numbers;
}

// Takes every '#' in the bytes as the start of a name that runs to the next blank or the end:
// "#town" followed by a line break gives "town". Repeated names collapse in the set.
std::set<std::string> SceneNamesOf(std::span<const uint8_t> sceneFile) {
    std::set<std::string> names;
    for (size_t i = 0; i < sceneFile.size(); ++i) {
        if (sceneFile[i] != '#') {
            continue;
        }
        std::string name;
        for (size_t k = i + 1; k < sceneFile.size() && !IsBlank(sceneFile[k]); ++k) {
            name.push_back(static_cast<char>(sceneFile[k]));
        }
        names.insert(name);
    }
    return names;
}
