// The one place where the platform layer reads the keyboard, the mouse, the event queue and the clock.
// Everything above reaches the devices through these functions, so a scripted source (a replay with a
// virtual clock) can later stand in for SDL here without touching the other layers.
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
