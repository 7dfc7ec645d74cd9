// The check of "script-e.txt" behind "morvik-data script check": every command word, argument, text and
// if/elseif/endif read as the dialogue window reads them, with what a writer needs to hear about each.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

struct ScriptReferences {
    bool checkItems = false;
    std::set<int> items; // item numbers of "item00.txt"
    bool checkScenes = false;
    std::set<std::string> scenes; // section names of "scene.txt"
};

// One "FILE:LINE: message" line per problem found in the bytes of a script file, in file order.
std::vector<std::string> CheckScriptFile(std::span<const uint8_t> bytes, const std::string& fileName,
                                         const ScriptReferences& references);

// The item numbers of an item list and the section names of a scene file, for the references.
std::set<int> ItemNumbersOf(std::span<const uint8_t> itemList);
std::set<std::string> SceneNamesOf(std::span<const uint8_t> sceneFile);
