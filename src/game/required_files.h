// The archives the game cannot start without.
#pragma once

constexpr int kRequiredFileCount = 3;
// Checked in this order; only the first missing one is reported.
extern const char* const requiredFiles[kRequiredFileCount];

// Called by MorvikMain before anything else starts: true when one of requiredFiles cannot be opened for
// reading in the working directory, after writing "File is missing: NAME" for the first such file to
// standard error.
bool CheckRequiredFileMissing();
