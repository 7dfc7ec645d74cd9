/*
 * Runs a program on an X server and judges what it draws. Child processes do the outside work: a
 * virtual server reports its display number through a pipe, the program runs in a scratch folder,
 * and a screenshot tool writes a PPM that is parsed and compared pixel by pixel. The window is
 * found by walking the X tree for a viewable one with the right title. WaitForWindow comes first
 * after construction, since it reports a failed display connection while the later steps use that
 * connection directly. Waits poll against a steady clock.
 */
#include "x11_harness.h"

#include <fcntl.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

// Tries the directories in PATH order, so the first executable match wins. Empty entries are
// skipped: "/a::/b" tries only /a and /b.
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

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A binary PPM (P6, maxval 255) as written by import.
bool ReadPpm(const std::filesystem::path& path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image->width >> image->height >> maxval;
    // Takes exactly the one whitespace byte after maxval. Skipping whitespace with >> instead
    // could swallow leading pixel bytes that happen to equal a space or newline.
    in.get();
    if (!in || magic != "P6" || maxval != 255 || image->width <= 0 || image->height <= 0) {
        return false;
    }
    image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
    in.read(reinterpret_cast<char*>(image->rgb.data()), static_cast<std::streamsize>(image->rgb.size()));
    // A truncated file returns false, but by then the image already has its size and a full-length
    // buffer, so use it only on true.
    return static_cast<size_t>(in.gcount()) == image->rgb.size();
}

std::string CheckPixels(const Image& image, const PixelCheck* checks, size_t count, int ox, int oy) {
    std::string problems;
    for (size_t i = 0; i < count; ++i) {
        const PixelCheck& c = checks[i];
        const int x = ox + c.x;
        const int y = oy + c.y;
        // The offset can push a check outside the image; it is reported and skipped before the
        // position is used as an index.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            problems += std::string(c.what) + " is off the screen\n";
            continue;
        }
        // Rows are stored top-down without padding, three bytes a pixel: at width 640, pixel (2,
        // 1) starts at (1 * 640 + 2) * 3 = 1926.
        const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        if (p[0] != c.r || p[1] != c.g || p[2] != c.b) {
            problems += std::string(c.what) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                        std::to_string(p[2]) + ")\n";
        }
    }
    return problems;
}

namespace {

bool IsGameWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    char* name = nullptr;
    bool match =
        XFetchName(display, window, &name) && name != nullptr && std::strcmp(name, kWindowTitle) == 0;
    // Xlib allocates the name, so it is freed whether or not it matched.
    if (name != nullptr) {
        XFree(name);
    }
    return match;
}

} // namespace

// Searches depth first, because a window manager may wrap the game's window in a frame of its own.
// The parent itself is not tested, and the loop stops at the first match.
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

VirtualDisplay::VirtualDisplay(const std::string& xvfb, int width, int height) {
    // Xvfb picks a free display itself and writes its number to the pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = std::make_unique<Child>(std::vector<std::string>{xvfb, "-displayfd", std::to_string(pipeFds[1]),
                                                               "-screen", "0", screen, "-nolisten", "tcp",
                                                               "-noreset"},
                                      [&] {
                                          close(pipeFds[0]);
                                          int devnull = open("/dev/null", O_WRONLY);
                                          dup2(devnull, STDERR_FILENO);
                                      });
    // The server now holds the only write end, so if it dies the read below sees end of file
    // instead of waiting out the poll.
    close(pipeFds[1]);
    std::string number;
    pollfd waitFd{pipeFds[0], POLLIN, 0};
    char ch = 0;
    // The 10 seconds apply to each byte, not to the whole number. The digits end at a newline:
    // "99\n" gives the name ":99".
    while (poll(&waitFd, 1, 10000) > 0 && read(pipeFds[0], &ch, 1) == 1 && ch != '\n') {
        number += ch;
    }
    close(pipeFds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

bool TakeScreenshot(const std::string& import, const std::string& display, const std::filesystem::path& file,
                    Image* image) {
    // If the tool outlasts the 10 seconds, the result is false and the Child destructor ends it on
    // return.
    Child snapshot({import, "-display", display, "-window", "root", "-depth", "8", file.string()}, [] {});
    return snapshot.WaitFor(std::chrono::seconds(10)) && WIFEXITED(snapshot.status()) &&
           WEXITSTATUS(snapshot.status()) == 0 && ReadPpm(file, image);
}

GameOnDisplay::GameOnDisplay(const std::string& morvik, const std::vector<std::string>& arguments,
                             const std::string& display, const std::filesystem::path& scratch)
    : scratch_(scratch), log_(scratch / "morvik.log"), displayName_(display) {
    // create_symlink throws when the link already exists, so each run needs a fresh scratch
    // folder.
    for (const char* archive : {"visual.pak", "morvik.pak", "music.pak"}) {
        std::filesystem::create_symlink(std::filesystem::path(MORVIK_E2E_DEMO_DIR) / archive,
                                        scratch / archive);
    }
    // Loose files win over the archives' entries: empty front-end movies end at once, and the menu's and
    // the cursor's descriptors keep their sprites but name none of the actions the menu draws.
    for (const char* movie : {"logo.mov", "title.mov", "intro.mov"}) {
        std::ofstream(scratch / movie, std::ios::binary);
    }
    std::ofstream(scratch / "mainmenu.act", std::ios::binary) << "mainmenu.spr 0 0 10\nnone 0 1\nend\n";
    std::ofstream(scratch / "cursor.act", std::ios::binary) << "cursor.spr 0 0 52\nnone 0 1 2 3\nend\n";
    std::vector<std::string> command = {morvik};
    command.insert(command.end(), arguments.begin(), arguments.end());
    game_ = std::make_unique<Child>(command, [&] {
        // The program path and log_ are resolved after this chdir, so relative ones would be
        // looked up inside scratch.
        if (chdir(scratch.c_str()) != 0) {
            _exit(126);
        }
        // Runs in the forked child, so the checker's own environment stays unchanged.
        setenv("DISPLAY", display.c_str(), 1);
        // The player's settings.ini of whoever runs the check must not change the window it checks.
        setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams share one open file and its offset, so neither overwrites the other's
        // lines.
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    });
    // A window that goes away between lookup and use is a test failure, not a crash of the checker.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(display.c_str());
}

// The connection closes first; game_ is destroyed after this body, and its Child then stops a
// program still running.
GameOnDisplay::~GameOnDisplay() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

Window GameOnDisplay::WaitForWindow(std::string* problem) {
    if (display_ == nullptr) {
        *problem = "cannot open display " + displayName_;
        return 0;
    }
    for (auto end = Clock::now() + std::chrono::seconds(20); window_ == 0 && Clock::now() < end;) {
        // Checked before each lookup, so an early exit is reported at once and not as a 20-second
        // timeout.
        if (!game_->Running()) {
            *problem = "the program ended before its window appeared";
            return 0;
        }
        window_ = FindGameWindow(display_, DefaultRootWindow(display_));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window_ == 0) {
        *problem = "no window titled " + std::string(kWindowTitle);
    }
    return window_;
}

bool GameOnDisplay::Geometry(int* x, int* y, int* width, int* height) {
    // The renderer may replace the first window with one of another visual: look it up again each time.
    window_ = FindGameWindow(display_, DefaultRootWindow(display_));
    XWindowAttributes attributes{};
    Window child = 0;
    // Translating the window's own (0, 0) to the root gives its place on the screen, even when it
    // is nested in a frame.
    if (window_ == 0 || !XGetWindowAttributes(display_, window_, &attributes) ||
        !XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, x, y, &child)) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

std::string GameOnDisplay::WaitForPicture(const std::string& import, int width, int height,
                                          const PixelCheck* checks, size_t count, bool inWindow,
                                          Clock::duration limit) {
    const std::filesystem::path shot = scratch_ / "screen.ppm";
    // Non-empty so that the loop starts; it remains the answer if no try gets further. A failed
    // screenshot keeps the previous try's problems.
    std::string problems = "no screenshot";
    for (auto end = Clock::now() + limit; !problems.empty() && Clock::now() < end;) {
        // Pausing at the top also covers the continue paths, which would otherwise spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        if (!Geometry(&x, &y, &w, &h)) {
            problems = "the window has gone";
            continue;
        }
        // The size must match before pixels are compared, as the checks' positions assume it.
        if (w != width || h != height) {
            problems = "the window is " + std::to_string(w) + "x" + std::to_string(h);
            continue;
        }
        Image image;
        if (TakeScreenshot(import, displayName_, shot, &image)) {
            // With the window at (100, 50), a check at (10, 20) reads screen pixel (110, 70).
            problems =
                inWindow ? CheckPixels(image, checks, count, x, y) : CheckPixels(image, checks, count, 0, 0);
        }
    }
    return problems;
}

std::string GameOnDisplay::Close() {
    window_ = FindGameWindow(display_, DefaultRootWindow(display_));
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window_;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &close);
    // Xlib buffers requests and no later call here would send this one, so without the flush the
    // program might not get the message before the wait.
    XFlush(display_);
    if (!game_->WaitFor(std::chrono::seconds(15))) {
        return "the program did not end after the window was asked to close";
    }
    if (!WIFEXITED(game_->status()) || WEXITSTATUS(game_->status()) != 0) {
        // This is the raw wait status, not the exit code: on Linux exit code 3 shows as 768, and
        // death by signal 9 as 9.
        return "the program ended with status " + std::to_string(game_->status());
    }
    return {};
}
