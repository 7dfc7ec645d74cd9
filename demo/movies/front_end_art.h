// The demo's front-end content made in code: the six movies (as indexed PNG frames for "morvik-data
// movie build"), their sounds and "visual.txt", and the start menu's music. The menu's and the cursor's
// sprites are drawn by demo/art. Everything is computed with integers and a fixed generator seed, so
// every run writes the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes, for each movie n of visual.txt, its frames to DIR/frames/NAME/NNNN.png and their paths, one a
// line, to DIR/NAME.list; and the movie's sound and visual.txt into DIR/files. Returns false on a write
// failure (reported on standard error).
bool WriteMovieSources(const std::string& dir);

// 8-bit unsigned mono samples at `rate` Hz: a melody of (MIDI note, length in sixteenths) pairs, note 0 a
// rest, played by a soft square wave over a bass drone an octave and a fifth below the first note.
std::vector<uint8_t> SynthesiseTune(const std::vector<std::pair<int, int>>& notes, int rate, int sixteenthMs,
                                    int totalMs);

// Writes bytes to path; false with a line on standard error when it cannot.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
