// The millisecond clock, read through the platform's one input source.
#include "platform/headless_runner.h"
#include "platform/input_source.h"
#include "platform/platform.h"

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
