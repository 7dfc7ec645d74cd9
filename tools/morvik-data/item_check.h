// The check of an item list behind "morvik-data item check": the list read by the item table's own reader,
// each problem it meets given with the line it stands on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One "FILE:LINE: message" line per problem found in the bytes of an item list, in file order.
std::vector<std::string> CheckItemFile(std::span<const uint8_t> bytes, const std::string& fileName);
