// The ACT descriptor: a text file naming the sprite data file, the reference-point adjustments and the
// images per direction ("%s %d %d %d"), then one line per action, its name and its frames' image numbers
// each after one separator, up to a line whose first word is "end". Values are read with the engine's
// text record reader, so a descriptor reads the same way as every other text data file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UnpackedFileBase;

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

// Words (the sprite file and action names) longer than this are refused or cut, with a diagnostic.
constexpr size_t kMaxActWordLength = 255;

// Reads a descriptor from stream, which stands at its start; NAME is used in diagnostics ("act: NAME:
// reason" on standard error). The action lines are read twice from the position after the first record:
// once to count the actions, once to store them. Returns false, with one diagnostic, when the first record
// is missing or malformed (a sprite file name that is empty or too long, or a value that is not a decimal
// number). Text that is not a number on an action line is reported and the rest of that line skipped;
// blanks before a line end are allowed; a missing "end" line ends the list at the end of the stream.
// Numbers take the record reader's 32-bit value. Called by the descriptor cache, the content tool and the
// fuzzer; the stream stays open and owned by the caller.
bool ReadActDescriptor(UnpackedFileBase* stream, const char* name, ActDescriptor& descriptor);

// Writes a descriptor in the format above, a line feed after each line. Called by the content tool.
std::string FormatActDescriptor(const ActDescriptor& descriptor);
