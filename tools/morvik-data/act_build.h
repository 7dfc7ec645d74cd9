// "morvik-data act build": the sprite compiler for content makers.
#pragma once

#include <span>
#include <string>

// Compiles a sprite source (its format is in the act command's help) into NAME.act and its sprite data
// file; args are those after "build".
int RunActBuild(std::span<const std::string> args);
