// Reading a whole resource into memory, for the graphics parsers that work over byte spans.
#pragma once

#include <cstdint>
#include <vector>

// Opens NAME through the resource lookup (loose file first, then the archives) and reads all of it into
// bytes. Returns false, with bytes empty, when the resource exists nowhere. Called by the BMP reader and
// the sprite loader.
bool ReadWholeResource(const char* name, std::vector<uint8_t>& bytes);
