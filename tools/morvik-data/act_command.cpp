// "morvik-data act": ACT sprites read through the engine's descriptor reader and sprite decoder.
#include "act_build.h"
#include "command.h"
#include "png_files.h"
#include "sprite_png.h"
#include "tool_files.h"

#include "characters/sprite_keywords.h"
#include "files/memory_stream.h"
#include "graphics/act_descriptor.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_file.h"
#include "graphics/sprite_image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// The extern is needed because a const at namespace scope is otherwise private to its source file.
// The limits quoted for "build" (15 characters, alpha 64 and 192) are enforced in act_build.cpp,
// so text and code must change together.
extern const char kActHelp[] = R"(usage: morvik-data act info NAME.act
       morvik-data act render NAME.act ACTION FRAME DIRECTION -o OUT.png [--ref]
       morvik-data act build SOURCE -o NAME.act

ACT sprites: a descriptor and the sprite data file it names (looked for beside the descriptor).
  info    the sprite file, adjustments, images per direction, every action with its frame list, every
          image's reference point and size; for a file with "@" keywords, also the keywords as a
          character reads them (statistics, resistances, items dropped, spell, sounds)
  render  the image the game shows for that action and frame in image block DIRECTION (0-7): image number
          = DIRECTION x images per direction + the frame's entry in the action's list. An RGBA PNG covering
          the solid and the shadow image around their common reference point: solid pixels opaque, shadow
          pixels black at half alpha, the rest transparent. --ref prints the reference point's position
          on the canvas.
  build   compiles a sprite source into NAME.act and its sprite data file (written beside NAME.act).

A sprite SOURCE is a text file, one statement per line, '#' starting a comment:
  sprites NAME.spr          the sprite data file to write beside NAME.act (at most 15 characters)
  adjust X Y                the descriptor's reference-point adjustments (default 0 0)
  per-direction N           images per direction (default: the number of frames)
  frame FILE.png X Y        the next image (numbered from 0) and its reference point; FILE is relative to
                            SOURCE. An indexed PNG keeps its indices (0 transparent, 1 shadow) and its
                            palette; a true-colour PNG is quantised: alpha below 64 is transparent, alpha
                            below 192 is shadow, the rest colours
  action NAME N...          an action and the image numbers of its frames within one direction's block
  action @NAME N...         a keyword the game reads as numbers (a character's "@hp", "@item", "@sfx"...):
                            any values, not checked against the images
Palettes are written only when an image needs colours the previous images did not leave in place.
)";

namespace {

// A descriptor with its decoded sprites. The destructor frees the sprites on every way out of Info
// and Render, early errors included; pass it by reference so that the sprites keep a single owner.
struct LoadedAct {
    ActDescriptor descriptor;
    SpriteSet sprites;
    ~LoadedAct() { FreeSpriteSet(sprites); }
};

// The descriptor has to come first, since it supplies both the sprite file's name and the
// adjustments given to the decoder. On failure, error holds the message and act may be partly
// filled.
bool Load(const std::string& path, LoadedAct& act, std::string& error) {
    std::vector<uint8_t> text;
    if (!ReadFileBytes(path, text, error)) {
        return false;
    }
    UnpackedFileMemory stream(std::move(text));
    if (!ReadActDescriptor(&stream, path.c_str(), act.descriptor)) {
        error = path + ": not a readable ACT descriptor";
        return false;
    }
    const std::string spritePath =
        (std::filesystem::path(path).parent_path() / act.descriptor.spriteFile).string();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(spritePath, bytes, error)) {
        return false;
    }
    // The masks describe a 16-bit pixel with five bits of red at the top, six of green and five of
    // blue. The format is set before any sprite is decoded.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    DecodeSpriteDataFile(bytes, spritePath.c_str(), act.descriptor.xAdjust, act.descriptor.yAdjust,
                         act.sprites);
    return true;
}

// The keywords as a character that loads this file as its sprite reads them: absent ones are 0, negative
// resistances 0. Only for files that carry keywords at all.
void PrintCharacterKeywords(const ActDescriptor& d) {
    // The empty() test guards the look at the first character. A file without any '@' action
    // prints nothing here, as a row of zeros would suggest statistics it does not have.
    if (std::none_of(d.actions.begin(), d.actions.end(),
                     [](const ActAction& a) { return !a.name.empty() && a.name[0] == '@'; })) {
        return;
    }
    const CharacterSpriteKeywords k =
        ReadCharacterSpriteKeywords(d.actions.data(), static_cast<int>(d.actions.size()));
    // The sight range uses whole-number division: an eye of 23 gives 23 / 5 + 2 = 6 cells.
    std::printf("as a character: hp %d, mp %d, power %d, speed %d, tohit %d, guard %d, eye %d (sees %d "
                "cells), addexp %d\n",
                k.hp, k.mp, k.power, k.speed, k.toHit, k.guard, k.eye, k.eye / 5 + 2, k.addExp);
    std::printf("  resistances: fire %d, ice %d, lightning %d, wind %d, la %d\n", k.resistances[1],
                k.resistances[2], k.resistances[3], k.resistances[4], k.resistances[5]);
    std::printf("  drops:");
    for (int32_t item : k.items) {
        // An entry of 0 or less prints as "nothing". That format has no %d, and printf ignores the
        // surplus argument.
        std::printf(item > 0 ? " %d" : " nothing", item);
    }
    std::printf(k.items.empty() ? " nothing\n" : "\n");
    std::printf("  spell item: %d\n  sounds: death %d, hurt %d, blows %d and %d\n", k.magic, k.sfx[0],
                k.sfx[1], k.sfx[2], k.sfx[3]);
}

// Prints only after both files have been read, so a failed load leaves no partial listing.
int Info(std::span<const std::string> args) {
    if (args.size() != 1) {
        return UsageError("act info takes one NAME.act");
    }
    LoadedAct act;
    std::string error;
    if (!Load(args[0], act, error)) {
        return Fail(error);
    }
    const ActDescriptor& d = act.descriptor;
    std::printf("sprite file: %s\nadjustments: %d %d\nimages per direction: %d\nactions: %zu\n",
                d.spriteFile.c_str(), d.xAdjust, d.yAdjust, d.imagesPerDirection, d.actions.size());
    for (const ActAction& action : d.actions) {
        std::printf("  %s:", action.name.c_str());
        // The values are printed as stored. For an '@' action they are plain numbers and not
        // images; PrintCharacterKeywords shows their meaning afterwards.
        for (int32_t frame : action.frames) {
            std::printf(" %d", frame);
        }
        std::printf(action.frames.empty() ? " (no frames)\n" : "\n");
    }
    PrintCharacterKeywords(d);
    std::printf("images: %d\n", act.sprites.ImageCount());
    for (size_t i = 0; i < act.sprites.info.size(); ++i) {
        const SpriteImageInfo& image = act.sprites.info[i];
        std::printf("  %zu: reference point %d %d, size %d x %d, palette %d\n", i, image.x, image.y,
                    image.width, image.height, image.paletteCount);
    }
    return 0;
}

// Accepts a whole decimal number from 0 to 65535 and leaves value untouched otherwise. "12x" fails
// because strtol stops at the 'x'. The empty text needs its own test, since strtol would return 0
// with end already at the terminator.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 65535) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Paints one sprite's runs into the canvas, whose pixel (0, 0) is at (originX, originY) relative to the
// reference point.
template <typename Paint>
void ForEachPixel(const ImageVectorWithHeader& sprite, Paint paint) {
    ForEachSpriteRun(sprite, [&](int column, int r, const int16_t* pixels, int count) {
        for (int i = 0; i < count; ++i) {
            // Moves a pixel from image coordinates to ones relative to the reference point: column
            // 10 with i = 2 and sprite.x = 7 gives x = 5. The cast keeps the pixel's bits, as a
            // value like 0xF800 is negative in int16_t.
            paint(column + i - sprite.x, r - sprite.y, static_cast<uint16_t>(pixels[i]));
        }
    });
}

int Render(std::span<const std::string> args) {
    bool printRef = false;
    std::vector<std::string> rest;
    // "--ref" may stand anywhere; the remaining words must then be exactly the six in their fixed
    // order.
    for (const std::string& arg : args) {
        if (arg == "--ref") {
            printRef = true;
        } else {
            rest.push_back(arg);
        }
    }
    int frame = 0;
    int direction = 0;
    // The size test comes first, so rest[2] to rest[4] are read only when they exist.
    if (rest.size() != 6 || rest[4] != "-o" || !ParseInt(rest[2], frame) || !ParseInt(rest[3], direction) ||
        direction > 7) {
        return UsageError("act render takes NAME.act ACTION FRAME DIRECTION(0-7) -o OUT.png [--ref]");
    }
    LoadedAct act;
    std::string error;
    if (!Load(rest[0], act, error)) {
        return Fail(error);
    }
    const auto& actions = act.descriptor.actions;
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const ActAction& a) { return a.name == rest[1]; });
    // An empty frame list is refused here because the frame number is next reduced modulo its
    // length. If several actions share the name, only the first is considered.
    if (found == actions.end() || found->frames.empty()) {
        return Fail(rest[0] + ": no action \"" + rest[1] + "\" with frames");
    }
    // The frame number wraps round the list: with frames 4, 5, 6, frame 7 picks entry 1, which is
    // 5. With 8 images per direction, direction 2 then gives image 2 * 8 + 5 = 21. The 64-bit
    // product keeps a large count in the descriptor from overflowing.
    const int64_t image = static_cast<int64_t>(direction) * act.descriptor.imagesPerDirection +
                          found->frames[static_cast<size_t>(frame) % found->frames.size()];
    // The range test is needed because the descriptor's numbers are not tied to the sprite file,
    // and an '@' action may hold any value, even a negative one.
    if (image < 0 || image >= act.sprites.ImageCount() ||
        act.sprites.solid[static_cast<size_t>(image)] == nullptr) {
        return Fail(rest[0] + ": image " + std::to_string(image) + " is not in the sprite data file");
    }
    const ImageVectorWithHeader& solid = *act.sprites.solid[static_cast<size_t>(image)];
    const ImageVectorWithHeader& shadow = *act.sprites.shadow[static_cast<size_t>(image)];
    // The canvas, relative to the reference point, covers both images.
    int left = 0, top = 0, right = 0, bottom = 0;
    // Lets the first non-empty image set the box instead of merging it with (0, 0), so the canvas
    // stays tight even when the reference point lies outside both images.
    bool any = false;
    for (const ImageVectorWithHeader* sprite : {&solid, &shadow}) {
        if (sprite->height == 0) {
            continue;
        }
        // The image's top left corner relative to the reference point. A solid image with x = 10
        // and width 20 spans -10 to 10, and a shadow with x = 4 and width 30 spans -4 to 26; the
        // canvas then runs from -10 to 26, 36 pixels wide.
        const int l = -sprite->x, t = -sprite->y;
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, l + sprite->width) : l + sprite->width;
        bottom = any ? std::max(bottom, t + sprite->height) : t + sprite->height;
        any = true;
    }
    // With both images empty the canvas becomes one transparent pixel, since a PNG cannot have a
    // zero width or height.
    if (!any) {
        left = top = 0;
        right = bottom = 1;
    }
    const int width = right - left;
    const int height = bottom - top;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    // Converts reference-point coordinates to a byte position: with left = -10, x = -10 lands in
    // column 0. It does no bounds check and relies on the box covering both images.
    auto at = [&](int x, int y) {
        return rgba.data() + (static_cast<size_t>(y - top) * width + (x - left)) * 4;
    };
    // The shadow is painted first so that solid pixels replace it where they overlap. Setting
    // alpha is enough, as the canvas starts zeroed and its colour is already black.
    ForEachPixel(shadow, [&](int x, int y, uint16_t) { at(x, y)[3] = 128; });
    ForEachPixel(solid, [&](int x, int y, uint16_t pixel) {
        uint8_t* p = at(x, y);
        p[0] = static_cast<uint8_t>(PixelRed(pixel));
        p[1] = static_cast<uint8_t>(PixelGreen(pixel));
        p[2] = static_cast<uint8_t>(PixelBlue(pixel));
        p[3] = 255;
    });
    if (!WritePngPixels(rest[5], width, height, 4, rgba, error)) {
        return Fail(error);
    }
    if (printRef) {
        // The canvas starts at (left, top), so the reference point lies at (-left, -top): left =
        // -10 prints 10. The result can be negative or beyond the canvas if the point is outside
        // both images.
        std::printf("reference point: %d %d\n", -left, -top);
    }
    return 0;
}

} // namespace

// Removes the subcommand word before passing the rest on, so each handler counts its arguments
// from its own first one.
int RunAct(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("act needs a subcommand: info, render or build");
    }
    if (args[0] == "info") {
        return Info(args.subspan(1));
    }
    if (args[0] == "render") {
        return Render(args.subspan(1));
    }
    if (args[0] == "build") {
        return RunActBuild(args.subspan(1));
    }
    return UsageError("unknown act subcommand \"" + args[0] + "\"");
}
