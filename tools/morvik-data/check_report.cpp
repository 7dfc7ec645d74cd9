/*
 * Collects and prints the problems found by a check. A checker adds messages through a
 * CheckReport, and PrintCheckMessages later turns the list into output and an exit status.
 */
#include "check_report.h"

#include <cstdio>

#include "command.h"

void CheckReport::Report(int line, const std::string& message) {
    messages.push_back(fileName + ":" + std::to_string(line) + ": " + message);
}

int CheckReport::LineOfOffset(std::span<const uint8_t> bytes, int32_t offset) {
    int line = 1;
    for (size_t i = 0; i < bytes.size() && static_cast<int64_t>(i) < offset; ++i) {
        line += bytes[i] == '\n' ? 1 : 0;
    }
    return line;
}

int PrintCheckMessages(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        std::printf("%s\n", message.c_str());
    }
    return messages.empty() ? 0 : 1;
}

int RunCheckSubcommand(const std::string& what, std::span<const std::string> args,
                       int (*check)(std::span<const std::string> args)) {
    if (args.empty()) {
        return UsageError(what + " needs a subcommand: check");
    }
    if (args[0] == "check") {
        return check(args.subspan(1));
    }
    return UsageError("unknown " + what + " subcommand \"" + args[0] + "\"");
}
