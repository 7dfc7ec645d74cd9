#include "game/entry.h"

#include "game/command_line.h"
#include "game/main_function.h"
#include "game/required_files.h"
#include "winshim/kernel_services.h"
#include "winshim/window_shim.h"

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
    if (CheckRequiredFileMissing()) {
        return 1;
    }
    ParseCommandLine(argc, argv);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    MainFunction(instance, 0, "", SW_SHOW);
    return 0;
}
