// The one place where the platform layer reads the keyboard, the mouse, the event queue and the clock.
// The plat_ functions reach the devices through these and hand what they read to the headless runner's
// hooks, which replace it while a run is replayed or recorded; no other layer sees the difference.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

void SourcePumpEvents();
// The keyboard-state array indexed by SDL scan code, with its length in *count.
const bool* SourceKeyboardState(int* count);
// The mouse buttons (SDL button mask) and the pointer in window coordinates.
SDL_MouseButtonFlags SourceMouseState(float* x, float* y);
bool SourcePollEvent(SDL_Event* event);
bool SourceWaitEvent(SDL_Event* event);
uint64_t SourceTicksMs();
void SourceSleepMs(uint32_t ms);
