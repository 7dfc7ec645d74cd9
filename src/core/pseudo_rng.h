// The game's one random generator: a linear congruential generator with 15-bit results. Every random
// decision of the game logic draws from it, so a run is reproducible from its seed.
#pragma once

#include <cstdint>

// State of the generator; 1 before anything seeds it.
extern int32_t RngSeed;

// Called by ResetRngAndAsyncKeys when a movie or a session starts, and by tests.
void SetRngSeed(int seed);

// Called by any game code that needs a random number: advances the seed (seed * 214013 + 2531011 with
// 32-bit wrap-around) and returns bits 16 to 30 of the new seed, 0..32767.
int PseudoRng();
