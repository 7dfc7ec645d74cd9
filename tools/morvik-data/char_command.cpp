// "morvik-data char": the playable characters' built-in table, as the engine holds it and as a
// "default.txt" changes it.
#include "command.h"
#include "tool_files.h"

#include "characters/character_stats.h"
#include "files/memory_stream.h"

#include <cstdio>

// Prints the engine's table of playable characters. RunChar accepts the one subcommand and List
// does the work: it resets the engine's global table, lets an optional file overwrite parts of it,
// then prints a line for each row. The reset has to come first, since reading a file changes the
// same table that is printed.
extern const char kCharHelp[] = R"(usage: morvik-data char list [default.txt]

The ten playable characters of the built-in table, one line each: name, type, the 22 statistics a
"default.txt" record gives (hit points and maximum, magic points and maximum, power, speed, guard, tohit,
the five resistances fire, ice, lightning, wind and la, eye, combo level, the four growths, experience,
level, stage) and the sprite files of the character's stage. With a "default.txt", the table as the game
reads it from that file: records of a name and its 22 values, read up to the first word that names no
character.
)";

namespace {

int List(std::span<const std::string> args) {
    if (args.size() > 1) {
        return UsageError("char list takes at most one default.txt");
    }
    // Characters the file does not name keep these built-in values, so the listing is complete
    // even for a short "default.txt".
    RestoreDefaultCharacterStats();
    if (args.size() == 1) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadFileBytes(args[0], bytes, error)) {
            return Fail(error);
        }
        UnpackedFileMemory stream(std::move(bytes));
        ReadDefaultCharacterStats(&stream);
    }
    // The 22 headings from hp to st follow the index order of StatAt. A change to that order, or
    // to the loop's count, needs the same change here, or the numbers end up under the wrong
    // headings.
    std::printf(
        "name type  hp mhp  mp mmp pow spd grd hit  rf  ri rli  rw rla eye cmb  gp  gs  gg  gt exp lv st"
        "  sprites\n");
    for (int row = 0; row < kPlayableCharacters; ++row) {
        const DefaultCharacterEntry& entry = ListOfDefaultCharacterStats[row];
        std::printf("%-6s %d", entry.name, entry.type);
        // A statistic takes a space and at least three characters, which matches the
        // four-character headings; a longer number pushes the rest of its line to the right.
        for (int i = 0; i < 22; ++i) {
            std::printf(" %3d", StatAt(entry.stats, i));
        }
        // The stage comes from the entry just printed, so a file that changes a character's stage
        // changes the two sprite names as well.
        std::printf("  %s %s\n", DefaultSpriteName(entry.type, entry.stats.Stage, 0),
                    DefaultSpriteName(entry.type, entry.stats.Stage, 1));
    }
    return 0;
}

} // namespace

int RunChar(std::span<const std::string> args) {
    if (args.empty() || args[0] != "list") {
        return UsageError("char takes list [default.txt]");
    }
    return List(args.subspan(1));
}
