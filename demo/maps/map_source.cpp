/*
 * Gathers a map in memory and turns it into files in one go. SetCell stores each distinct picture
 * once under its key and leaves an index and an attribute in the cell; AddSprite and Place append
 * to lists. Reachable searches the attributes as they stand when it is called, so it has to run
 * after whatever may block the way. Write renumbers the tiles still in use, gives each pair of
 * tile and attribute a letter, and saves the pictures before the text that names them.
 */
#include "map_source.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

// Layout letters: every printable character but the space, in a fixed order so the same map always gets
// the same letters.
constexpr int kFirstLetter = 33;
// Leaves 126 - 33 + 1 = 94 letters, the limit on distinct pairs of tile and attribute in one map.
constexpr int kLastLetter = 126;

} // namespace

// Until it is set, a cell is a wall showing tile 0, so at least one SetCell must come before
// Write.
MapSource::MapSource(int width, int height)
    : width(width), height(height), cells(static_cast<size_t>(width) * height) {}

// The position is not checked here, unlike in SetAttribute, so it must lie inside the map. A later
// call for the same cell replaces both its tile and its attribute.
void MapSource::SetCell(int column, int row, const std::string& key, const std::function<void(Canvas&)>& draw,
                        uint8_t attribute) {
    auto found = tileByKey.find(key);
    if (found == tileByKey.end()) {
        Canvas tile(kCell, kCell);
        draw(tile);
        // The size before the push is the index the new tile is about to get.
        found = tileByKey.emplace(key, static_cast<int>(tiles.size())).first;
        tiles.push_back(std::move(tile));
    }
    Cell& cell = cells[static_cast<size_t>(row) * width + column];
    cell.tile = found->second;
    cell.attribute = attribute;
}

uint8_t MapSource::Attribute(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        // Outside counts as wall, so a 2 x 2 stand cannot hang over the map's edge.
        return kWall;
    }
    return cells[static_cast<size_t>(row) * width + column].attribute;
}

void MapSource::SetAttribute(int column, int row, uint8_t attribute) {
    if (column >= 0 && row >= 0 && column < width && row < height) {
        cells[static_cast<size_t>(row) * width + column].attribute = attribute;
    }
}

// A breadth-first search over the upper left cells of 2 x 2 stands, moving one cell at a time and
// never diagonally. A goal where nobody can stand is never queued, so the answer is false.
bool MapSource::Reachable(int fromColumn, int fromRow, int toColumn, int toRow) const {
    auto stand = [&](int c, int r) {
        for (int y = r; y < r + 2; ++y) {
            for (int x = c; x < c + 2; ++x) {
                // The low two bits decide about walking: kWall is 1 and kLowWall gives 5 & 3 = 1,
                // so both block, while kSightBlocker gives 2 and passes.
                if ((Attribute(x, y) & 3) == kWall) {
                    return false;
                }
            }
        }
        return true;
    };
    // Also rejects a start outside the map before it is used as an index into seen.
    if (!stand(fromColumn, fromRow)) {
        return false;
    }
    std::vector<bool> seen(cells.size(), false);
    std::deque<std::pair<int, int>> open{{fromColumn, fromRow}};
    seen[static_cast<size_t>(fromRow) * width + fromColumn] = true;
    while (!open.empty()) {
        const auto [c, r] = open.front();
        open.pop_front();
        if (c == toColumn && r == toRow) {
            return true;
        }
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc;
            const int nr = r + dr;
            if (nc < 0 || nr < 0 || nc >= width || nr >= height ||
                seen[static_cast<size_t>(nr) * width + nc] || !stand(nc, nr)) {
                continue;
            }
            // Marked when queued, not when taken out, so a stand enters the queue at most once.
            seen[static_cast<size_t>(nr) * width + nc] = true;
            open.emplace_back(nc, nr);
        }
    }
    return false;
}

void MapSource::AddSprite(const std::string& spriteName, Canvas picture, int x, int y) {
    sprites.push_back({spriteName, std::move(picture), x, y});
}

void MapSource::Place(const std::string& spriteName, int x, int y, int layer) {
    placements.push_back({spriteName, x, y, layer});
}

bool MapSource::Write(const std::string& directory, const std::string& name, const Palette& palette) const {
    // The sheet holds the tiles the cells use, in the order the rows first use them: a tile drawn for a
    // cell that was later covered (by the bridge, say) is left out.
    std::map<int, int> sheetIndex;
    std::vector<const Canvas*> used;
    for (const Cell& cell : cells) {
        // The insertion succeeds just at a tile's first use. Cells with tiles 0, 3, 0, 1 give
        // sheet positions 0, 1 and 2 to tiles 0, 3 and 1.
        if (sheetIndex.emplace(cell.tile, static_cast<int>(used.size())).second) {
            used.push_back(&tiles[static_cast<size_t>(cell.tile)]);
        }
    }
    // One row of tiles: every tile of a sheet counts, so a grid would add empty ones.
    Canvas sheet(static_cast<int>(used.size()) * kCell, kCell);
    for (size_t t = 0; t < used.size(); ++t) {
        const int ox = static_cast<int>(t) * kCell;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                sheet.Set(ox + x, y, used[t]->At(x, y));
            }
        }
    }
    const std::string sheetFile = name + "-tiles.png";
    if (!sheet.WritePng(directory + "/" + sheetFile, palette)) {
        std::fprintf(stderr, "demo-maps: cannot write %s/%s\n", directory.c_str(), sheetFile.c_str());
        return false;
    }

    // One letter for each distinct pair of tile and attribute, in the order the rows first use them.
    std::map<std::pair<int, int>, char> letters;
    std::ostringstream legend;
    std::ostringstream layout;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Cell& cell = cells[static_cast<size_t>(r) * width + c];
            const int tile = sheetIndex.at(cell.tile);
            // The same picture can need two letters: plain grass one can walk on and plain grass
            // blocked by a fence differ in their attribute.
            const std::pair<int, int> key{tile, cell.attribute};
            auto found = letters.find(key);
            if (found == letters.end()) {
                const int letter = kFirstLetter + static_cast<int>(letters.size());
                // The 95th pair would get 33 + 94 = 127. The tile sheet is already on disk when
                // this fails.
                if (letter > kLastLetter) {
                    std::fprintf(stderr, "demo-maps: %s needs more than %d tile letters\n", name.c_str(),
                                 kLastLetter - kFirstLetter + 1);
                    return false;
                }
                found = letters.emplace(key, static_cast<char>(letter)).first;
                // Without the conversion to int the attribute would be printed as a character.
                legend << "tile " << found->second << ' ' << tile << ' ' << int{cell.attribute} << '\n';
            }
            layout << found->second;
        }
        layout << '\n';
    }

    std::ostringstream text;
    text << "# " << name << ": drawn by demo-maps, compiled by morvik-data map build\n";
    text << "tiles " << sheetFile << '\n' << legend.str() << "layout\n" << layout.str() << "end\n";
    for (const Sprite& sprite : sprites) {
        const std::string file = name + "-" + sprite.name + ".png";
        if (!sprite.picture.WritePng(directory + "/" + file, palette)) {
            std::fprintf(stderr, "demo-maps: cannot write %s/%s\n", directory.c_str(), file.c_str());
            return false;
        }
        text << "sprite " << sprite.name << ' ' << file << ' ' << sprite.x << ' ' << sprite.y << '\n';
    }
    for (const Placement& p : placements) {
        text << "place " << p.sprite << ' ' << p.x << ' ' << p.y << ' ' << p.layer << '\n';
    }
    std::ofstream out(directory + "/" + name + ".txt", std::ios::binary);
    out << text.str();
    // Closing flushes the buffer, so the test below also catches errors that appear during the
    // last write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "demo-maps: cannot write %s/%s.txt\n", directory.c_str(), name.c_str());
        return false;
    }
    return true;
}
