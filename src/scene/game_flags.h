// GameFlags: the story flags that scene files, fixtures, scenery and dialogue scripts read and set. A new
// game clears them and sets flag 0; saved games carry them.
#pragma once

#include <cstdint>
#include <memory>

constexpr int kGameFlagCount = 2048;

// Null until the session's new-game initialisation allocates it.
extern std::unique_ptr<int32_t[]> GameFlags;

// Called by the scene loader ("if" and "check" lines), fixtures, scenery and scripts whenever they test or
// set a flag; the numbers come from data files, so both check them.
// The flag's value; 0 for a number outside 0 .. 2047 or before the flags exist.
int32_t GameFlagValue(int flag);
// Sets the flag; false (nothing written) for a number outside 0 .. 2047 or before the flags exist.
bool SetGameFlag(int flag, int32_t value);
