// The millisecond clock, read through the platform's one input source.
#include "platform/input_source.h"
#include "platform/platform.h"

uint32_t plat_ticks_ms() {
    return uint32_t(SourceTicksMs());
}

void plat_sleep_ms(uint32_t ms) {
    SourceSleepMs(ms);
}
