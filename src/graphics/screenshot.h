// Screenshots: the primary surface's picture as a 24-bit BMP file of 921,654 bytes.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kScreenshotFileSize = 921654;

// Encodes a 640 x 480 picture (rows pitchBytes apart) as a 24-bit BMP: bottom row first, each pixel blue,
// green, red turned back to 8 bits in the current pixel format.
void EncodeScreenshot(const uint16_t* pixels, int pitchBytes, std::vector<uint8_t>& file);

// Writes the primary surface's picture to fileName. Does nothing without a surface; a file that cannot be
// created or written completely is removed and said so on standard error, the first time only. Called by
// the session's screenshot key.
void SaveScreenshot(const char* fileName);
