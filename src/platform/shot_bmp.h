// Replay shots: a presented 16-bit 5-6-5 frame written as a 24-bit BMP in the game's screenshot layout
// (54-byte header, rows bottom-up, blue-green-red, each channel's bits moved to the top of its byte).
// A 640x480 frame makes a file of 921,654 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file for a frame of width x height packed pixels; rows are padded to four bytes.
std::vector<uint8_t> EncodeShotBmp(const uint16_t* pixels, int width, int height);

// Writes the file through a temporary one beside it, renamed over path once complete; false with the
// system's reason when it cannot be created or written, leaving no part of a file. Called by the headless
// runner.
bool WriteShotBmp(const std::string& path, const uint16_t* pixels, int width, int height,
                  std::string* reason);
