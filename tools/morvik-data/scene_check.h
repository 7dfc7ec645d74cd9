// The check of "scene.txt" behind "morvik-data scene check": every keyword and argument read as the scene
// loader reads them (its own keyword table), sections, gates, if/elseif/endif, and the maps and sprite
// files the lines name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The archives the scene's files must be in; without check nothing is looked up.
struct SceneArchives {
    bool check = false;
    // Whether a resource of that name is in one of the archives.
    std::function<bool(const std::string& name)> holds;
    // The size in cells of the map of that name (without its border cell); false when it cannot be read.
    std::function<bool(const std::string& name, int32_t& width, int32_t& height)> mapSize;
};

// One "FILE:LINE: message" line per problem found in the bytes of a scene file, in file order, except that
// items off the map come at the end of their section (the map may come after them) and gates to scenes
// that do not exist at the end of the file (a gate may lead to a later section).
std::vector<std::string> CheckSceneFile(std::span<const uint8_t> bytes, const std::string& fileName,
                                        const SceneArchives& archives);
