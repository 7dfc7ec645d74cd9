/*
 * Converts between the bytes of a map file and MapFileData. ParseMapFile moves one reader from
 * front to back, and since the length of each section follows from counts read before it, the
 * sections must be read in file order. It tests that a section's bytes are present before reading
 * its arrays, and a failure goes through Refuse, which empties the map. EncodeMapFile writes the
 * same sections in the same order, so a change to the layout has to be made on both sides.
 */
#include "graphics/map_file.h"

#include "files/byte_reader.h"
#include "files/printable_text.h"

#include <cstdio>

namespace {

// Reads count 16-bit words; the caller has checked Has(2 * count).
template <typename Word>
void ReadWords(ByteReader& reader, std::vector<Word>& out, size_t count) {
    // The words are read unsigned and then converted to the element type: 0xFFFF becomes 65535 in
    // a colour table but -1 among the tile numbers.
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint16_t word = 0;
        reader.U16(word);
        out[i] = static_cast<Word>(word);
    }
}

// Reads count bytes; the caller has checked Has(count).
void ReadBytes(ByteReader& reader, std::vector<uint8_t>& out, size_t count) {
    std::span<const uint8_t> bytes;
    reader.Bytes(count, bytes);
    // Copied, so the map does not depend on the file's buffer after parsing.
    out.assign(bytes.begin(), bytes.end());
}

// Also clears what was read so far, so a caller never sees half a map, and returns false so that
// ParseMapFile can report and leave in one statement.
bool Refuse(const char* name, const char* reason, MapFileData& map) {
    std::fprintf(stderr, "map: %s: %s\n", PrintableText(name).c_str(), reason);
    map = MapFileData{};
    return false;
}

// On failure the sprite may be partly filled; ParseMapFile then refuses the whole map.
bool ReadSprite(ByteReader& reader, MapSprite& sprite) {
    if (!reader.Int16(sprite.width) || !reader.Int16(sprite.height) || !reader.Int16(sprite.x) ||
        !reader.Int16(sprite.y)) {
        return false;
    }
    // One byte after the header is not used.
    if (sprite.width < 0 || sprite.height < 0 || !reader.Skip(1)) {
        return false;
    }
    // The sizes are known not to be negative here; a negative one would turn into a huge unsigned
    // count. A side of 0 is accepted and gives no pixels, but the palette still follows.
    const size_t pixels = static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height);
    // The 512 bytes are the 256 palette words, so a 10 x 6 sprite needs 60 + 512 = 572 bytes.
    if (!reader.Has(pixels + 512)) {
        return false;
    }
    ReadBytes(reader, sprite.indices, pixels);
    ReadWords(reader, sprite.palette, 256);
    return true;
}

// Writes the low byte first and drops everything above 16 bits; -2 becomes FE FF, which reads back
// as -2.
void PutInt16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

} // namespace

int PlacementDepthOffset(int layer) {
    if (layer == 0) {
        return 0;
    }
    return layer >= 2 ? 960 : 496;
}

bool ParseMapFile(std::span<const uint8_t> bytes, const char* name, MapFileData& map) {
    map = MapFileData{};
    ByteReader reader(bytes);
    int tileCount = 0;
    if (!reader.Int16(tileCount) || !reader.Int16(map.width) || !reader.Int16(map.height)) {
        return Refuse(name, "the file ends inside the header", map);
    }
    if (tileCount < 0) {
        return Refuse(name, "negative tile count", map);
    }
    if (map.width < 1 || map.height < 1 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
        return Refuse(name, "map size out of range (1 to 2046 cells each way)", map);
    }
    // Tested before ReadWords resizes the vector, so a large count in a short file is refused
    // without allocating for it. One tile takes 2 x 256 = 512 bytes.
    const size_t tileWords = static_cast<size_t>(tileCount) * kTilePixels;
    if (!reader.Has(2 * tileWords)) {
        return Refuse(name, "the file ends inside the tile images", map);
    }
    ReadWords(reader, map.tiles, tileWords);
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    // Covers both tables at once, two bytes of tile number and one of attribute per cell: a 10 x 8
    // map needs 160 + 80 = 240 bytes.
    if (!reader.Has(3 * cells)) {
        return Refuse(name, "the file ends inside the cell tables", map);
    }
    ReadWords(reader, map.tileNumbers, cells);
    ReadBytes(reader, map.attributes, cells);

    int spriteCount = 0;
    if (!reader.Int16(spriteCount)) {
        return Refuse(name, "the file ends before the sprite count", map);
    }
    if (spriteCount < 0) {
        return Refuse(name, "negative sprite count", map);
    }
    map.sprites.resize(static_cast<size_t>(spriteCount));
    for (MapSprite& sprite : map.sprites) {
        if (!ReadSprite(reader, sprite)) {
            return Refuse(name, "the file ends inside a background sprite (or its size is negative)", map);
        }
    }

    int placementCount = 0;
    if (!reader.Int16(placementCount)) {
        return Refuse(name, "the file ends before the placement count", map);
    }
    if (placementCount < 0) {
        return Refuse(name, "negative placement count", map);
    }
    // A placement is four 16-bit values. With all of them known to be present, the reads in the
    // loop cannot run out of data and their results are not tested.
    if (!reader.Has(static_cast<size_t>(placementCount) * 8)) {
        return Refuse(name, "the file ends inside the placements", map);
    }
    map.placements.reserve(static_cast<size_t>(placementCount));
    int dropped = 0;
    for (int i = 0; i < placementCount; ++i) {
        MapPlacement placement;
        reader.Int16(placement.x);
        reader.Int16(placement.y);
        reader.Int16(placement.layer);
        reader.Int16(placement.sprite);
        // Tested only after all four values are read, so a dropped entry still moves the reader on
        // to the next one. Kept placements stay in file order and can index map.sprites directly.
        if (placement.sprite < 0 || placement.sprite >= spriteCount) {
            ++dropped;
            continue;
        }
        map.placements.push_back(placement);
    }
    if (dropped > 0) {
        std::fprintf(stderr, "map: %s: %d placements name a sprite that does not exist; skipped\n",
                     PrintableText(name).c_str(), dropped);
    }
    return true;
}

std::vector<uint8_t> EncodeMapFile(const MapFileData& map) {
    std::vector<uint8_t> out;
    // TileCount rounds down, so words left over after the last whole tile are not written: 300
    // words count as one tile and 256 of them go out.
    PutInt16(out, map.TileCount());
    PutInt16(out, map.width);
    PutInt16(out, map.height);
    for (size_t i = 0; i < static_cast<size_t>(map.TileCount()) * kTilePixels; ++i) {
        PutInt16(out, map.tiles[i]);
    }
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    for (size_t i = 0; i < cells; ++i) {
        // Missing cells are written as 0. Each table must have the full length that the header
        // implies, or a reader would take the following sections from the wrong place.
        PutInt16(out, i < map.tileNumbers.size() ? map.tileNumbers[i] : 0);
    }
    for (size_t i = 0; i < cells; ++i) {
        out.push_back(i < map.attributes.size() ? map.attributes[i] : 0);
    }
    PutInt16(out, static_cast<int>(map.sprites.size()));
    for (const MapSprite& sprite : map.sprites) {
        PutInt16(out, sprite.width);
        PutInt16(out, sprite.height);
        PutInt16(out, sprite.x);
        PutInt16(out, sprite.y);
        // Fills the byte that ReadSprite skips after the sprite header.
        out.push_back(0);
        const size_t pixels = static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height);
        for (size_t i = 0; i < pixels; ++i) {
            out.push_back(i < sprite.indices.size() ? sprite.indices[i] : 0);
        }
        for (size_t i = 0; i < 256; ++i) {
            PutInt16(out, i < sprite.palette.size() ? sprite.palette[i] : 0);
        }
    }
    PutInt16(out, static_cast<int>(map.placements.size()));
    for (const MapPlacement& placement : map.placements) {
        PutInt16(out, placement.x);
        PutInt16(out, placement.y);
        PutInt16(out, placement.layer);
        PutInt16(out, placement.sprite);
    }
    return out;
}
