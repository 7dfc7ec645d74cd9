/*
 * Settles where data is read and saves are written. ProcessFolderInputs gathers the facts of the
 * process, and ChooseFolders decides from them alone, reaching the disk only through the
 * holdsArchives pointer. SetSaveFolder then stores the choice, which SaveFolderPath turns into
 * file paths.
 */
#include "game/data_folders.h"

#include "game/required_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string g_saveFolder;
bool g_saveFolderMade = false;

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing come out alike, and ChooseFolders treats both as
    // not given.
    return value != nullptr ? value : "";
}

bool HoldsArchives(const std::string& folder) {
    return FindMissingRequiredFileIn(folder) == nullptr;
}

// The player's data folder, or empty when neither XDG_DATA_HOME nor HOME is set.
std::string PlayerDataFolder(const FolderInputs& inputs) {
    if (!inputs.xdgDataHome.empty()) {
        return (std::filesystem::path(inputs.xdgDataHome) / "morvik").string();
    }
    if (!inputs.home.empty()) {
        return (std::filesystem::path(inputs.home) / ".local" / "share" / "morvik").string();
    }
    return {};
}

} // namespace

FolderChoice ChooseFolders(const FolderInputs& inputs) {
    FolderChoice choice;
    // A folder given by flag is taken without looking for the archives, so holdsArchives is not
    // called.
    if (!inputs.dataDirFlag.empty()) {
        choice.dataDir = inputs.dataDirFlag;
        choice.lookedIn = {inputs.dataDirFlag};
    } else {
        // With /a lacking the archives, no environment folder and /p/share/morvik holding them,
        // lookedIn becomes those two paths in that order and the second is chosen. The search
        // stops at the first match, so later folders are not listed.
        for (const std::string& folder : {inputs.workingDir, inputs.envDataDir, inputs.installedDataDir}) {
            if (folder.empty()) {
                continue;
            }
            choice.lookedIn.push_back(folder);
            if (inputs.holdsArchives(folder)) {
                choice.dataDir = folder;
                break;
            }
        }
        if (choice.dataDir.empty()) {
            choice.dataDir = inputs.workingDir;
        }
    }
    if (!inputs.saveDirFlag.empty()) {
        // The paths are compared as text, so a data folder given as "." counts as different from
        // the full path of the working directory.
        choice.saveDir = inputs.saveDirFlag;
    } else if (choice.dataDir == inputs.workingDir) {
        choice.saveDir = inputs.workingDir;
    } else {
        choice.saveDir = PlayerDataFolder(inputs);
        if (choice.saveDir.empty()) {
            choice.saveDir = inputs.workingDir;
        }
    }
    return choice;
}

FolderInputs ProcessFolderInputs(const std::string& dataDirFlag, const std::string& saveDirFlag) {
    FolderInputs inputs;
    std::error_code error;
    // The error-code form returns an empty path on failure instead of throwing, and ChooseFolders
    // skips empty candidates.
    inputs.workingDir = std::filesystem::current_path(error).string();
    inputs.dataDirFlag = dataDirFlag;
    inputs.saveDirFlag = saveDirFlag;
    inputs.envDataDir = EnvOrEmpty("MORVIK_DATA_DIR");
    inputs.xdgDataHome = EnvOrEmpty("XDG_DATA_HOME");
    inputs.home = EnvOrEmpty("HOME");
    // An installed program is <prefix>/bin/morvik and its data <prefix>/share/morvik.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // For /opt/game/bin/morvik, going up twice gives /opt/game, and the data folder is
    // /opt/game/share/morvik. If the link cannot be read, the entry stays empty and is passed
    // over.
    if (!error && self.has_parent_path()) {
        inputs.installedDataDir = (self.parent_path().parent_path() / "share" / "morvik").string();
    }
    inputs.holdsArchives = HoldsArchives;
    return inputs;
}

std::string MissingArchiveText(const char* name, const FolderChoice& folders) {
    return DataProblemText(std::string("File is missing: ") + name, folders);
}

std::string DataProblemText(const std::string& problem, const FolderChoice& folders) {
    std::string text = problem + "\nLooked in:";
    for (const std::string& folder : folders.lookedIn) {
        text += "\n  " + folder;
    }
    return text;
}

void SetSaveFolder(const std::string& folder) {
    g_saveFolder = folder;
    // A new folder has not been created yet, so the next SaveFolderPath call must try again.
    g_saveFolderMade = false;
}

std::string SaveFolderPath(const std::string& name) {
    if (g_saveFolder.empty()) {
        return name;
    }
    // Creation is tried once per SetSaveFolder call. The flag is set even after a failure, so the
    // message appears once and the path is still returned; a folder that already exists is no
    // error.
    if (!g_saveFolderMade) {
        std::error_code error;
        std::filesystem::create_directories(g_saveFolder, error);
        if (error) {
            std::fprintf(stderr, "morvik: cannot make the save folder %s: %s\n", g_saveFolder.c_str(),
                         error.message().c_str());
        }
        g_saveFolderMade = true;
    }
    return (std::filesystem::path(g_saveFolder) / name).string();
}
