// "morvik-data map build": the map compiler for people making scenes; its source format is in the map
// command's help.
#pragma once

#include <span>
#include <string>

// Compiles a map source into a ".tmp" map file; args are those after "build".
int RunMapBuild(std::span<const std::string> args);
