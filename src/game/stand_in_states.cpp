/*
 * Writes one diagnostic line when constructed, then answers every tick with the stored result
 * code.
 */
#include "game/stand_in_states.h"

#include <cstdio>

MissingState::MissingState(const char* what, int result) : resultCode(result) {
    std::fprintf(stderr, "game: %s is not part of this build; back to the start menu\n", what);
    std::fflush(stderr);
}

int MissingState::runTick() {
    return resultCode;
}
