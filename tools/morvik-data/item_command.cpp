// "morvik-data item check": the content maker's check of an item list.
#include "check_report.h"
#include "command.h"
#include "item_check.h"
#include "tool_files.h"

// A const array at namespace scope has internal linkage unless marked extern; without the word
// here, the command table in main.cpp would not link.
extern const char kItemHelp[] =
    R"(usage: morvik-data item check item00.txt
Reads an item list as the game does and prints one line FILE:LINE: message for each item number outside
1 to 499 or listed twice, code that is not 19 digits, name or description too long, text not closed by a
double quote, value that is not a number, value list over 15 values, and list over 300 items. Exits 1 when
anything is found.
)";

namespace {

int Check(std::span<const std::string> args) {
    // rfind with position 0 matches only at the start, so an argument beginning with "--" is
    // refused as a usage error; a file of such a name needs a path before it.
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
        return UsageError("item check takes one item00.txt");
    }
    std::string error;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(args[0], bytes, error)) {
        return Fail(error);
    }
    return PrintCheckMessages(CheckItemFile(bytes, args[0]));
}

} // namespace

int RunItem(std::span<const std::string> args) {
    return RunCheckSubcommand("item", args, Check);
}
