/*
 * Low returns the constant 1 and calls nothing from high/high.h.
 */
#include "low/low.h"

#include "high/high.h"

int Low() {
    return 1;
}
