#include "map_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Layout letters: every printable character but the space, in a fixed order so the same map always gets
// the same letters.
constexpr int kFirstLetter = 33;
constexpr int kLastLetter = 126;
constexpr int kSheetColumns = 16;

} // namespace

MapSource::MapSource(int width, int height)
    : width(width), height(height), cells(static_cast<size_t>(width) * height) {}

void MapSource::SetCell(int column, int row, const std::string& key, const std::function<void(Canvas&)>& draw,
                        uint8_t attribute) {
    auto found = tileByKey.find(key);
    if (found == tileByKey.end()) {
        Canvas tile(kCell, kCell);
        draw(tile);
        found = tileByKey.emplace(key, static_cast<int>(tiles.size())).first;
        tiles.push_back(std::move(tile));
    }
    Cell& cell = cells[static_cast<size_t>(row) * width + column];
    cell.tile = found->second;
    cell.attribute = attribute;
}

uint8_t MapSource::Attribute(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return kWall;
    }
    return cells[static_cast<size_t>(row) * width + column].attribute;
}

void MapSource::SetAttribute(int column, int row, uint8_t attribute) {
    if (column >= 0 && row >= 0 && column < width && row < height) {
        cells[static_cast<size_t>(row) * width + column].attribute = attribute;
    }
}

void MapSource::AddSprite(const std::string& spriteName, Canvas picture, int x, int y) {
    sprites.push_back({spriteName, std::move(picture), x, y});
}

void MapSource::Place(const std::string& spriteName, int x, int y, int layer) {
    placements.push_back({spriteName, x, y, layer});
}

bool MapSource::Write(const std::string& directory, const std::string& name, const Palette& palette) const {
    const int sheetRows = (static_cast<int>(tiles.size()) + kSheetColumns - 1) / kSheetColumns;
    Canvas sheet(kSheetColumns * kCell, sheetRows * kCell);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int ox = static_cast<int>(t % kSheetColumns) * kCell;
        const int oy = static_cast<int>(t / kSheetColumns) * kCell;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                sheet.Set(ox + x, oy + y, tiles[t].At(x, y));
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
            const std::pair<int, int> key{cell.tile, cell.attribute};
            auto found = letters.find(key);
            if (found == letters.end()) {
                const int letter = kFirstLetter + static_cast<int>(letters.size());
                if (letter > kLastLetter) {
                    std::fprintf(stderr, "demo-maps: %s needs more than %d tile letters\n", name.c_str(),
                                 kLastLetter - kFirstLetter + 1);
                    return false;
                }
                found = letters.emplace(key, static_cast<char>(letter)).first;
                legend << "tile " << found->second << ' ' << cell.tile << ' ' << int{cell.attribute} << '\n';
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
    out.close();
    if (!out) {
        std::fprintf(stderr, "demo-maps: cannot write %s/%s.txt\n", directory.c_str(), name.c_str());
        return false;
    }
    return true;
}
