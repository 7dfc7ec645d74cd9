// Wall-clock figures of the real program's front end, which a micro-benchmark cannot give:
//   front_end_timing startup    time from the program's start to the first presented frame of movie 5
//   front_end_timing menu-idle  CPU time the start menu uses over 10 s of real time, as a share of a core
// Run it in a directory holding the demo's data, with the headless drivers, for example:
//   SDL_VIDEO_DRIVER=offscreen SDL_AUDIO_DRIVER=dummy ../build/bench/front_end_timing startup
// It installs its own measuring states through the state machine's factory; everything else is the
// program's own start-up, main loop, pacing and drawing.
#include "audio/sound_effects.h"
#include "game/core_game_loop.h"
#include "game/core_movie.h"
#include "game/entry.h"
#include "game/stand_in_states.h"
#include "game/start_menu.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
bool g_menuIdle = false;

double MillisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Movie 5 reports when its first frame has been presented, then the run heads for the exit.
class TimedMovie : public CoreMovieClass {
public:
    explicit TimedMovie(int movie) : CoreMovieClass(movie) {}
    int runTick() override {
        CoreMovieClass::runTick();
        std::printf("first frame of movie 5 presented %.1f ms after the program started\n",
                    MillisecondsSince(g_start));
        return 0;
    }
};

// The start menu, left alone for 10 s of real time, then quitting.
class TimedMenu : public CoreStartMenu {
public:
    int runTick() override {
        if (ticks == 0) {
            wallStart = Clock::now();
            cpuStart = ProcessCpuSeconds();
        }
        ++ticks;
        const int result = CoreStartMenu::runTick();
        const double wall = MillisecondsSince(wallStart) / 1000.0;
        if (wall >= 10.0) {
            std::printf("start menu: %d ticks in %.2f s of real time, %.1f%% of one core\n", ticks, wall,
                        100.0 * (ProcessCpuSeconds() - cpuStart) / wall);
            return 3;
        }
        return result;
    }

private:
    int ticks = 0;
    Clock::time_point wallStart;
    double cpuStart = 0;
};

RunTickClass* MakeMovie(int movie) {
    if (!g_menuIdle && movie == 5) {
        return new TimedMovie(movie);
    }
    return new MissingState("a movie of the measured run", 0);
}

RunTickClass* MakeStartMenu() {
    if (g_menuIdle) {
        return new TimedMenu;
    }
    return new MissingState("the start menu of the measured run", 3);
}

RunTickClass* MakeOther() {
    return new MissingState("a state of the measured run", 1);
}

const GameStateFactory kTimedStates = {
    LoadSoundEffectList, MakeMovie, MakeStartMenu, MakeOther, [](bool) { return MakeOther(); },
};

} // namespace

int main(int argc, char** argv) {
    g_start = Clock::now();
    if (argc != 2 || (std::strcmp(argv[1], "startup") != 0 && std::strcmp(argv[1], "menu-idle") != 0)) {
        std::fprintf(stderr, "usage: front_end_timing startup|menu-idle\n");
        return 2;
    }
    g_menuIdle = std::strcmp(argv[1], "menu-idle") == 0;
    SetGameStateFactory(&kTimedStates);
    char windowed[] = "--window";
    char* args[] = {argv[0], windowed, nullptr};
    return MorvikMain(2, args);
}
