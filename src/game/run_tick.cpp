/*
 * Supplies the fallback tick for states that do not override it.
 */
#include "game/run_tick.h"

int RunTickClass::runTick() {
    return 0;
}
