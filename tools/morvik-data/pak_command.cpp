// morvik-data pak: lists, creates and extracts archives, reading them through the engine's own directory
// reader and entry streams.
#include "command.h"
#include "tool_files.h"

#include "files/file_handles.h"
#include "files/handle_streams.h"
#include "files/pak_archive.h"
#include "files/pak_writer.h"
#include "files/printable_text.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

extern const char kPakHelp[] =
    "usage: morvik-data pak list ARCHIVE\n"
    "       morvik-data pak create ARCHIVE [--store] [NAME=]FILE...\n"
    "       morvik-data pak extract ARCHIVE [-C DIR] [NAME...]\n"
    "\n"
    "list     prints one line per directory record: NAME TYPE STORED SIZE, where TYPE is stored,\n"
    "         compressed or type-N, STORED the bytes it occupies and SIZE the bytes it yields.\n"
    "create   writes ARCHIVE holding each FILE as an entry named by the file's base name, or by NAME.\n"
    "         Each entry is compressed when that makes it smaller, unless --store is given. The same\n"
    "         inputs always give the same bytes.\n"
    "extract  writes the content of every entry, or of the named ones (matched as the game matches\n"
    "         names, ignoring case), into DIR (default: the current directory; made when missing). A '/'\n"
    "         in an entry name becomes '\\' in the file name, which is how the game finds such a loose\n"
    "         file. Names with bytes that are not printable are listed with them as \\xNN.\n";

namespace {

// The result may point into buffer, which must then outlive its use. The longest text, "type-255",
// takes nine bytes with its terminator.
const char* TypeName(uint8_t type, char* buffer, size_t size) {
    if (type == kPakEntryStored) {
        return "stored";
    }
    if (type == kPakEntryCompressed) {
        return "compressed";
    }
    std::snprintf(buffer, size, "type-%u", static_cast<unsigned>(type));
    return buffer;
}

// Opens and reads the directory of an archive on disk; null after reporting why.
std::unique_ptr<UnpackedFilePakStruct> OpenArchive(const std::string& path) {
    int32_t handle = ReadFileFixedSize(path.c_str(), kOpenBinaryReadOnly, 0);
    if (handle < 0) {
        Fail(path + ": cannot open");
        return nullptr;
    }
    std::string reason;
    auto archive = ReadPakDirectory(std::make_unique<UnpackedFileTiny>(handle), path.c_str(), &reason);
    if (archive == nullptr) {
        Fail(path + ": " + reason);
    }
    return archive;
}

// Changes only the ASCII letters, whatever the locale: "Door.SPR" becomes "door.spr", and bytes
// above 127 stay as they are. Create and Extract compare names in this form but keep the original
// spelling for entries, files and messages.
std::string Lowered(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return name;
}

int List(std::span<const std::string> args) {
    if (args.size() != 1) {
        return UsageError("pak list takes one archive");
    }
    auto archive = OpenArchive(args[0]);
    if (archive == nullptr) {
        return 1;
    }
    // Every record is listed, including repeated names and types that Extract passes over.
    for (const ArchiveEntry& entry : archive->entries) {
        char type[16];
        std::printf("%s %s %u %u\n", PrintableText(entry.name).c_str(),
                    TypeName(entry.type, type, sizeof type), entry.storedLength, entry.contentSize);
    }
    return 0;
}

// Works in two passes: all arguments are checked before a source file is read, and the archive is
// written only once every entry has been made. A bad argument or an unreadable file thus ends the
// command before the archive is touched.
int Create(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("pak create needs an archive and its files");
    }
    bool store = false;
    std::vector<std::pair<std::string, std::string>> sources; // entry name, file
    std::set<std::string> names;
    for (const std::string& arg : args.subspan(1)) {
        if (arg == "--store") {
            // Takes effect in the second pass, so it holds for every entry, also for files named
            // before it on the command line.
            store = true;
            continue;
        }
        if (arg.starts_with("-")) {
            return UsageError("pak create: unknown option " + arg);
        }
        // Only the first '=' separates: "a=b=c" stores file "b=c" as entry "a". Without one,
        // "art/door.spr" becomes entry "door.spr". A path that itself contains '=' needs a NAME=
        // in front.
        size_t equals = arg.find('=');
        std::string path = equals == std::string::npos ? arg : arg.substr(equals + 1);
        std::string name = equals == std::string::npos ? std::filesystem::path(arg).filename().string()
                                                       : arg.substr(0, equals);
        // Also catches "=file" and a path ending in a slash, both of which give an empty name.
        if (name.empty() || name.size() > static_cast<size_t>(kMaxResourceNameLength)) {
            return Fail("\"" + name + "\": an entry name must have 1 to 127 characters");
        }
        if (!names.insert(Lowered(name)).second) {
            return Fail(name + ": two entries of that name (names ignore case)");
        }
        sources.emplace_back(std::move(name), std::move(path));
    }
    if (sources.empty()) {
        return UsageError("pak create needs at least one file");
    }
    std::vector<PakSourceEntry> entries;
    std::string error;
    for (const auto& [name, path] : sources) {
        std::vector<uint8_t> content;
        if (!ReadFileBytes(path, content, error)) {
            return Fail(error);
        }
        entries.push_back(MakePakEntry(name, content, !store));
    }
    std::vector<uint8_t> archive;
    // The file is written only if the build succeeded, and error holds the reason of whichever
    // step failed.
    if (!BuildPakArchive(entries, archive, error) || !WriteFileBytes(args[0], archive, error)) {
        return Fail(error);
    }
    return 0;
}

// Once the archive is open and the directory exists, a failure with one entry only sets the exit
// status; the remaining entries are still extracted.
int Extract(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("pak extract needs an archive");
    }
    std::string directory = ".";
    std::vector<std::string> wanted;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-C") {
            // Steps on to the option's value, so the loop does not take the directory for an entry
            // name. If -C is repeated, the last one counts.
            if (++i == args.size()) {
                return UsageError("-C needs a directory");
            }
            directory = args[i];
        } else {
            wanted.push_back(args[i]);
        }
    }
    auto archive = OpenArchive(args[0]);
    if (archive == nullptr) {
        return 1;
    }
    std::error_code code;
    std::filesystem::create_directories(directory, code);
    // The error code is tested and not the return value, which is also false when the directory
    // already exists.
    if (code) {
        return Fail(directory + ": " + code.message());
    }
    int status = 0;
    std::set<std::string> done;
    auto extract = [&](const ArchiveEntry& entry) {
        std::string file = entry.name;
        for (char& c : file) {
            c = c == '/' ? '\\' : c;
        }
        // An empty name, "." or ".." would stand for a directory and not for a file in it.
        if (file.empty() || file == "." || file == "..") {
            status = Fail("\"" + PrintableText(entry.name) + "\": not a name a file can have; skipped");
            return;
        }
        std::unique_ptr<UnpackedFileBase> stream(OpenArchiveEntry(archive.get(), entry, kResourceBufferSize));
        std::string error;
        if (!WriteStreamContent(*stream, (std::filesystem::path(directory) / file).string(), error)) {
            status = Fail(error);
        }
    };
    // The game reads the first visible record of a name; later ones of the same name are never read.
    for (const ArchiveEntry& entry : archive->entries) {
        // Records of other types are not entered in done. They neither hide a later readable
        // record of the same name nor count as found when asked for by name.
        bool visible = entry.type == kPakEntryStored || entry.type == kPakEntryCompressed;
        // The order of the two tests matters: insert runs only for a visible record, and it fails
        // when that name was already seen in another case or the same.
        if (!visible || !done.insert(Lowered(entry.name)).second) {
            continue;
        }
        if (wanted.empty()) {
            extract(entry);
        }
        for (const std::string& name : wanted) {
            if (Lowered(name) == Lowered(entry.name)) {
                extract(entry);
                // Stops at the first match, so an entry asked for twice, as "a.spr" and "A.SPR",
                // is written once.
                break;
            }
        }
    }
    // By now done holds every visible name in the archive, wanted or not, so a name absent from it
    // matched nothing. This is reported after the other entries have been written.
    for (const std::string& name : wanted) {
        if (done.count(Lowered(name)) == 0) {
            status = Fail(name + ": not found in " + args[0]);
        }
    }
    return status;
}

} // namespace

// Each subcommand gets the arguments after its own name, so their args[0] is the archive.
int RunPak(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("pak needs list, create or extract");
    }
    if (args[0] == "list") {
        return List(args.subspan(1));
    }
    if (args[0] == "create") {
        return Create(args.subspan(1));
    }
    if (args[0] == "extract") {
        return Extract(args.subspan(1));
    }
    return UsageError("pak: unknown subcommand " + args[0]);
}
