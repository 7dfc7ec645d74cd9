// morvik-data: reads and writes every data format of the game through the engine's own code.
#include "command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every subcommand, one entry each; the declarations of their run functions stand beside them.
const Command kCommands[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands) {
        if (command.name != nullptr && name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

void PrintOverview(FILE* out) {
    std::fprintf(out, "usage: morvik-data COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command& command : kCommands) {
        if (command.name != nullptr) {
            std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
        }
    }
    std::fprintf(out, "  %-10s %s\n", "help", "explains a command: morvik-data help [COMMAND]");
}

int Help(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintOverview(stdout);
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
    std::vector<std::string> args(argv + 2, argv + argc);
    if (name == "help" || name == "--help" || name == "-h") {
        return Help(args);
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
        return UsageError("unknown command \"" + name + "\"");
    }
    return command->run(args);
}
