// Who the demo's characters are: each one's look, the sprite files the game finds it by, and the numbers
// its sprite file carries for the game ("@" keywords: statistics, items dropped, sounds).
#pragma once

#include "figure.h"
#include "poses.h"

#include <string>
#include <vector>

struct CastMember {
    Look look;                        // look.name is the stem of the .src and .spr files
    std::string descriptor;           // the descriptor "morvik-data act build" writes
    std::vector<ActionList> keywords; // "@" actions after the standard ones
};

std::vector<CastMember> DemoCast();
