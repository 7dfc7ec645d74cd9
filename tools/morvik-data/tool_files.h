// Whole-file reading and writing for the content tool's commands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the whole file at path; false with a message in error (naming the path) when it cannot.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes bytes to path through a temporary file beside it that replaces path only once it is complete, so
// a failed write never leaves a half-written file; false with a message in error.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
