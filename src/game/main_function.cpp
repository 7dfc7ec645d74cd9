#include "game/main_function.h"

#include "audio/music.h"
#include "audio/sound_effects.h"
#include "files/pak_archive.h"
#include "game/core_game_loop.h"
#include "game/display_setup.h"

int AppIsActive = 0;

namespace {

constexpr const char* kWindowClassName = "Brimwold";
constexpr const char* kWindowTitle = "\"MORVIK\" Brimwold";
// Pop-up with a border and a system menu.
constexpr DWORD kWindowStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr uintptr_t kIconResource = 666;

// The archives in registration order; the last registered is searched first, so the patches win.
constexpr const char* kArchives[] = {"visual.pak", "morvik.pak", "music.pak", "hpatch.001", "hpatch.002"};

void RegisterGameWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = GameLoopCallback;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    windowClass.hCursor = 0;
    windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kWindowClassName;
    if (RegisterClassA(&windowClass) == 0) {
        PostQuitMessage(0);
    }
}

// Runs until the quit message; every other message is dropped (the shim has no window procedures), and
// each pass that finds no message steps the state machine once. Returns the code of the last message:
// the quit message's exit code when one ended the loop.
int RunMessageLoop() {
    MSG msg{};
    while (FlagGameIsRunning != 0) {
        if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE) != 0) {
            if (msg.message == WM_QUIT) {
                FlagGameIsRunning = 0;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (AppIsActive != 0) {
            CoreGameLoop();
        }
    }
    return static_cast<int>(msg.wParam);
}

// The sound-effect object first: the music object plays on its sound device.
void StartAudio() {
    InitializeSfxObject();
    InitializeMusicObject();
}

void StopAudio() {
    ShutDownMusicObject();
    ShutDownSfxObject();
}

} // namespace

void RegisterGameArchives() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (const char* archive : kArchives) {
        ProcessPakFile(archive);
    }
}

int MainFunction(HINSTANCE instance, HINSTANCE, const char*, int) {
    HWND running = FindWindowA(kWindowClassName, nullptr);
    if (running != 0) {
        SetForegroundWindow(running);
        return 0;
    }
    RegisterGameWindowClass(instance);
    RegisterGameArchives();
    GameFullscreenWindow =
        CreateWindowExA(0, kWindowClassName, kWindowTitle, kWindowStyle, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, nullptr);
    ValidateDirectXInstallation();
    StartAudio();

    AppIsActive = 1;
    GameStateFlag = kStateStartUp;
    int exitCode = RunMessageLoop();

    StopAudio();
    ReleaseDirectDraw();
    CloseWindow(GameFullscreenWindow);
    return exitCode;
}

LRESULT GameLoopCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        if (AppIsActive == 1) {
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ACTIVATEAPP: {
        AppIsActive = static_cast<int>(wParam);
        LONG style = GetWindowLongA(window, GWL_STYLE);
        if (AppIsActive == 0) {
            if (DirectDrawObject != nullptr) {
                DirectDrawObject->RestoreDisplayMode();
            }
            SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(style) | WS_SYSMENU));
        } else {
            SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(style) & ~WS_SYSMENU));
        }
        return 0;
    }
    case WM_SETCURSOR:
        SetCursor(AppIsActive != 0 ? 0 : LoadCursorA(0, MAKEINTRESOURCEA(IDC_APPSTARTING)));
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
