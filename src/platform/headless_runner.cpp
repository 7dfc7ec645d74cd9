#include "platform/headless_runner.h"

#include "platform/input_source.h"
#include "platform/replay_script.h"
#include "platform/runner_options.h"
#include "platform/runner_session.h"

#include <SDL3/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A replay file larger than this is refused rather than read (it would hold millions of events).
constexpr size_t kMaxReplayBytes = 64u * 1024 * 1024;

uint64_t RealNs() {
    return SDL_GetTicksNS();
}

void SleepNs(uint64_t ns) {
    SDL_DelayNS(ns);
}

double CpuMs() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The session of this program and the files it writes; made by plat_runner_start, ended at exit.
struct Runner {
    FilePtr recordFile{nullptr, std::fclose};
    FilePtr traceFile{nullptr, std::fclose};
    std::unique_ptr<RunnerSession> session;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

std::unique_ptr<Runner> g_runner;

RunnerSession* Session() {
    return g_runner ? g_runner->session.get() : nullptr;
}

bool ReadWholeFile(const std::string& name, std::string* text) {
    FilePtr in(std::fopen(name.c_str(), "rb"), std::fclose);
    if (!in) {
        std::fprintf(stderr, "replay: %s: cannot open the file\n", name.c_str());
        return false;
    }
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        text->append(buffer, got);
        if (text->size() > kMaxReplayBytes) {
            std::fprintf(stderr, "replay: %s: the file is larger than %zu bytes\n", name.c_str(),
                         kMaxReplayBytes);
            return false;
        }
    }
    if (std::ferror(in.get())) {
        std::fprintf(stderr, "replay: %s: cannot read the file\n", name.c_str());
        return false;
    }
    return true;
}

// Whether two paths given name one file: the same text, or one existing file reached by both.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code code;
    return a == b || std::filesystem::equivalent(a, b, code);
}

FilePtr OpenOutput(const std::string& name, const char* what) {
    FilePtr out(std::fopen(name.c_str(), "w"), std::fclose);
    if (!out) {
        std::fprintf(stderr, "platform: cannot write the %s file %s\n", what, name.c_str());
    }
    return out;
}

// Finishes the run once; false when one of its outputs could not be written completely.
bool FinishRun() {
    if (!g_runner) {
        return true;
    }
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - g_runner->started;
    std::string line = g_runner->session->Finish(wall.count());
    if (!line.empty()) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    const bool written = !g_runner->session->OutputsFailed();
    g_runner.reset();
    return written;
}

// A program that ends without returning from the game still finishes its run.
void FinishRunAtExit() {
    FinishRun();
}

uint64_t g_sampleSerial = 0; // tick samples taken since the start, in every run
bool g_headless = false;

} // namespace

int plat_runner_start(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!options.Any()) {
        return 0;
    }
    if (options.headless) {
        // Override priority: the switch wins over SDL_VIDEO_DRIVER and SDL_AUDIO_DRIVER in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Nobody sees an offscreen window, so plat_present draws nothing into it (the trace and the shots
        // are taken from the game's frame before that). The window and its renderer are still made: SDL's
        // software renderer on a plain memory framebuffer, not OpenGL emulated in software.
        // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        g_headless = true;
    }
    // A trace over the replay it is made from would destroy the replay as it is read: refused before
    // anything is opened for writing, and so is a trace into the recording. (A recording cannot come
    // with a replay.)
    if (SameFile(options.traceFile, options.replayFile) || SameFile(options.traceFile, options.recordFile)) {
        std::fprintf(stderr, "platform: --trace must name a file other than --replay's or --record's\n");
        return 2;
    }
    auto runner = std::make_unique<Runner>();
    RunnerSetup setup;
    setup.realNs = RealNs;
    setup.sleepNs = SleepNs;
    setup.cpuMs = CpuMs;
    setup.timedemo = options.timedemo;
    if (!options.replayFile.empty()) {
        std::string text;
        if (!ReadWholeFile(options.replayFile, &text)) {
            return 2;
        }
        if (!ParseReplayScript(text, options.replayFile, &setup.events, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // Shots are named relative to the folder the program was started in, which stays so when the
        // game's data folder becomes the working directory.
        std::error_code ignored;
        setup.shotFolder = std::filesystem::current_path(ignored).string();
        setup.replay = true;
    }
    if (!options.recordFile.empty()) {
        runner->recordFile = OpenOutput(options.recordFile, "recording");
        if (!runner->recordFile) {
            return 2;
        }
        std::fprintf(runner->recordFile.get(), "# recorded input; replay with --replay %s\n",
                     options.recordFile.c_str());
        setup.record = runner->recordFile.get();
    }
    if (!options.traceFile.empty()) {
        runner->traceFile = OpenOutput(options.traceFile, "trace");
        if (!runner->traceFile) {
            return 2;
        }
        // Line by line, so a live run's trace can be followed and a crash loses no frame.
        std::setvbuf(runner->traceFile.get(), nullptr, _IOLBF, 1024);
        setup.trace = runner->traceFile.get();
    }
    runner->session = std::make_unique<RunnerSession>(std::move(setup));
    g_runner = std::move(runner);
    std::atexit(FinishRunAtExit);
    return 0;
}

int plat_runner_finish(int exitCode) {
    return FinishRun() || exitCode != 0 ? exitCode : 1;
}

bool RunnerOwnsClock() {
    return Session() != nullptr && Session()->OwnsClock();
}

uint32_t RunnerTicksMs() {
    return Session()->TicksMs();
}

uint32_t RunnerClockNowMs() {
    return Session()->ClockNowMs();
}

void RunnerSleepMs(uint32_t ms) {
    Session()->SleepMs(ms);
}

int RunnerPollEvent(PlatEvent* event) {
    RunnerSession* session = Session();
    if (session == nullptr || !session->OwnsClock()) {
        return -1;
    }
    // Replaying or recording, the game gets no SDL events but a request to close: it drops keyboard and
    // mouse messages anyway, and this way a recorded run polls, and reads the clock for message times,
    // exactly as often as its replay. The keyboard and mouse state SDL keeps is not touched by this.
    bool realQuit = false;
    SDL_Event sdlEvent;
    while (SourcePollEvent(&sdlEvent)) {
        realQuit |= sdlEvent.type == SDL_EVENT_QUIT;
    }
    if (session->TakeQuit() || realQuit) {
        if (event != nullptr) {
            *event = PlatEvent{};
            event->type = PlatEventQuit;
        }
        return 2;
    }
    session->EmptyPoll();
    return 0;
}

bool RunnerWaitEvent(PlatEvent* event, bool* waited) {
    RunnerSession* session = Session();
    if (session == nullptr || !session->OwnsClock()) {
        return false;
    }
    if (RunnerPollEvent(event) == 0 && event != nullptr) {
        *event = PlatEvent{};
    }
    *waited = true;
    return true;
}

int RunnerKeyDown(int virtualKey, int realDown) {
    RunnerSession* session = Session();
    return session != nullptr ? session->KeyDown(virtualKey, realDown) : realDown;
}

void RunnerCursorPos(int* x, int* y) {
    ++g_sampleSerial;
    if (RunnerSession* session = Session()) {
        session->CursorPos(x, y);
    }
}

void RunnerPresented(const void* pixels, int width, int height, int pitch, unsigned long frame) {
    if (RunnerSession* session = Session()) {
        session->Presented(pixels, width, height, pitch, frame);
    }
}

uint64_t RunnerSampleSerial() {
    return g_sampleSerial;
}

bool RunnerShowsFrames() {
    return !g_headless;
}

bool RunnerMessageBox(const PlatButton* buttons, int count, int* chosen) {
    RunnerSession* session = Session();
    if (session == nullptr || !session->Replaying()) {
        return false;
    }
    *chosen = ReturnButtonId(buttons, count);
    return true;
}

int RunnerVSync() {
    RunnerSession* session = Session();
    return session != nullptr && session->Replaying() ? 0 : 1;
}
