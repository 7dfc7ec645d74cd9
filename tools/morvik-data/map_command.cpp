// "morvik-data map": tile maps read through the engine's map loader and drawn as the game composes them.
#include "command.h"
#include "map_build.h"
#include "png_files.h"
#include "tool_files.h"

#include "graphics/game_window.h"
#include "graphics/map_file.h"
#include "graphics/pixel_format.h"
#include "graphics/play_area_window.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_class_map.h"
#include "scene/scene_handler.h"

#include <algorithm>
#include <cstdio>

extern const char kMapHelp[] = R"(usage: morvik-data map info FILE.tmp
       morvik-data map render FILE.tmp -o OUT.png [--attributes]
       morvik-data map build SOURCE -o NAME.tmp

Tile maps (".tmp"): 16 x 16 tiles, the attribute byte of every cell, and background sprites placed with a
layer.
  info    the size in cells and in scene pixels (with the border cell on the top and left), the tile,
          sprite and placement counts, the cells by attribute, and every sprite and placement
  render  the whole scene's ground with its background sprites and their shadows, composed view by view
          through the engine's map object and render layers. --attributes tints walls red and cells that
          block sight (but can be walked) blue.
  build   compiles a map source into NAME.tmp.

A map SOURCE is a text file, one statement per line, a word starting with '#' beginning a comment (but
not the letter of a tile statement); file names are relative to SOURCE:
  tiles SHEET.png           the tile sheet: 16 x 16 tiles read left to right, then top to bottom
  tile C INDEX ATTRIBUTE    the letter C stands for sheet tile INDEX with that attribute byte:
                            0 floor, 1 wall (blocks walking and sight), 2 floor that blocks sight,
                            5 wall that does not block sight (water); any byte 0-255 is allowed
  layout                    the lines up to "end" are the map's rows, one letter per cell; every row
  ...                       is as long as the first
  end
  sprite NAME FILE.png X Y  a background sprite with its reference point. An indexed PNG keeps its
                            indices (0 transparent, 1 shadow) and palette; in a true-colour PNG alpha
                            below 64 is transparent, below 192 shadow, the rest at most 254 colours
  place NAME X Y LAYER      a placement of sprite NAME with its reference point at map pixel (X, Y)
                            (without the border cell); LAYER 0 ground, 1 standing, 2 above everything
)";

namespace {

// Fills map for Info. Returns false with the path and a reason in error when the file cannot be
// read or parsed.
bool LoadMap(const std::string& path, MapFileData& map, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) {
        return false;
    }
    if (!ParseMapFile(bytes, path.c_str(), map)) {
        error = path + ": not a usable map file";
        return false;
    }
    return true;
}

int Info(std::span<const std::string> args) {
    if (args.size() != 1) {
        return UsageError("map info takes one FILE.tmp");
    }
    MapFileData map;
    std::string error;
    if (!LoadMap(args[0], map, error)) {
        return Fail(error);
    }
    // The scene is two cells larger than the map each way: 40 x 10 cells give 672 x 192 pixels.
    std::printf("size: %d x %d cells (scene %d x %d pixels)\n", map.width, map.height, (map.width + 2) * 16,
                (map.height + 2) * 16);
    int walls = 0;
    int sightOnly = 0;
    // The low two bits decide first: 1 is a wall, while 2 or 3 counts as blocking sight only if
    // bits 4 and 8 are clear. So 1 and 5 count as walls, 2 as blocking sight, and 6 as neither.
    for (uint8_t b : map.attributes) {
        walls += (b & 3) == 1;
        sightOnly += (b & 3) >= 2 && (b & 12) == 0;
    }
    int unknownTiles = 0;
    for (int16_t tile : map.tileNumbers) {
        // The numbers are signed, so one below zero names no tile either. The condition adds 1 or
        // 0.
        unknownTiles += tile < 0 || tile >= map.TileCount();
    }
    std::printf("tiles: %d\ncells: %d walls, %d more blocking sight, %d naming no tile (drawn as tile 0)\n",
                map.TileCount(), walls, sightOnly, unknownTiles);
    std::printf("sprites: %zu\n", map.sprites.size());
    for (size_t i = 0; i < map.sprites.size(); ++i) {
        const MapSprite& s = map.sprites[i];
        // One pixel with the shadow index is enough to mark the sprite.
        const bool shadow = std::find(s.indices.begin(), s.indices.end(), kMapShadowIndex) != s.indices.end();
        std::printf("  %zu: %d x %d, reference point %d %d%s\n", i, s.width, s.height, s.x, s.y,
                    shadow ? ", with shadow" : "");
    }
    std::printf("placements: %zu\n", map.placements.size());
    for (const MapPlacement& p : map.placements) {
        // Depth is the reference point's Y plus an offset for the layer, so within one layer a
        // placement further down the map has the greater depth.
        std::printf("  sprite %d at %d %d, layer %d (depth %d)\n", p.sprite, p.x, p.y, p.layer,
                    p.y + PlacementDepthOffset(p.layer));
    }
    return 0;
}

// Draws background sprites into the play area as the scene's camera does.
class RenderCamera : public SceneClassCameraBase {
public:
    // Takes scene coordinates and subtracts the position Render sets for the view: with x at 640,
    // a sprite at px 700 lands at 60. GameWindowRightSide must point to a window before anything
    // is drawn through here.
    void DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) override {
        GameWindowRightSide->RenderClippedSprite(px - x, py - y, sprite, depth);
    }
};

// Mixes half of the colour into the pixel whose red byte is at index at, so the picture stays
// visible below. Grey 100 tinted with (255, 0, 0) becomes (177, 50, 50). The sums are made in int
// and cannot overflow a byte before the halving.
void Tint(std::vector<uint8_t>& rgb, size_t at, uint8_t r, uint8_t g, uint8_t b) {
    rgb[at] = static_cast<uint8_t>((rgb[at] + r) / 2);
    rgb[at + 1] = static_cast<uint8_t>((rgb[at + 1] + g) / 2);
    rgb[at + 2] = static_cast<uint8_t>((rgb[at + 2] + b) / 2);
}

int Render(std::span<const std::string> args) {
    bool attributes = false;
    std::vector<std::string> rest;
    // The option may stand anywhere among the arguments; the words left over must be the file,
    // "-o" and the output, in that order.
    for (const std::string& arg : args) {
        if (arg == "--attributes") {
            attributes = true;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 3 || rest[1] != "-o") {
        return UsageError("map render takes FILE.tmp -o OUT.png [--attributes]");
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(rest[0], bytes, error)) {
        return Fail(error);
    }
    // The three masks give red 5, green 6 and blue 5 bits. This is set before the map is loaded
    // and before any pixel is drawn or taken apart.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    SceneHandler scene("render");
    auto* mapObject = new SceneClassMap(nullptr, nullptr);
    scene.StoreAndInitializeObject(mapObject);
    if (!mapObject->LoadTmpBytes(bytes, rest[0].c_str())) {
        return Fail(rest[0] + ": not a usable map file");
    }
    RenderCamera camera;
    // The message carries the camera's address as an integer. The scene is told once, and the loop
    // below then moves the same object by changing its fields.
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));

    const int width = scene.mapPixelWidth;
    const int height = scene.mapPixelHeight;
    constexpr int kViewW = SceneClassMap::kViewWidth;
    constexpr int kViewH = SceneClassMap::kViewHeight;
    GameWindow window(145, 0, kViewW, kViewH);
    // RenderCamera draws through this global. It points to a local window, so it is cleared again
    // after the last view.
    GameWindowRightSide = &window;
    std::vector<uint16_t> view(static_cast<size_t>(kViewW) * kViewH);
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    // Steps over the scene one view at a time. With a scene 1000 pixels wide and views of 400, cx
    // would be 0, 400 and 800, and the last view would fill only 200 columns; the second
    // conditions of the two copy loops cut off what lies beyond the scene.
    for (int cy = 0; cy < height; cy += kViewH) {
        for (int cx = 0; cx < width; cx += kViewW) {
            camera.x = cx;
            camera.y = cy;
            // The order matters for each view: the camera is moved, the window's arrays are
            // prepared, the scene draws into them, and only then are the rows composed into view.
            window.PrepareRenderArrays();
            scene.primarySwitchSingleParam(MsgDraw, 0, 0);
            // The second argument is the length of a row in bytes, two for each 16-bit pixel.
            window.ComposeRows(view.data(), kViewW * 2, true);
            for (int j = 0; j < kViewH && cy + j < height; ++j) {
                for (int i = 0; i < kViewW && cx + i < width; ++i) {
                    const uint16_t p = view[static_cast<size_t>(j) * kViewW + i];
                    // Index of the pixel's red byte, three bytes to a pixel. The row is widened to
                    // size_t before the multiplication, so a large scene does not overflow int.
                    const size_t at = (static_cast<size_t>(cy + j) * width + (cx + i)) * 3;
                    picture.pixels[at] = static_cast<uint8_t>(PixelRed(p));
                    picture.pixels[at + 1] = static_cast<uint8_t>(PixelGreen(p));
                    picture.pixels[at + 2] = static_cast<uint8_t>(PixelBlue(p));
                }
            }
        }
    }
    GameWindowRightSide = nullptr;
    if (attributes) {
        // The attribute bytes as the scene's grids hold them, map cells only (the border has none).
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int column = x >> 4;
                const int row = y >> 4;
                // Scene column 0 is border, so map cells count from 1: pixels 0 to 15 are skipped
                // and pixel 16 begins the first cell. On a map 40 cells wide, column 41, from
                // pixel 656 on, is skipped as well.
                if (column < 1 || row < 1 || column > mapObject->MapWidth() || row > mapObject->MapHeight()) {
                    continue;
                }
                const uint8_t b = scene.AttributeAt(column, row);
                const size_t at = (static_cast<size_t>(y) * width + x) * 3;
                // The same bit tests as in Info. Since 1 is taken here, the second branch sees
                // only 2 and 3, so 5 is tinted red and 2 blue, while 6 keeps its colour.
                if ((b & 3) == 1) {
                    Tint(picture.pixels, at, 255, 0, 0);
                } else if ((b & 3) != 0 && (b & 12) == 0) {
                    Tint(picture.pixels, at, 0, 64, 255);
                }
            }
        }
    }
    if (!WritePng(rest[2], picture, &error)) {
        return Fail(error);
    }
    return 0;
}

} // namespace

int RunMap(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("map needs a subcommand (info, render, build)");
    }
    // args has at least one word here, so the subspan is valid. For a lone "info" it is empty, and
    // Info answers with its own usage message.
    const std::span<const std::string> rest = args.subspan(1);
    if (args[0] == "info") {
        return Info(rest);
    }
    if (args[0] == "render") {
        return Render(rest);
    }
    if (args[0] == "build") {
        return RunMapBuild(rest);
    }
    return UsageError("unknown map subcommand \"" + args[0] + "\"");
}
