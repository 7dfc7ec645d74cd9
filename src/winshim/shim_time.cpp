// The clock and the calendar, both from the platform (virtual while a run is replayed or recorded).
#include "winshim/window_shim_state.h"

DWORD GetTickCount() {
    return plat_ticks_ms();
}

void Sleep(DWORD milliseconds) {
    plat_sleep_ms(milliseconds);
}

void GetLocalTime(SYSTEMTIME* time) {
    if (time == nullptr) {
        return;
    }
    PlatLocalTime local{};
    plat_local_time(&local);
    time->wYear = WORD(local.year);
    time->wMonth = WORD(local.month);
    time->wDayOfWeek = WORD(local.dayOfWeek);
    time->wDay = WORD(local.day);
    time->wHour = WORD(local.hour);
    time->wMinute = WORD(local.minute);
    time->wSecond = WORD(local.second);
    time->wMilliseconds = 0;
}
