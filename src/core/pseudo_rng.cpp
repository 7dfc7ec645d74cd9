#include "core/pseudo_rng.h"

int32_t RngSeed = 1;

void SetRngSeed(int seed) {
    RngSeed = seed;
}

int PseudoRng() {
    // Unsigned arithmetic gives the wrap-around without signed overflow.
    uint32_t next = static_cast<uint32_t>(RngSeed) * 214013u + 2531011u;
    RngSeed = static_cast<int32_t>(next);
    return static_cast<int>((next >> 16) & 0x7FFFu);
}
