// The millisecond clock and the calendar, read through the platform's one input source.
#include "platform/headless_runner.h"
#include "platform/input_source.h"
#include "platform/platform.h"

#include <ctime>

namespace {
constexpr std::time_t kVirtualEpoch = 946684800; // 2000-01-01 00:00:00 UTC, a Saturday
}

uint32_t plat_ticks_ms() {
    if (RunnerOwnsClock()) {
        return RunnerTicksMs();
    }
    return uint32_t(SourceTicksMs());
}

void plat_sleep_ms(uint32_t ms) {
    if (RunnerOwnsClock()) {
        RunnerSleepMs(ms);
        return;
    }
    SourceSleepMs(ms);
}

void plat_local_time(PlatLocalTime* time) {
    if (time == nullptr) {
        return;
    }
    std::tm calendar{};
    if (RunnerOwnsClock()) {
        // Counted in UTC, so the machine's time zone does not change what a replay shows.
        const std::time_t virtualNow = kVirtualEpoch + std::time_t(RunnerClockNowMs() / 1000);
        gmtime_r(&virtualNow, &calendar);
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &calendar);
    }
    *time = PlatLocalTime{calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_wday, calendar.tm_mday,
                          calendar.tm_hour,        calendar.tm_min,     calendar.tm_sec};
}
