// The archives the game cannot start without.
#pragma once

#include <string>

constexpr int kRequiredFileCount = 3;
// Checked in this order; only the first missing one is reported.
extern const char* const requiredFiles[kRequiredFileCount];

// Called by MorvikMain once the data folder is the working directory: the first of requiredFiles that
// cannot be opened for reading there, or none. MorvikMain reports it ("File is missing: NAME" and the
// folders looked in) and ends with exit code 1 before any window is made.
const char* FindMissingRequiredFile();

// The same for the archives in `folder` (empty: the working directory).
const char* FindMissingRequiredFileIn(const std::string& folder);
