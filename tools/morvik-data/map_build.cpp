/*
 * Turns a text map source and the PNG pictures it names into the bytes of a map file. The text is
 * first parsed whole into a MapSource, where letters and sprite names stay unresolved, so outside
 * the layout rows a statement may refer to one further down. A second step loads the pictures,
 * resolves letters against the tile sheet and placements against the sprites, and fills the
 * MapFileData that is encoded and written last. The first failure puts its message in error and
 * ends the run, so a faulty source never reaches the writing step.
 */
#include "map_build.h"

#include "command.h"
#include "sprite_png.h"
#include "tool_files.h"

#include "graphics/map_file.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// The parser has range-checked both numbers, but tile only against the format's highest index;
// whether the sheet has that many tiles is known once Compile has read it.
struct LegendEntry {
    int tile;
    int attribute;
};

struct SourceSprite {
    std::string name;
    std::string file;
    int x;
    int y;
};

struct MapSource {
    // Stays empty until a tiles statement is met, which is how ParseSource notices that there was
    // none. A later tiles statement replaces an earlier one.
    std::string sheet;
    std::map<char, LegendEntry> legend;
    std::vector<std::string> rows;
    std::vector<SourceSprite> sprites;
    std::vector<std::pair<std::string, MapPlacement>> placements; // sprite name, placement
};

// Accepts a decimal number that fills the whole word and lies within low to high, both included;
// value is left alone on failure. "12x" is refused because parsing stops at the 'x'. A number too
// large for long comes back from strtol as the nearest limit, which the range test then refuses.
bool ToInt(const std::string& word, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

std::string Where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

bool ParseSource(const std::string& path, const std::string& text, MapSource& source, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inLayout = false;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF file in place. It would count as one more letter in
        // every layout row and keep "end" from matching.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Layout lines are taken raw: spaces, '#' and empty lines are row content, and only a line
        // that is exactly "end" closes the block. A second layout adds its rows below those of the
        // first.
        if (inLayout) {
            if (line == "end") {
                inLayout = false;
            } else {
                source.rows.push_back(line);
            }
            continue;
        }
        // A word starting with '#' begins a comment, except the letter of a tile statement, which may be
        // any character.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            // In "tile # 5 1" only "tile" is in w when "#" is read, so it is kept as the letter.
            // Words split at white space, so a space can never be a letter.
            const bool isLetter = w.size() == 1 && w[0] == "tile";
            if (word[0] == '#' && !isLetter) {
                break;
            }
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        const std::string at = Where(path, number);
        // The word count is part of every match, so a statement with a missing or surplus word
        // falls through to the error at the end of the chain.
        if (w[0] == "tiles" && w.size() == 2) {
            source.sheet = w[1];
        } else if (w[0] == "tile" && w.size() == 4 && w[1].size() == 1) {
            LegendEntry entry{};
            if (!ToInt(w[2], 0, 32766, entry.tile) || !ToInt(w[3], 0, 255, entry.attribute)) {
                error = at + "tile needs a sheet index (0 to 32766) and an attribute byte (0 to 255)";
                return false;
            }
            // The key is a single byte, so a letter that takes several bytes in UTF-8 does not
            // match this statement. A letter given twice keeps its later meaning.
            source.legend[w[1][0]] = entry;
        } else if (w[0] == "layout" && w.size() == 1) {
            inLayout = true;
        } else if (w[0] == "sprite" && w.size() == 5) {
            SourceSprite sprite{w[1], w[2], 0, 0};
            if (!ToInt(w[3], -32768, 32767, sprite.x) || !ToInt(w[4], -32768, 32767, sprite.y)) {
                error = at + "sprite needs a reference point of two 16-bit numbers";
                return false;
            }
            source.sprites.push_back(sprite);
        } else if (w[0] == "place" && w.size() == 5) {
            MapPlacement placement{};
            if (!ToInt(w[2], -32768, 32767, placement.x) || !ToInt(w[3], -32768, 32767, placement.y) ||
                !ToInt(w[4], -32768, 32767, placement.layer)) {
                error = at + "place needs X, Y and LAYER as 16-bit numbers";
                return false;
            }
            // The sprite is kept by name and its number filled in by Compile, since it may be
            // defined further down.
            source.placements.emplace_back(w[1], placement);
        } else {
            error = at + "unknown or malformed statement \"" + w[0] + "\"";
            return false;
        }
    }
    if (inLayout) {
        error = path + ": layout without end";
        return false;
    }
    if (source.sheet.empty()) {
        error = path + ": no tiles statement";
        return false;
    }
    return true;
}

// Packs a colour as 5-6-5 by dropping the low bits of each channel: red in bits 11 to 15, green in
// 5 to 10, blue in 0 to 4. (255, 128, 0) becomes 31, 32 and 0, which is 0xFC00.
uint16_t FileColour(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// The RGB of pixel k of a picture, whether indexed or true colour.
std::array<uint8_t, 3> PixelRgb(const FramePicture& picture, size_t k) {
    if (picture.indexed) {
        const size_t index = picture.indices[k];
        // A PNG palette may be shorter than 256 colours. With 16 colours (48 bytes) index 15 ends
        // at byte 47 and is read; index 16 would need byte 50, so it gives black.
        if (3 * index + 2 < picture.palette.size()) {
            return {picture.palette[3 * index], picture.palette[3 * index + 1],
                    picture.palette[3 * index + 2]};
        }
        return {0, 0, 0};
    }
    return {picture.rgba[4 * k], picture.rgba[4 * k + 1], picture.rgba[4 * k + 2]};
}

bool ReadTiles(const std::filesystem::path& file, MapFileData& map, std::string& error) {
    FramePicture sheet;
    if (!ReadFramePng(file.string(), sheet, error)) {
        return false;
    }
    if (sheet.width % kTileSide != 0 || sheet.height % kTileSide != 0 || sheet.width == 0 ||
        sheet.height == 0) {
        error = file.string() + ": a tile sheet is a whole number of 16 x 16 tiles";
        return false;
    }
    const int across = sheet.width / kTileSide;
    const int count = across * (sheet.height / kTileSide);
    // Cells hold tile numbers as int16_t. 32767 tiles are numbered 0 to 32766, the same highest
    // index the parser accepts.
    if (count > 32767) {
        error = file.string() + ": more than 32767 tiles";
        return false;
    }
    map.tiles.resize(static_cast<size_t>(count) * kTilePixels);
    for (int t = 0; t < count; ++t) {
        for (int k = 0; k < kTilePixels; ++k) {
            // Finds pixel k of tile t in the sheet. On a sheet 4 tiles across, pixel 17 of tile 5
            // lies in tile column 1, tile row 1, one pixel in and one down: x = 16 + 1 and y = 16
            // + 1. Alpha plays no part in tiles.
            const int x = (t % across) * kTileSide + k % kTileSide;
            const int y = (t / across) * kTileSide + k / kTileSide;
            const auto rgb = PixelRgb(sheet, static_cast<size_t>(y) * sheet.width + x);
            map.tiles[static_cast<size_t>(t) * kTilePixels + k] = FileColour(rgb[0], rgb[1], rgb[2]);
        }
    }
    return true;
}

bool ReadSprite(const std::filesystem::path& file, const SourceSprite& source, MapSprite& sprite,
                std::string& error) {
    FramePicture picture;
    if (!ReadFramePng(file.string(), picture, error)) {
        return false;
    }
    if (picture.width > 32767 || picture.height > 32767) {
        error = file.string() + ": a sprite is at most 32767 pixels each way";
        return false;
    }
    sprite.width = picture.width;
    sprite.height = picture.height;
    sprite.x = source.x;
    sprite.y = source.y;
    sprite.palette.assign(256, 0);
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    if (picture.indexed) {
        sprite.indices = picture.indices;
        // Copies whole RGB triples only, at most 256; entries the PNG lacks keep the 0 assigned
        // above.
        for (size_t i = 0; i < 256 && 3 * i + 2 < picture.palette.size(); ++i) {
            sprite.palette[i] =
                FileColour(picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]);
        }
        return true;
    }
    sprite.indices.assign(count, 0);
    // Keyed by the reduced 5-6-5 colour, so shades that differ only in the dropped bits share one
    // entry: red 248 and red 255 both become 31.
    std::map<uint16_t, uint8_t> colours;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t alpha = picture.rgba[4 * k + 3];
        // Skipped pixels keep the transparent index 0 from the assign above.
        if (alpha < 64) {
            continue;
        }
        // A shadow pixel loses its own colour and takes no palette entry, so it does not count
        // towards the colour limit.
        if (alpha < 192) {
            sprite.indices[k] = kMapShadowIndex;
            continue;
        }
        const auto rgb = PixelRgb(picture, k);
        const uint16_t colour = FileColour(rgb[0], rgb[1], rgb[2]);
        auto found = colours.find(colour);
        if (found == colours.end()) {
            // Indices 0 and 1 are reserved, which leaves 2 to 255. The test comes before the
            // insertion: the 254th colour gets index 2 + 253 = 255, and the next one fails instead
            // of wrapping round in the uint8_t.
            if (colours.size() == 254) {
                error =
                    file.string() + ": more than 254 colours (in 5-6-5); reduce them or use an indexed PNG";
                return false;
            }
            const auto index = static_cast<uint8_t>(2 + colours.size());
            found = colours.emplace(colour, index).first;
            sprite.palette[index] = colour;
        }
        sprite.indices[k] = found->second;
    }
    return true;
}

bool Compile(const std::filesystem::path& base, const std::string& path, const MapSource& source,
             MapFileData& map, std::string& error) {
    // The tiles must be loaded before the layout is read, because TileCount is the limit for each
    // letter below.
    if (!ReadTiles(base / source.sheet, map, error)) {
        return false;
    }
    if (source.rows.empty()) {
        error = path + ": the layout has no rows";
        return false;
    }
    // The first row sets the width for all others. Height needs no lower limit, since an empty
    // list of rows has just been refused.
    map.width = static_cast<int>(source.rows[0].size());
    map.height = static_cast<int>(source.rows.size());
    if (map.width < 1 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
        error = path + ": a map is 1 to 2046 cells each way";
        return false;
    }
    for (const std::string& row : source.rows) {
        if (static_cast<int>(row.size()) != map.width) {
            error = path + ": every layout row must be " + std::to_string(map.width) + " letters long";
            return false;
        }
        for (char letter : row) {
            const auto entry = source.legend.find(letter);
            if (entry == source.legend.end()) {
                error = path + ": the letter '" + std::string(1, letter) + "' has no tile statement";
                return false;
            }
            if (entry->second.tile >= map.TileCount()) {
                error = path + ": the letter '" + std::string(1, letter) + "' names a tile beyond the sheet";
                return false;
            }
            // Both arrays grow together, row by row, so one cell has the same position in each:
            // column 3 of row 2 on a map 10 wide is element 23.
            map.tileNumbers.push_back(static_cast<int16_t>(entry->second.tile));
            map.attributes.push_back(static_cast<uint8_t>(entry->second.attribute));
        }
    }
    std::map<std::string, int> spriteIndex;
    for (const SourceSprite& s : source.sprites) {
        if (spriteIndex.count(s.name) != 0) {
            error = path + ": sprite \"" + s.name + "\" is defined twice";
            return false;
        }
        // The number is taken before the sprite is appended, so it is the new sprite's own
        // position. Placements refer to sprites by this number, so the list must not be reordered
        // afterwards.
        spriteIndex[s.name] = static_cast<int>(map.sprites.size());
        map.sprites.emplace_back();
        if (!ReadSprite(base / s.file, s, map.sprites.back(), error)) {
            return false;
        }
    }
    for (const auto& [name, placement] : source.placements) {
        const auto found = spriteIndex.find(name);
        if (found == spriteIndex.end()) {
            error = path + ": place names the unknown sprite \"" + name + "\"";
            return false;
        }
        // source is const, so the number goes into a copy. Placements keep the order of their
        // statements.
        MapPlacement p = placement;
        p.sprite = found->second;
        map.placements.push_back(p);
    }
    if (map.sprites.size() > 32767 || map.placements.size() > 32767) {
        error = path + ": at most 32767 sprites and 32767 placements";
        return false;
    }
    return true;
}

} // namespace

int RunMapBuild(std::span<const std::string> args) {
    if (args.size() != 3 || args[1] != "-o") {
        return UsageError("map build takes SOURCE -o NAME.tmp");
    }
    std::vector<uint8_t> text;
    std::string error;
    if (!ReadFileBytes(args[0], text, error)) {
        return Fail(error);
    }
    MapSource source;
    if (!ParseSource(args[0], std::string(text.begin(), text.end()), source, error)) {
        return Fail(error);
    }
    MapFileData map;
    // For a bare file name parent_path is empty, and joining it leaves the picture names relative
    // to the working directory. An absolute picture path replaces the base altogether.
    if (!Compile(std::filesystem::path(args[0]).parent_path(), args[0], source, map, error)) {
        return Fail(error);
    }
    const std::vector<uint8_t> bytes = EncodeMapFile(map);
    if (!WriteFileBytes(args[2], bytes, error)) {
        return Fail(error);
    }
    return 0;
}
