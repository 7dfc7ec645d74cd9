// morvik-data cat: resolves a resource name exactly as the game does from the current directory and
// writes its content out.
#include "command.h"
#include "tool_files.h"

#include "files/pak_archive.h"

#include <memory>

// Extracts one resource by way of the engine's own lookup. RunCat sorts out the arguments,
// registers the archives, asks for the name and copies the resulting stream to a file or standard
// output. Registration has to come before the lookup, because it is what makes the archives'
// contents findable.
extern const char kCatHelp[] =
    "usage: morvik-data cat NAME [-o FILE]\n"
    "\n"
    "Registers \"visual.pak\", \"morvik.pak\", \"music.pak\", \"hpatch.001\" and \"hpatch.002\" from the\n"
    "current directory in that order, as the game does at start-up, then looks NAME up as the game\n"
    "does (a loose file first, then the newest archive) and writes its content to standard output, or\n"
    "to FILE (\"-\" is standard output too).\n";

int RunCat(std::span<const std::string> args) {
    std::string name;
    std::string output;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            // The increment steps onto the option's value, so a closing -o is caught here before
            // anything is read past the end.
            if (++i == args.size()) {
                return UsageError("-o needs a file");
            }
            output = args[i];
        } else if (name.empty()) {
            name = args[i];
        } else {
            return UsageError("cat takes one name");
        }
    }
    if (name.empty()) {
        return UsageError("cat needs a name");
    }
    // The order decides which copy wins: a name held by both "visual.pak" and "hpatch.002" comes
    // from the latter, unless a loose file of that name exists.
    for (const char* archive : {"visual.pak", "morvik.pak", "music.pak", "hpatch.001", "hpatch.002"}) {
        ProcessPakFile(archive);
    }
    // The caller owns the returned stream, and the unique_ptr releases it on both the success and
    // the failure path.
    std::unique_ptr<UnpackedFileBase> stream(
        UnpackedFileBase::LoadFileFromArchive(name.c_str(), kResourceBufferSize));
    if (stream == nullptr) {
        return Fail(name + ": not found");
    }
    std::string error;
    return WriteStreamContent(*stream, output.empty() ? "-" : output, error) ? 0 : Fail(error);
}
