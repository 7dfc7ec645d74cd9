// Where the game reads its data and writes its saves and screenshots.
//
// The data folder: --data-dir when given; else the working directory when it holds the three required
// archives (as the game has always run); else the folder MORVIK_DATA_DIR names, then the installed demo
// data (<prefix>/share/morvik beside the installed program), the first of them that holds the archives;
// else the working directory, where the start-up check then reports what is missing.
// The save folder: --save-dir when given; else the working directory when that is the data folder; else
// the player's own data folder ($XDG_DATA_HOME/morvik, or ~/.local/share/morvik), created on first use.
#pragma once

#include <string>
#include <vector>

struct FolderInputs {
    std::string workingDir;
    std::string dataDirFlag; // --data-dir, empty when not given
    std::string saveDirFlag; // --save-dir, empty when not given
    std::string envDataDir;  // MORVIK_DATA_DIR
    std::string xdgDataHome; // XDG_DATA_HOME
    std::string home;        // HOME
    std::string installedDataDir;
    bool (*holdsArchives)(const std::string& folder) = nullptr; // the three required archives open there
};

struct FolderChoice {
    std::string dataDir;
    std::string saveDir;
    std::vector<std::string> lookedIn; // the folders searched for the archives, in order
};

FolderChoice ChooseFolders(const FolderInputs& inputs);

// The inputs of this process: the working directory, the environment, the installed data folder beside
// the executable, and the flags from the command line.
FolderInputs ProcessFolderInputs(const std::string& dataDirFlag, const std::string& saveDirFlag);

// The text that tells a player why the game cannot start: the problem's line, then the folders looked in.
std::string DataProblemText(const std::string& problem, const FolderChoice& folders);

// That text for a required archive that is missing: "File is missing: NAME".
std::string MissingArchiveText(const char* name, const FolderChoice& folders);

// The save folder in force; empty means the working directory. Set by MorvikMain.
void SetSaveFolder(const std::string& folder);

// The path a save or a screenshot named `name` is written to, creating the save folder the first time.
std::string SaveFolderPath(const std::string& name);
