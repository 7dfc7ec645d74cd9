#include "game/entry.h"

#include "game/command_line.h"
#include "game/data_folders.h"
#include "game/main_function.h"
#include "game/required_files.h"
#include "game/start_up_sprites.h"
#include "winshim/kernel_services.h"
#include "winshim/window_shim.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A player who started the game from a desktop menu has no terminal: the reason goes to standard error
// and into a message box. Returns the exit code 1.
int ReportDataProblem(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    MessageBoxA(0, text.c_str(), "Morvik", MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int MorvikMain(int argc, char** argv) {
    switch (FindInfoRequest(argc, argv)) {
    case InfoRequest::Help:
        PrintUsage();
        return 0;
    case InfoRequest::Version:
        PrintVersion();
        return 0;
    case InfoRequest::None:
        break;
    }
    WarnUnknownArguments(argc, argv);
    std::string dataDir;
    std::string saveDir;
    ParseFolderFlags(argc, argv, &dataDir, &saveDir);
    const FolderInputs inputs = ProcessFolderInputs(dataDir, saveDir);
    const FolderChoice folders = ChooseFolders(inputs);
    // Archives and loose files are opened by bare name, so the data folder becomes the working directory;
    // the save folder is kept as an absolute path for that reason (empty: the working directory as it is).
    std::error_code error;
    const bool moved = folders.dataDir != inputs.workingDir;
    SetSaveFolder(!moved && folders.saveDir == inputs.workingDir
                      ? std::string()
                      : std::filesystem::absolute(folders.saveDir, error).string());
    if (moved) {
        std::filesystem::current_path(folders.dataDir, error);
    }
    if (const char* missing = error ? requiredFiles[0] : FindMissingRequiredFile(); missing != nullptr) {
        return ReportDataProblem(MissingArchiveText(missing, folders));
    }
    RegisterGameArchives();
    if (const char* unloadable = FindUnloadableStartUpSprites(); unloadable != nullptr) {
        return ReportDataProblem(DataProblemText(UnloadableSpritesText(unloadable), folders));
    }
    ParseCommandLine(argc, argv);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    MainFunction(instance, 0, "", SW_SHOW);
    return 0;
}
