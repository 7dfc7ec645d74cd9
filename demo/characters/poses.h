// The images every character file holds in each direction, the pose of each, and the actions the game
// looks up, listing those images with the ticks each is held.
#pragma once

#include "figure.h"

#include <string>
#include <vector>

// Images of one direction's block, in this order.
enum Image : int {
    kStand0,
    kStand1, // at rest, then breathing in with the eyes shut
    kWalk0,
    kWalk1,
    kWalk2,
    kWalk3, // a stride, a quarter of the cycle apart
    kChop0,
    kChop1,
    kChop2, // blow 1: from above
    kSweep0,
    kSweep1,
    kSweep2, // blow 2: from the right across
    kThrust0,
    kThrust1,
    kThrust2, // blow 3: a lunge
    kDamage,  // struck
    kDead0,
    kDead1,
    kDead2, // kneeling, falling, lying
    kMagic0,
    kMagic1, // hands forward glowing, raised high
    kSalute, // the "satt" flourish
    kGuard0,
    kGuard1, // raising the guard, held
    kImagesPerDirection
};

Pose PoseFor(const Look& look, int image);

struct ActionList {
    std::string name;
    std::vector<int> frames; // image numbers within a direction's block, or the keyword's values
};

// The standard actions, the blows and the combos; each frame is one game tick.
std::vector<ActionList> StandardActions();
