/*
 * Passes each device, event and clock request straight to SDL, keeping no state and altering no
 * result.
 */
#include "platform/input_source.h"

void SourcePumpEvents() {
    SDL_PumpEvents();
}

// SDL owns the returned array, so callers must not free it.
const bool* SourceKeyboardState(int* count) {
    return SDL_GetKeyboardState(count);
}

SDL_MouseButtonFlags SourceMouseState(float* x, float* y) {
    return SDL_GetMouseState(x, y);
}

bool SourcePollEvent(SDL_Event* event) {
    return SDL_PollEvent(event);
}

bool SourceWaitEvent(SDL_Event* event) {
    return SDL_WaitEvent(event);
}

uint64_t SourceTicksMs() {
    return SDL_GetTicks();
}

void SourceSleepMs(uint32_t ms) {
    SDL_Delay(ms);
}
