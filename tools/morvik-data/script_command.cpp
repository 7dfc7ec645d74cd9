// "morvik-data script check": the writer's check of a dialogue script file.
#include "check_report.h"
#include "command.h"
#include "script_check.h"
#include "tool_files.h"

// The extern gives this const array external linkage, so that other sources can refer to it.
extern const char kScriptHelp[] =
    R"(usage: morvik-data script check script-e.txt [--items item00.txt] [--scenes scene.txt]
Reads a script file as the dialogue window does and prints one line FILE:LINE: message for each unknown
command word, missing or bad argument, unbalanced if/elseif/endif, unclosed text, text line longer than the
talk box shows (40 characters) or text over four lines, duplicate script number, and reference to a script
number that does not exist. With --items, item numbers of "give", "receive", "mart" and "if -N" must be in
the item list; with --scenes, the scenes of "group" and "gate" must be sections of the scene file. Exits 1
when anything is found.
)";

namespace {

// Sorts the arguments into one script path and two optional files, loads what was named and runs
// the check. The options may stand before or after the path; a second path is a usage error, and
// of a repeated option the last value counts.
int Check(std::span<const std::string> args) {
    std::string scriptPath;
    std::string itemsPath;
    std::string scenesPath;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that comes last has no value to take. It then fails this test, is refused as a
        // path because of its leading dashes, and ends in the usage error.
        if (args[i] == "--items" && i + 1 < args.size()) {
            itemsPath = args[++i];
        } else if (args[i] == "--scenes" && i + 1 < args.size()) {
            scenesPath = args[++i];
        } else if (scriptPath.empty() && args[i].rfind("--", 0) != 0) {
            scriptPath = args[i];
        } else {
            return UsageError("script check takes script-e.txt [--items item00.txt] [--scenes scene.txt]");
        }
    }
    if (scriptPath.empty()) {
        return UsageError("script check takes script-e.txt [--items item00.txt] [--scenes scene.txt]");
    }
    std::string error;
    std::vector<uint8_t> script;
    if (!ReadFileBytes(scriptPath, script, error)) {
        return Fail(error);
    }
    ScriptReferences references;
    std::vector<uint8_t> bytes;
    // The flag is set apart from the set so that an empty item list differs from no list at all:
    // with --items and an empty list, each item number checked is reported.
    if (!itemsPath.empty()) {
        if (!ReadFileBytes(itemsPath, bytes, error)) {
            return Fail(error);
        }
        references.checkItems = true;
        references.items = ItemNumbersOf(bytes);
    }
    if (!scenesPath.empty()) {
        // The buffer is reused; ReadFileBytes replaces its content, and the item numbers have
        // already been extracted into their own set.
        if (!ReadFileBytes(scenesPath, bytes, error)) {
            return Fail(error);
        }
        references.checkScenes = true;
        references.scenes = SceneNamesOf(bytes);
    }
    return PrintCheckMessages(CheckScriptFile(script, scriptPath, references));
}

} // namespace

int RunScript(std::span<const std::string> args) {
    return RunCheckSubcommand("script", args, Check);
}
