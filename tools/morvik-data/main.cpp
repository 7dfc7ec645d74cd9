// morvik-data: reads and writes every data format of the game through the engine's own code.
#include "command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// movie_command.cpp
int RunMovie(std::span<const std::string> args);
extern const char kMovieHelp[];

// pak_command.cpp
int RunPak(std::span<const std::string> args);
extern const char kPakHelp[];

// cat_command.cpp
int RunCat(std::span<const std::string> args);
extern const char kCatHelp[];

// audio_command.cpp
int RunAudio(std::span<const std::string> args);
extern const char kAudioHelp[];

// bmp_command.cpp
int RunBmp(std::span<const std::string> args);
extern const char kBmpHelp[];

// act_command.cpp
int RunAct(std::span<const std::string> args);
extern const char kActHelp[];

// font_command.cpp
int RunFont(std::span<const std::string> args);
extern const char kFontHelp[];
int RunTalkbox(std::span<const std::string> args);
extern const char kTalkboxHelp[];
// script_command.cpp
int RunScript(std::span<const std::string> args);
extern const char kScriptHelp[];
// scene_command.cpp and item_command.cpp
int RunScene(std::span<const std::string> args);
extern const char kSceneHelp[];
int RunItem(std::span<const std::string> args);
extern const char kItemHelp[];
// map_command.cpp
int RunMap(std::span<const std::string> args);
extern const char kMapHelp[];

// char_command.cpp
int RunChar(std::span<const std::string> args);
extern const char kCharHelp[];

namespace {

// Every subcommand, one entry each; the declarations of their run functions stand beside them.
const Command kCommands[] = {
    {"pak", "lists, creates and extracts archives (list, create, extract)", kPakHelp, RunPak},
    {"cat", "writes out a resource found as the game finds it", kCatHelp, RunCat},
    {"movie", "reads and builds movie files (info, frame, build)", kMovieHelp, RunMovie},
    {"audio", "sound effects and music tracks to and from WAV (towav, sfx, track)", kAudioHelp, RunAudio},
    {"bmp", "reads BMP pictures as the game does (info, topng)", kBmpHelp, RunBmp},
    {"act", "reads, renders and builds ACT sprites (info, render, build)", kActHelp, RunAct},
    {"map", "reads, renders and builds tile maps (info, render, build)", kMapHelp, RunMap},
    {"font", "builds and renders the dialogue font (build, render)", kFontHelp, RunFont},
    {"talkbox", "draws a talk box as the game does", kTalkboxHelp, RunTalkbox},
    {"script", "checks a dialogue script file (check)", kScriptHelp, RunScript},
    {"scene", "checks a scene file (check)", kSceneHelp, RunScene},
    {"item", "checks an item list (check)", kItemHelp, RunItem},
    {"char", "the playable characters' built-in table, or as a default.txt changes it (list)", kCharHelp,
     RunChar},
    {nullptr, nullptr, nullptr, nullptr},
};

// Compares names exactly and case-sensitively, and returns null when none matches. The pointer
// leads into the static table, so it stays valid for the whole run. "help" has no entry there,
// which is why both callers test for that word before they search.
const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands) {
        // The loop also visits the closing entry, whose name is null. Comparing a std::string with
        // a null pointer is undefined, so the null test must stay first.
        if (command.name != nullptr && name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

// Goes to stdout when help was asked for and to stderr when the command is missing. Names are
// padded to 10 characters, so the summaries line up as long as no name is longer.
void PrintOverview(FILE* out) {
    std::fprintf(out, "usage: morvik-data COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command& command : kCommands) {
        if (command.name != nullptr) {
            std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
        }
    }
    std::fprintf(out, "  %-10s %s\n", "help", "explains a command: morvik-data help [COMMAND]");
}

const char kHelpHelp[] = "usage: morvik-data help [COMMAND]\n"
                         "\n"
                         "Without COMMAND, lists the commands; with one, explains it.\n";

// args are the words after "help"; those past the first are ignored. An unknown name ends in a
// usage error instead of the command list.
int Help(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintOverview(stdout);
        return 0;
    }
    if (args[0] == "help") {
        std::fputs(kHelpHelp, stdout);
        return 0;
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        return UsageError("unknown command \"" + args[0] + "\"");
    }
    std::fputs(command->help, stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintOverview(stderr);
        return 2;
    }
    std::string name = argv[1];
    // With argc at least 2, argv + 2 is at most argv + argc, so a lone "pak" gives an empty list.
    std::vector<std::string> args(argv + 2, argv + argc);
    // The help spellings count only as the first word: "map --help" goes to RunMap, which refuses
    // it as an unknown subcommand.
    if (name == "help" || name == "--help" || name == "-h") {
        return Help(args);
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
        return UsageError("unknown command \"" + name + "\"");
    }
    // run gets a span that views args without owning the strings. The vector lives until run
    // returns, so a command must copy what it wants to keep for longer.
    return command->run(args);
}
