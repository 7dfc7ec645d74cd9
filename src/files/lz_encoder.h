// The encoder of the compressed-entry format (files/lz_decoder.h), used by the content tool to build
// archives and by the tests to build fixtures. It finds matches through hash chains with one step of lazy
// matching, and emits only references the format defines: distance 1-4095, never reaching before the first
// byte, and never shorter in distance than in length. The output depends on the input alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

std::vector<uint8_t> CompressLz(std::span<const uint8_t> content);
