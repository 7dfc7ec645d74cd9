// "morvik-data scene check": the content maker's check of a scene file, with the archives its maps and
// sprites must be in.
#include "check_report.h"
#include "command.h"
#include "files/pak_archive.h"
#include "graphics/map_file.h"
#include "scene_check.h"
#include "tool_files.h"

#include <filesystem>
#include <memory>

// Declared extern because a const array at namespace scope would otherwise be visible in this
// source file alone.
extern const char kSceneHelp[] =
    R"(usage: morvik-data scene check scene.txt [--archives ARCHIVE...]
Reads a scene file as the scene loader does and prints one line FILE:LINE: message for each unknown
keyword, missing or bad argument, flag outside 0 to 2047, section named twice, unbalanced if/elseif/endif
and gate (or starting scene) to a scene that is no section of the file. With --archives (every word after
it names an archive, e.g. visual.pak morvik.pak), each map and sprite file must be an entry of one of them,
and items must lie on their section's map. Exits 1 when anything is found.
)";

namespace {

const char kUsage[] = "scene check takes scene.txt [--archives ARCHIVE...]";
// Far above any map the scene's grids can hold; a directory claiming more is not believed.
constexpr uint32_t kMaxMapFileBytes = 64u << 20;

// Only existence matters here, so no archive pointer is asked for; the answer covers the archives
// Check has processed by then.
bool ArchiveHolds(const std::string& name) {
    return FindArchiveEntry(name.c_str(), nullptr) != nullptr;
}

// Unpacks the whole entry into memory and lets ParseMapFile find the size. Width and height are
// written only after parsing has succeeded; on a failure the caller's values stay as they were.
bool ArchiveMapSize(const std::string& name, int32_t& width, int32_t& height) {
    UnpackedFilePakStruct* archive = nullptr;
    const ArchiveEntry* entry = FindArchiveEntry(name.c_str(), &archive);
    if (entry == nullptr || entry->contentSize > kMaxMapFileBytes) {
        return false;
    }
    std::unique_ptr<UnpackedFileBase> stream(OpenArchiveEntry(archive, *entry, kResourceBufferSize));
    if (stream == nullptr) {
        return false;
    }
    // The directory's size was bounded above, before it decides how much is allocated here. The
    // stream must then deliver that many bytes: a negative readByte before the end makes the map
    // count as unreadable.
    std::vector<uint8_t> bytes(entry->contentSize);
    for (uint8_t& b : bytes) {
        const int c = stream->readByte();
        if (c < 0) {
            return false;
        }
        b = static_cast<uint8_t>(c);
    }
    MapFileData map;
    if (!ParseMapFile(bytes, name.c_str(), map)) {
        return false;
    }
    width = map.width;
    height = map.height;
    return true;
}

// The scene path must come before --archives, because each plain word after that option is taken
// as an archive name. With "--archives a.pak scene.txt" the path stays empty and the usage error
// follows, as it does for a second --archives.
int Check(std::span<const std::string> args) {
    std::string scenePath;
    std::vector<std::string> archiveNames;
    bool archivesGiven = false;
    for (const std::string& arg : args) {
        if (arg == "--archives" && !archivesGiven) {
            archivesGiven = true;
        } else if (archivesGiven && arg.rfind("--", 0) != 0) {
            archiveNames.push_back(arg);
        } else if (scenePath.empty() && arg.rfind("--", 0) != 0) {
            scenePath = arg;
        } else {
            return UsageError(kUsage);
        }
    }
    if (scenePath.empty() || (archivesGiven && archiveNames.empty())) {
        return UsageError(kUsage);
    }
    std::string error;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(scenePath, bytes, error)) {
        return Fail(error);
    }
    // The archives must be processed before CheckSceneFile runs, since the lookups above pass a
    // name and no archive. With the error_code form a file system error does not throw; it ends in
    // the same message as a file that is not there.
    for (const std::string& name : archiveNames) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(name, ignored)) {
            return Fail(name + ": no such archive");
        }
        ProcessPakFile(name.c_str());
    }
    SceneArchives archives;
    archives.check = archivesGiven;
    archives.holds = ArchiveHolds;
    archives.mapSize = ArchiveMapSize;
    return PrintCheckMessages(CheckSceneFile(bytes, scenePath, archives));
}

} // namespace

int RunScene(std::span<const std::string> args) {
    return RunCheckSubcommand("scene", args, Check);
}
