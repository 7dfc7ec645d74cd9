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
constexpr const char* kWindowTitle = "\"MORVIK\" Brimwold";
using Clock = std::chrono::steady_clock;

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir + "/" + program;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// A child process that is killed when this object goes (or when this program dies).
class Child {
public:
    // setup runs in the child before exec.
    template <class Setup>
    Child(const std::vector<std::string>& args, Setup setup) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setup();
            std::vector<char*> argv;
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            if (!WaitFor(std::chrono::seconds(5))) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status_, 0);
            }
        }
    }
    pid_t pid() const { return pid_; }
    bool Running() {
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
            exited_ = true;
        }
        return !exited_;
    }
    bool WaitFor(Clock::duration limit) {
        auto end = Clock::now() + limit;
        while (Running() && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return !Running();
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// A binary PPM (P6, maxval 255) as written by import.
bool ReadPpm(const std::filesystem::path& path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image->width >> image->height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || image->width <= 0 || image->height <= 0) {
        return false;
    }
    image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
    in.read(reinterpret_cast<char*>(image->rgb.data()), static_cast<std::streamsize>(image->rgb.size()));
    return static_cast<size_t>(in.gcount()) == image->rgb.size();
}

struct PixelCheck {
    int x;
    int y;
    int r, g, b;
    const char* what;
};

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

// Empty when every expected pixel is there, else what differs. (ox, oy) is the origin of the checks.
std::string CheckScreen(const Image& image, const Mode& mode, int ox, int oy) {
    if (image.width != 1280 || image.height != 720) {
        return "screenshot is " + std::to_string(image.width) + "x" + std::to_string(image.height);
    }
    std::string problems;
    for (size_t i = 0; i < mode.checkCount; ++i) {
        const PixelCheck& c = mode.checks[i];
        int x = ox + c.x;
        int y = oy + c.y;
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            problems += std::string(c.what) + " is off the screen\n";
            continue;
        }
        const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        if (p[0] != c.r || p[1] != c.g || p[2] != c.b) {
            problems += std::string(c.what) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                        std::to_string(p[2]) + ")\n";
        }
    }
    return problems;
}

bool IsGameWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    char* name = nullptr;
    bool match =
        XFetchName(display, window, &name) && name != nullptr && std::strcmp(name, kWindowTitle) == 0;
    if (name != nullptr) {
        XFree(name);
    }
    return match;
}

Window FindGameWindow(Display* display, Window parent) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            found = IsGameWindow(display, children[i]) ? children[i] : FindGameWindow(display, children[i]);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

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
    // Xvfb picks a free display itself and writes its number to the pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::cerr << "FAIL: pipe\n";
        return 1;
    }
    Child server({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x720x24", "-nolisten",
                  "tcp", "-noreset"},
                 [&] {
                     close(pipeFds[0]);
                     int devnull = open("/dev/null", O_WRONLY);
                     dup2(devnull, STDERR_FILENO);
                 });
    close(pipeFds[1]);
    std::string number;
    pollfd waitFd{pipeFds[0], POLLIN, 0};
    char ch = 0;
    while (poll(&waitFd, 1, 10000) > 0 && read(pipeFds[0], &ch, 1) == 1 && ch != '\n') {
        number += ch;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        std::cerr << "FAIL: Xvfb did not start\n";
        return 1;
    }
    const std::string displayName = ":" + number;

    for (const char* archive : {"visual.pak", "morvik.pak", "music.pak"}) {
        std::ofstream(scratch / archive, std::ios::binary);
    }
    const std::filesystem::path log = scratch / "morvik.log";
    std::vector<std::string> command = {morvik};
    command.insert(command.end(), mode.arguments.begin(), mode.arguments.end());
    Child game(command, [&] {
        if (chdir(scratch.c_str()) != 0) {
            _exit(126);
        }
        setenv("DISPLAY", displayName.c_str(), 1);
        // The player's settings.ini of whoever runs the check must not change the window it checks.
        setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    });

    // A window that goes away between lookup and use is a test failure, not a crash of the checker.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return Fail("cannot open display " + displayName, log);
    }
    Window window = 0;
    for (auto end = Clock::now() + std::chrono::seconds(20); window == 0 && Clock::now() < end;) {
        if (!game.Running()) {
            XCloseDisplay(display);
            return Fail("the program ended before its window appeared", log);
        }
        window = FindGameWindow(display, DefaultRootWindow(display));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window == 0) {
        XCloseDisplay(display);
        return Fail("no window titled " + std::string(kWindowTitle), log);
    }

    // The first frames may still be on their way, and the renderer may replace the first window with one
    // of another visual: look for the window and retake the screenshot until the picture is right.
    const std::filesystem::path shot = scratch / "screen.ppm";
    std::string problems = "no screenshot";
    for (auto end = Clock::now() + std::chrono::seconds(20); !problems.empty() && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window = FindGameWindow(display, DefaultRootWindow(display));
        XWindowAttributes attributes{};
        int ox = 0;
        int oy = 0;
        Window child = 0;
        if (window == 0 || !XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &ox, &oy, &child)) {
            problems = "the window has gone";
            continue;
        }
        if (attributes.width != mode.width || attributes.height != mode.height) {
            problems =
                "the window is " + std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
            continue;
        }
        Child snapshot({import, "-display", displayName, "-window", "root", "-depth", "8", shot.string()},
                       [] {});
        Image image;
        if (snapshot.WaitFor(std::chrono::seconds(10)) && WIFEXITED(snapshot.status()) &&
            WEXITSTATUS(snapshot.status()) == 0 && ReadPpm(shot, &image)) {
            problems = mode.inWindow ? CheckScreen(image, mode, ox, oy) : CheckScreen(image, mode, 0, 0);
        }
    }
    if (!problems.empty()) {
        XCloseDisplay(display);
        return Fail("the screen is not as expected:\n" + problems, log);
    }

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    XCloseDisplay(display);

    if (!game.WaitFor(std::chrono::seconds(15))) {
        return Fail("the program did not end after the window was asked to close", log);
    }
    if (!WIFEXITED(game.status()) || WEXITSTATUS(game.status()) != 0) {
        return Fail("the program ended with status " + std::to_string(game.status()), log);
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
