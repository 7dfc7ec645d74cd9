// Runs the real program on a virtual 1280x720 X display (Xvfb) and checks what a player sees, read back
// from a screenshot taken with ImageMagick's import; then asks the window to close, as a window manager
// would, and expects the program to end with exit code 0.
//   full screen: the 640x480 picture scaled to 960x720 from x = 160, a one-pixel frame line around it and
//                the clear colour on both sides;
//   --window:    a 640x480 window showing the picture unscaled, the frame line on its outermost pixels.
// The renderer is the one SDL_RENDER_DRIVER names, else SDL's software renderer where OpenGL is emulated on
// the processor (as it is on Xvfb), else SDL's own choice; the program's log names the one it drew with.
//
// Usage: morvik_window_check PATH_TO_MORVIK [--window]. Exits 77 (skipped) when Xvfb or import is missing.
#include "x11_harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSkipped = 77;

// Full screen: the clear colour (15, 17, 23) left and right of the picture, the frame line (45, 52, 70) on
// the picture's outermost pixels, and the program's black frame inside. Positions on the screen.
const PixelCheck kFullScreen[] = {
    {0, 0, 15, 17, 23, "clear colour, top left"},
    {159, 360, 15, 17, 23, "clear colour left of the frame"},
    {1120, 360, 15, 17, 23, "clear colour right of it"},
    {1279, 719, 15, 17, 23, "clear colour, bottom right"},
    {160, 360, 45, 52, 70, "frame line, left"},
    {1119, 360, 45, 52, 70, "frame line, right"},
    {640, 0, 45, 52, 70, "frame line, top"},
    {640, 719, 45, 52, 70, "frame line, bottom"},
    {161, 1, 0, 0, 0, "picture, top left"},
    {640, 360, 0, 0, 0, "picture, centre"},
    {1118, 718, 0, 0, 0, "picture, bottom right"},
};

// In a window the picture fills it exactly. Positions in the window.
const PixelCheck kWindowed[] = {
    {0, 0, 45, 52, 70, "frame line, top left"},   {639, 479, 45, 52, 70, "frame line, bottom right"},
    {320, 0, 45, 52, 70, "frame line, top"},      {0, 240, 45, 52, 70, "frame line, left"},
    {1, 1, 0, 0, 0, "picture, top left"},         {320, 240, 0, 0, 0, "picture, centre"},
    {638, 478, 0, 0, 0, "picture, bottom right"},
};

struct Mode {
    std::vector<std::string> arguments; // given to the program after its path
    const PixelCheck* checks;
    size_t checkCount;
    bool inWindow; // checks are relative to the window rather than the screen
    int width;     // the window's expected size
    int height;
    const char* summary;
};

const Mode kFullScreenMode = {
    {}, kFullScreen, std::size(kFullScreen), false, 1280, 720, "picture letterboxed at 160,0 960x720"};
const Mode kWindowedMode = {
    {"--window"}, kWindowed, std::size(kWindowed), true, 640, 480, "picture unscaled in a 640x480 window"};

int Fail(const std::string& message, const std::filesystem::path& log) {
    std::cerr << "FAIL: " << message << "\n--- program output ---\n" << ReadFile(log) << "---\n";
    return 1;
}

// The renderer the program should have drawn with, as its log line "renderer=NAME" gives it; empty when
// the choice was SDL's own.
std::string ExpectedRenderer(const std::string& log) {
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    return log.find("OpenGL is emulated on the processor") != std::string::npos ? "software" : "";
}

int Run(const std::string& morvik, const Mode& mode, const std::string& xvfb, const std::string& import,
        const std::filesystem::path& scratch) {
    VirtualDisplay server(xvfb, 1280, 720);
    if (server.Name().empty()) {
        std::cerr << "FAIL: Xvfb did not start\n";
        return 1;
    }
    const std::string displayName = server.Name();

    GameOnDisplay game(morvik, mode.arguments, displayName, scratch);
    const std::filesystem::path& log = game.Log();
    std::string problem;
    if (game.WaitForWindow(&problem) == 0) {
        return Fail(problem, log);
    }
    // The first frames may still be on their way: retake the screenshot until the picture is right.
    const std::string problems =
        game.WaitForPicture(import, mode.width, mode.height, mode.checks, mode.checkCount, mode.inWindow,
                            std::chrono::seconds(20));
    if (!problems.empty()) {
        return Fail("the screen is not as expected:\n" + problems, log);
    }
    if (const std::string closing = game.Close(); !closing.empty()) {
        return Fail(closing, log);
    }
    const std::string output = ReadFile(log);
    const std::string renderer = ExpectedRenderer(output);
    if (output.find(" renderer=") == std::string::npos ||
        (!renderer.empty() && output.find(" renderer=" + renderer + " ") == std::string::npos)) {
        return Fail("the program did not draw with the renderer expected (" +
                        (renderer.empty() ? std::string("any") : renderer) + ")",
                    log);
    }
    std::cout << "PASS: " << mode.summary << " on " << displayName
              << "; closing the window ended the program with exit code 0\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool windowed = argc == 3 && std::strcmp(argv[2], "--window") == 0;
    if (argc != 2 && !windowed) {
        std::cerr << "usage: " << argv[0] << " PATH_TO_MORVIK [--window]\n";
        return 2;
    }
    std::string xvfb = FindOnPath("Xvfb");
    std::string import = FindOnPath("import");
    if (xvfb.empty() || import.empty()) {
        std::cout << "skipped: " << (xvfb.empty() ? "Xvfb" : "ImageMagick's import")
                  << " is not installed (scripts/setup installs it)\n";
        return kSkipped;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "morvik-window-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "FAIL: cannot make a scratch directory\n";
        return 1;
    }
    int result = Run(std::filesystem::absolute(argv[1]).string(), windowed ? kWindowedMode : kFullScreenMode,
                     xvfb, import, pattern);
    std::filesystem::remove_all(pattern);
    return result;
}
