// What the real-window checks share: child processes, Xvfb, screenshots taken with ImageMagick's import,
// pixel checks, and finding the game's window on the X display.
#pragma once

#include <X11/Xlib.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
constexpr const char* kWindowTitle = "\"MORVIK\" Brimwold";

// The full path of a program found on PATH, or empty.
std::string FindOnPath(const char* program);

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

std::string ReadFile(const std::filesystem::path& path);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// A binary PPM (P6, maxval 255) as written by import.
bool ReadPpm(const std::filesystem::path& path, Image* image);

struct PixelCheck {
    int x;
    int y;
    int r, g, b;
    const char* what;
};

// Empty when every pixel is as expected, else one line per difference. (ox, oy) is the checks' origin.
std::string CheckPixels(const Image& image, const PixelCheck* checks, size_t count, int ox, int oy);

// The viewable window titled kWindowTitle below parent, or 0.
Window FindGameWindow(Display* display, Window parent);

// An Xvfb server on a free display with one screen of the given size; Name() is empty when it did not
// start.
class VirtualDisplay {
public:
    VirtualDisplay(const std::string& xvfb, int width, int height);
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

// The whole screen as an image (import -window root); false when it could not be taken.
bool TakeScreenshot(const std::string& import, const std::string& display, const std::filesystem::path& file,
                    Image* image);

// The real program on a virtual display, started in `scratch` on the demo archives with loose files that
// leave the picture black (no front-end movies, a start menu and a cursor that draw nothing), its output in
// scratch/morvik.log, and an X connection to look at it.
class GameOnDisplay {
public:
    GameOnDisplay(const std::string& morvik, const std::vector<std::string>& arguments,
                  const std::string& display, const std::filesystem::path& scratch);
    ~GameOnDisplay();
    GameOnDisplay(const GameOnDisplay&) = delete;
    GameOnDisplay& operator=(const GameOnDisplay&) = delete;

    Display* X() const { return display_; }
    const std::filesystem::path& Log() const { return log_; }

    // Waits for the game's window; 0 with *problem set when it does not come.
    Window WaitForWindow(std::string* problem);

    // Takes screenshots until the window is width x height and the checks hold (relative to the window
    // when inWindow, else to the screen), or `limit` has passed; returns the problems of the last try.
    std::string WaitForPicture(const std::string& import, int width, int height, const PixelCheck* checks,
                               size_t count, bool inWindow, Clock::duration limit);

    // The game's window: its size and its place on the screen; false when it has gone.
    bool Geometry(int* x, int* y, int* width, int* height);

    // Asks the window to close, as a window manager would; empty when the program then ended with exit
    // code 0, else what went wrong.
    std::string Close();

private:
    std::filesystem::path scratch_;
    std::filesystem::path log_;
    std::string displayName_;
    std::unique_ptr<Child> game_;
    Display* display_ = nullptr;
    Window window_ = 0;
};
