// Runs the real program on a virtual X display (Xvfb) and checks what a player does to its window, from
// screenshots taken with ImageMagick's import and from the input the program records:
//   alt-enter        --window, then Alt+Enter: full screen and, with Alt+Enter again, the window as it
//                    was; prints the time from the key to the first full-screen frame on the screen
//   integer-720      full screen --scale integer on 1280x720: 2x (1280x960) does not fit, so 1x centred
//   integer-1080     the same on 1920x1080: 2x centred
//   pointer-fit      full screen, the pointer put on the picture's corners and beyond: --record shows
//   pointer-integer  the game got 0,0 and 639,479 (and the same under --scale integer)
//   resize           --window resized to 1000x500: the picture keeps its proportions (fit, then integer)
// Usage: morvik_player_window_check PATH_TO_MORVIK CHECK. Exits 77 (skipped) without Xvfb or import.
#include "x11_harness.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;

// The probes round a picture drawn at (x, y), w x h: the frame line on its outermost pixels, the clear
// colour just outside on the sides that have bars, the black picture inside.
std::vector<PixelCheck> AroundPicture(int x, int y, int w, int h, bool sideBars, bool topBars) {
    const int cx = x + w / 2;
    const int cy = y + h / 2;
    std::vector<PixelCheck> checks = {
        {x, cy, 45, 52, 70, "frame line left"},      {x + w - 1, cy, 45, 52, 70, "frame line right"},
        {cx, y, 45, 52, 70, "frame line top"},       {cx, y + h - 1, 45, 52, 70, "frame line bottom"},
        {x + 2, y + 2, 0, 0, 0, "picture top left"}, {x + w - 3, y + h - 3, 0, 0, 0, "picture bottom right"},
        {cx, cy, 0, 0, 0, "picture centre"},
    };
    if (sideBars) {
        checks.push_back({x - 1, cy, 15, 17, 23, "clear colour left"});
        checks.push_back({x + w, cy, 15, 17, 23, "clear colour right"});
    }
    if (topBars) {
        checks.push_back({cx, y - 1, 15, 17, 23, "clear colour above"});
        checks.push_back({cx, y + h, 15, 17, 23, "clear colour below"});
    }
    return checks;
}

// Full screen 1280x720, fit: 960x720 from x = 160.
const std::vector<PixelCheck> kFit720 = AroundPicture(160, 0, 960, 720, true, false);
// Full screen 1280x720, integer: 2x (1280x960) does not fit, so 640x480 at 1x from (320, 120).
const std::vector<PixelCheck> kInteger720 = AroundPicture(320, 120, 640, 480, true, true);
// Full screen 1920x1080, integer: 1280x960 at 2x from (320, 60).
const std::vector<PixelCheck> kInteger1080 = AroundPicture(320, 60, 1280, 960, true, true);
// A 640x480 window: the picture fills it.
const std::vector<PixelCheck> kWindow640 = AroundPicture(0, 0, 640, 480, false, false);
// A 1000x500 window, integer: 640x480 from (180, 10).
const std::vector<PixelCheck> kResizedInteger = AroundPicture(180, 10, 640, 480, true, true);
// A 1000x500 window, fit: 666.7x500 from x = 166.7; the fractional edges are left alone.
const PixelCheck kResizedFit[] = {
    {100, 250, 15, 17, 23, "clear colour left"},
    {900, 250, 15, 17, 23, "clear colour right"},
    {500, 0, 45, 52, 70, "frame line top"},
    {500, 499, 45, 52, 70, "frame line bottom"},
    {175, 250, 0, 0, 0, "picture near its left edge"},
    {825, 250, 0, 0, 0, "picture near its right edge"},
};

struct Checker {
    std::string morvik;
    std::string xvfb;
    std::string import;
    std::filesystem::path scratch;
};

std::vector<std::string> WithScale(std::vector<std::string> arguments, bool integer) {
    if (integer) {
        arguments.insert(arguments.end(), {"--scale", "integer"});
    }
    return arguments;
}

// The program on its own virtual display of the given size.
struct Running {
    Running(const Checker& c, const std::vector<std::string>& arguments, int width = 1280, int height = 720)
        : server(c.xvfb, width, height), game(c.morvik, arguments, server.Name(), c.scratch) {}
    // Empty when the window has come, else why not.
    std::string Started() {
        std::string problem = server.Name().empty() ? "Xvfb did not start" : "";
        if (problem.empty()) {
            game.WaitForWindow(&problem);
        }
        return problem;
    }
    VirtualDisplay server;
    GameOnDisplay game;
};

int Fail(const std::string& message, const std::filesystem::path& log) {
    std::cerr << "FAIL: " << message << "\n--- program output ---\n" << ReadFile(log) << "---\n";
    return 1;
}

// Alt+Enter to the game's window: without a window manager the keyboard goes where the pointer is.
void AltEnter(Display* display) {
    const Window window = FindGameWindow(display, DefaultRootWindow(display));
    XWarpPointer(display, None, window, 0, 0, 0, 0, 320, 240);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, alt, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XTestFakeKeyEvent(display, alt, False, CurrentTime);
    XFlush(display);
}

// A picture as a full-screen or windowed mode shows it, on a screen of the given size.
int ShowsPicture(const Checker& c, std::vector<std::string> arguments, int screenW, int screenH, int windowW,
                 int windowH, const PixelCheck* checks, size_t count, bool inWindow, const char* summary) {
    Running run(c, arguments, screenW, screenH);
    GameOnDisplay& game = run.game;
    std::string problem = run.Started();
    if (!problem.empty()) {
        return Fail(problem, game.Log());
    }
    problem =
        game.WaitForPicture(c.import, windowW, windowH, checks, count, inWindow, std::chrono::seconds(20));
    if (!problem.empty()) {
        return Fail("the screen is not as expected:\n" + problem, game.Log());
    }
    if (problem = game.Close(); !problem.empty()) {
        return Fail(problem, game.Log());
    }
    std::cout << "PASS: " << summary << "\n";
    return 0;
}

int AltEnterThereAndBack(const Checker& c) {
    Running run(c, {"--window"});
    GameOnDisplay& game = run.game;
    std::string problem = run.Started();
    if (!problem.empty()) {
        return Fail(problem, game.Log());
    }
    problem = game.WaitForPicture(c.import, 640, 480, kWindow640.data(), kWindow640.size(), true,
                                  std::chrono::seconds(20));
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!problem.empty() || !game.Geometry(&x, &y, &w, &h)) {
        return Fail("the window before Alt+Enter:\n" + problem, game.Log());
    }
    const auto pressed = Clock::now();
    AltEnter(game.X());
    // The switch itself, watched without screenshots: until the window covers the screen.
    auto covered = pressed;
    for (int cx = 0, cy = 0, cw = 0, ch = 0; Clock::now() - pressed < std::chrono::seconds(10);
         std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        if (game.Geometry(&cx, &cy, &cw, &ch) && cw == 1280 && ch == 720) {
            covered = Clock::now();
            break;
        }
    }
    problem = game.WaitForPicture(c.import, 1280, 720, kFit720.data(), kFit720.size(), false,
                                  std::chrono::seconds(10));
    const auto shown = Clock::now();
    if (!problem.empty()) {
        return Fail("after Alt+Enter the screen is not full screen:\n" + problem, game.Log());
    }
    AltEnter(game.X());
    problem = game.WaitForPicture(c.import, 640, 480, kWindow640.data(), kWindow640.size(), true,
                                  std::chrono::seconds(10));
    int x2 = 0;
    int y2 = 0;
    if (!problem.empty() || !game.Geometry(&x2, &y2, &w, &h)) {
        return Fail("after Alt+Enter again the window is not back:\n" + problem, game.Log());
    }
    if (x2 != x || y2 != y) {
        return Fail("the window came back at " + std::to_string(x2) + "," + std::to_string(y2) + ", not " +
                        std::to_string(x) + "," + std::to_string(y),
                    game.Log());
    }
    if (problem = game.Close(); !problem.empty()) {
        return Fail(problem, game.Log());
    }
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::cout << "PASS: Alt+Enter went full screen and back to the 640x480 window at " << x << "," << y
              << "; the window covered the screen " << duration_cast<milliseconds>(covered - pressed).count()
              << " ms after the key, and a screenshot showed the full-screen picture after "
              << duration_cast<milliseconds>(shown - pressed).count() << " ms\n";
    return 0;
}

// The recording's pointer samples after the pointer was put at each place in turn.
int PointerAtCorners(const Checker& c, bool integer) {
    const std::filesystem::path recording = c.scratch / "pointer.rpl";
    Running run(c, WithScale({"--record", recording.string()}, integer));
    GameOnDisplay& game = run.game;
    std::string problem = run.Started();
    // The game samples the pointer only once it runs: wait until it draws (a loaded machine starts it
    // slowly).
    const std::vector<PixelCheck>& picture = integer ? kInteger720 : kFit720;
    if (problem.empty()) {
        problem = game.WaitForPicture(c.import, 1280, 720, picture.data(), picture.size(), false,
                                      std::chrono::seconds(20));
    }
    if (!problem.empty()) {
        return Fail(problem, game.Log());
    }
    // Where the picture's corners are on the screen, its centre, and a place beyond each corner (fit: the
    // picture spans the whole height, so only x is clamped there).
    struct Place {
        int x, y;
        int frameX, frameY;
    };
    const std::vector<Place> places = integer ? std::vector<Place>{{320, 120, 0, 0},
                                                                   {959, 599, 639, 479},
                                                                   {640, 360, 320, 240},
                                                                   {5, 5, 0, 0},
                                                                   {1275, 715, 639, 479}}
                                              : std::vector<Place>{{160, 0, 0, 0},
                                                                   {1119, 719, 639, 479},
                                                                   {640, 360, 320, 240},
                                                                   {5, 5, 0, 3},
                                                                   {1275, 715, 639, 476}};
    std::string expected;
    for (const Place& place : places) {
        XWarpPointer(game.X(), None, DefaultRootWindow(game.X()), 0, 0, 0, 0, place.x, place.y);
        XFlush(game.X());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        expected += " mouse " + std::to_string(place.frameX) + " " + std::to_string(place.frameY) + "\n";
    }
    if (problem = game.Close(); !problem.empty()) {
        return Fail(problem, game.Log());
    }
    // The samples in order, without their ticks and without repeats of the same position.
    std::ifstream in(recording);
    std::string line;
    std::string seen;
    std::string last;
    while (std::getline(in, line)) {
        const size_t at = line.find(" mouse ");
        if (at != std::string::npos && line.substr(at) + "\n" != last) {
            last = line.substr(at) + "\n";
            seen += last;
        }
    }
    if (seen.find(expected) == std::string::npos) {
        return Fail("the game did not get the pointer positions\n" + expected + "in its samples\n" + seen,
                    game.Log());
    }
    std::cout << "PASS: the pointer at the picture's corners reached the game as 0,0 and 639,479"
              << (integer ? " under integer scaling\n" : "\n");
    return 0;
}

int ResizeKeepsProportions(const Checker& c, bool integer) {
    Running run(c, WithScale({"--window"}, integer));
    GameOnDisplay& game = run.game;
    std::string problem = run.Started();
    if (!problem.empty()) {
        return Fail(problem, game.Log());
    }
    problem = game.WaitForPicture(c.import, 640, 480, kWindow640.data(), kWindow640.size(), true,
                                  std::chrono::seconds(20));
    if (!problem.empty()) {
        return Fail("the window before the resize:\n" + problem, game.Log());
    }
    XResizeWindow(game.X(), FindGameWindow(game.X(), DefaultRootWindow(game.X())), 1000, 500);
    XFlush(game.X());
    problem = integer ? game.WaitForPicture(c.import, 1000, 500, kResizedInteger.data(),
                                            kResizedInteger.size(), true, std::chrono::seconds(10))
                      : game.WaitForPicture(c.import, 1000, 500, kResizedFit, std::size(kResizedFit), true,
                                            std::chrono::seconds(10));
    if (!problem.empty()) {
        return Fail("the resized window is not as expected:\n" + problem, game.Log());
    }
    if (problem = game.Close(); !problem.empty()) {
        return Fail(problem, game.Log());
    }
    std::cout << "PASS: a window resized to 1000x500 keeps the picture's proportions"
              << (integer ? " at 1x\n" : "\n");
    return 0;
}

int RunCheck(const Checker& c, const std::string& check) {
    if (check == "alt-enter") {
        return AltEnterThereAndBack(c);
    }
    if (check == "integer-720") {
        return ShowsPicture(c, {"--scale", "integer"}, 1280, 720, 1280, 720, kInteger720.data(),
                            kInteger720.size(), false, "integer scaling at 1280x720: 640x480 at 1x, centred");
    }
    if (check == "integer-1080") {
        return ShowsPicture(c, {"--scale", "integer"}, 1920, 1080, 1920, 1080, kInteger1080.data(),
                            kInteger1080.size(), false, "integer scaling at 1920x1080: 1280x960 at 2x");
    }
    if (check == "pointer-fit" || check == "pointer-integer") {
        return PointerAtCorners(c, check == "pointer-integer");
    }
    if (check == "resize" || check == "resize-integer") {
        return ResizeKeepsProportions(c, check == "resize-integer");
    }
    std::cerr << "unknown check " << check << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " PATH_TO_MORVIK CHECK\n";
        return 2;
    }
    Checker checker{
        std::filesystem::absolute(argv[1]).string(), FindOnPath("Xvfb"), FindOnPath("import"), {}};
    if (checker.xvfb.empty() || checker.import.empty()) {
        std::cout << "skipped: " << (checker.xvfb.empty() ? "Xvfb" : "ImageMagick's import")
                  << " is not installed (scripts/setup installs it)\n";
        return kSkipped;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "morvik-player-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "FAIL: cannot make a scratch directory\n";
        return 1;
    }
    checker.scratch = pattern;
    const int result = RunCheck(checker, argv[2]);
    std::filesystem::remove_all(pattern);
    return result;
}
