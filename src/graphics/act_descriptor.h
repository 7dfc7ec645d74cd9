// The ACT descriptor: a text file naming the sprite data file, the reference-point adjustments and the
// images per direction ("%s %d %d %d"), then one line per action, its name and its frames' image numbers
// each after one separator, up to a line whose first word is "end".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ActAction {
    std::string name;            // case-sensitive; the first action of a name wins lookups
    std::vector<int32_t> frames; // image numbers within one direction's block; may be empty
};

struct ActDescriptor {
    std::string spriteFile;
    int32_t xAdjust = 0;
    int32_t yAdjust = 0;
    int32_t imagesPerDirection = 0;
    std::vector<ActAction> actions;
};

// Parses descriptor text; NAME is used in diagnostics ("act: NAME: reason" on standard error). Returns
// false when the first record is missing or malformed. A malformed action line is reported and skipped to
// its end; a missing "end" line ends the list at the end of the text. Called by the descriptor cache, the
// content tool and the fuzzer.
bool ParseActDescriptor(std::span<const uint8_t> text, const char* name, ActDescriptor& descriptor);

// Writes a descriptor in the format above, a line feed after each line.
std::string FormatActDescriptor(const ActDescriptor& descriptor);
