/*
 * Compiles a text description of a sprite into a descriptor and a sprite data file. ParseSource
 * turns the text into a descriptor and an ordered list of PNG frames, RunActBuild checks names and
 * image numbers, and BuildImages converts each PNG to palette indices, calling Quantise for
 * true-colour ones. Frames are converted in order because each may rely on the palette left by
 * those before it. Both outputs are encoded in memory first, so a mistake in the source or a bad
 * PNG stops the build before anything is written.
 */
#include "act_build.h"

#include "command.h"
#include "sprite_png.h"
#include "tool_files.h"

#include "graphics/act_descriptor.h"
#include "graphics/sprite_data_file.h"
#include "graphics/sprite_data_writer.h"

#include <libimagequant.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

// One "frame" statement: a PNG path relative to the source file's folder, and the reference point
// inside that picture.
struct SourceFrame {
    std::string file;
    int x = 0;
    int y = 0;
};

// The parsed source. The position of an entry in frames is its image number, counted from 0.
struct Source {
    ActDescriptor descriptor;
    bool perDirectionGiven = false;
    std::vector<SourceFrame> frames;
};

// Reads one statement per line and stops at the first bad one, with path and line number in error.
// A repeated "sprites", "adjust" or "per-direction" replaces the earlier value, while "frame" and
// "action" add to their lists.
bool ParseSource(const std::string& path, const std::string& text, Source& source, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cuts the comment. Without a '#', find gives npos and substr keeps the whole line; a '#'
        // inside a file name cuts the name too.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        bool ok = true;
        if (keyword == "sprites") {
            ok = static_cast<bool>(words >> source.descriptor.spriteFile);
        } else if (keyword == "adjust") {
            ok = static_cast<bool>(words >> source.descriptor.xAdjust >> source.descriptor.yAdjust);
        } else if (keyword == "per-direction") {
            ok = static_cast<bool>(words >> source.descriptor.imagesPerDirection) &&
                 source.descriptor.imagesPerDirection > 0;
            source.perDirectionGiven = true;
        } else if (keyword == "frame") {
            SourceFrame frame;
            // Reference points must fit a signed 16-bit number. The path is read as one word, so
            // it cannot contain spaces.
            ok = static_cast<bool>(words >> frame.file >> frame.x >> frame.y) && frame.x >= -32768 &&
                 frame.x <= 32767 && frame.y >= -32768 && frame.y <= 32767;
            source.frames.push_back(frame);
        } else if (keyword == "action") {
            ActAction action;
            ok = static_cast<bool>(words >> action.name);
            int32_t image = 0;
            while (ok && words >> image) {
                action.frames.push_back(image);
            }
            // The loop ends when no further number can be read, which is normal at the end of the
            // line. In "action walk 0 1 two" it stops at "two" with text left, so eof() is false
            // and the statement is malformed.
            ok = ok && words.eof();
            source.descriptor.actions.push_back(std::move(action));
        } else {
            error = where + "unknown statement \"" + keyword + "\"";
            return false;
        }
        std::string extra;
        // Catches leftovers after a complete statement, such as a third number after "adjust".
        // After "action" the stream has already failed, so this read finds nothing.
        if (!ok || (words >> extra)) {
            error = where + "malformed \"" + keyword + "\" statement";
            return false;
        }
    }
    if (source.descriptor.spriteFile.empty() || source.frames.empty()) {
        error = path + ": needs a \"sprites\" line and at least one \"frame\"";
        return false;
    }
    if (source.frames.size() > 32767) {
        error = path + ": more than 32767 frames";
        return false;
    }
    // By default all frames form a single direction's block: 12 frames give 12 images per
    // direction. This has to wait until every line is read, as the count is not known earlier.
    if (!source.perDirectionGiven) {
        source.descriptor.imagesPerDirection = static_cast<int32_t>(source.frames.size());
    }
    return true;
}

// A true-colour frame as palette indices: 0 transparent, 1 shadow, 2 upward its colours (at most 254,
// quantised by libimagequant when there are more).
bool Quantise(const FramePicture& picture, std::vector<uint8_t>& indices, std::array<uint16_t, 256>& colours,
              std::string& error) {
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    indices.assign(count, 0);
    std::map<uint16_t, uint8_t> exact;
    bool tooMany = false;
    // First pass: collects the distinct colours of the solid pixels. Colours are compared after
    // ToFileColor, so shades that become equal in the file share one entry.
    for (size_t k = 0; k < count && !tooMany; ++k) {
        const uint8_t* p = &picture.rgba[k * 4];
        // Transparent and shadow pixels use the fixed indices 0 and 1, so they must not take up a
        // colour slot.
        if (p[3] < 192) {
            continue;
        }
        const uint16_t colour = ToFileColor(p[0], p[1], p[2]);
        if (exact.find(colour) == exact.end()) {
            // 254 colours fill indices 2 to 255. One more distinct colour makes the exact mapping
            // impossible, and the whole frame goes to libimagequant instead.
            if (exact.size() == 254) {
                tooMany = true;
                break;
            }
            const auto index = static_cast<uint8_t>(2 + exact.size());
            exact[colour] = index;
            colours[index] = colour;
        }
    }
    std::vector<uint8_t> remapped;
    if (tooMany) {
        std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
        liq_set_max_colors(attr.get(), 254);
        // libimagequant reads the pixels from picture.rgba without copying them, so the picture
        // must stay alive and unchanged until the remapping is done.
        std::unique_ptr<liq_image, void (*)(liq_image*)> image(
            liq_image_create_rgba(attr.get(), picture.rgba.data(), picture.width, picture.height, 0),
            liq_image_destroy);
        liq_result* raw = nullptr;
        if (image == nullptr || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) {
            error = "cannot quantise the frame's colours";
            return false;
        }
        std::unique_ptr<liq_result, void (*)(liq_result*)> result(raw, liq_result_destroy);
        remapped.assign(count, 0);
        liq_write_remapped_image(result.get(), image.get(), remapped.data(), remapped.size());
        // Read after the remapping, because libimagequant may still refine the palette during that
        // step.
        const liq_palette* palette = liq_get_palette(result.get());
        for (unsigned i = 0; i < palette->count && i < 254; ++i) {
            // Overwrites the exact colours gathered before the limit was hit. Library entry 0 goes
            // to index 2, which matches the shift applied to the remapped pixels below.
            colours[2 + i] = ToFileColor(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b);
        }
    }
    // Second pass: alpha alone picks the class. For example, 63 is transparent, 64 and 191 are
    // shadow, and 192 is solid and takes a colour index.
    for (size_t k = 0; k < count; ++k) {
        const uint8_t alpha = picture.rgba[k * 4 + 3];
        if (alpha < 64) {
            indices[k] = 0;
        } else if (alpha < 192) {
            indices[k] = 1;
        } else if (tooMany) {
            indices[k] = static_cast<uint8_t>(2 + remapped[k]);
        } else {
            const uint8_t* p = &picture.rgba[k * 4];
            // The lookup always finds an entry: without overflow, the first pass has recorded
            // every pixel with alpha 192 or more.
            indices[k] = exact[ToFileColor(p[0], p[1], p[2])];
        }
    }
    return true;
}

// Turns the frames into images, writing a palette only when the colours left by the images before do not
// already serve this one.
bool BuildImages(const std::filesystem::path& base, const Source& source,
                 std::vector<SpriteSourceImage>& images, std::string& error) {
    std::array<uint16_t, 256> carried{};
    // Marks the palette entries that an earlier image has really written. Without it, the zero a
    // fresh entry starts with would pass for a colour already in place.
    std::array<bool, 256> known{};
    for (const SourceFrame& frame : source.frames) {
        FramePicture picture;
        const std::string path = (base / frame.file).string();
        if (!ReadFramePng(path, picture, error)) {
            return false;
        }
        SpriteSourceImage image;
        image.x = frame.x;
        image.y = frame.y;
        image.width = picture.width;
        image.height = picture.height;
        std::array<uint16_t, 256> colours{};
        if (picture.indexed) {
            image.indices = picture.indices;
            for (int i = 0; i < 256; ++i) {
                const uint8_t* c = &picture.palette[static_cast<size_t>(i) * 3];
                colours[static_cast<size_t>(i)] = ToFileColor(c[0], c[1], c[2]);
            }
        } else if (!Quantise(picture, image.indices, colours, error)) {
            error = path + ": " + error;
            return false;
        }
        // Only the indices the picture uses are compared. A picture of nothing but 0 and 1 stays
        // shared and gets no palette, even as the first image.
        int highest = 1;
        bool shared = true;
        for (uint8_t index : image.indices) {
            if (index >= 2) {
                highest = std::max<int>(highest, index);
                shared = shared && known[index] && carried[index] == colours[index];
            }
        }
        if (!shared) {
            // A palette runs from entry 0 to the highest index used: a picture using 2 and 9
            // writes ten entries. Those ten replace the carried ones, including the unused ones
            // between, while entries from 10 up keep what earlier images left.
            image.palette.assign(colours.begin(), colours.begin() + highest + 1);
            for (int i = 0; i <= highest; ++i) {
                carried[static_cast<size_t>(i)] = colours[static_cast<size_t>(i)];
                known[static_cast<size_t>(i)] = true;
            }
        }
        images.push_back(std::move(image));
    }
    return true;
}

} // namespace

int RunActBuild(std::span<const std::string> args) {
    if (args.size() != 3 || args[1] != "-o") {
        return UsageError("act build takes SOURCE -o NAME.act");
    }
    std::vector<uint8_t> text;
    std::string error;
    if (!ReadFileBytes(args[0], text, error)) {
        return Fail(error);
    }
    Source source;
    if (!ParseSource(args[0], std::string(text.begin(), text.end()), source, error)) {
        return Fail(error);
    }
    if (source.descriptor.spriteFile.size() > 15) {
        return Fail(args[0] + ": the sprite file name \"" + source.descriptor.spriteFile +
                    "\" is longer than 15 characters, which the game cannot cache");
    }
    // The sprite file goes beside NAME.act, where the game looks for it: a folder part would write it
    // elsewhere (even outside the output folder) and the game would not find it.
    const std::string& spriteName = source.descriptor.spriteFile;
    if (spriteName.empty() || spriteName == "." || spriteName == ".." ||
        spriteName.find_first_of("/\\") != std::string::npos) {
        return Fail(args[0] + ": the sprite file name \"" + spriteName +
                    "\" must be a bare file name (no folder), as it is written beside the descriptor");
    }
    for (const ActAction& action : source.descriptor.actions) {
        if (action.name == "end") {
            return Fail(args[0] +
                        ": an action cannot be named \"end\": that line closes the descriptor's list");
        }
        if (action.name.size() > kMaxActWordLength) {
            return Fail(args[0] + ": action \"" + action.name.substr(0, 20) +
                        "...\" has a name longer than " + std::to_string(kMaxActWordLength) + " characters");
        }
        // Only a warning: the action is still written, and the build goes on.
        if (action.frames.empty()) {
            std::fprintf(stderr, "morvik-data: %s: action \"%s\" has no frames\n", args[0].c_str(),
                         action.name.c_str());
        }
        // An action named with '@' carries numbers for the game (statistics, item and sound numbers), not
        // images, so its values may be anything a descriptor can hold.
        const bool keyword = action.name[0] == '@';
        for (int32_t image : action.frames) {
            // Image numbers count within one direction: with 8 images per direction, 0 to 7 are
            // accepted and 8 is refused.
            if (!keyword && (image < 0 || image >= source.descriptor.imagesPerDirection)) {
                return Fail(args[0] + ": action \"" + action.name + "\" names image " +
                            std::to_string(image) + ", outside a direction's block of " +
                            std::to_string(source.descriptor.imagesPerDirection));
            }
        }
    }
    std::vector<SpriteSourceImage> images;
    if (!BuildImages(std::filesystem::path(args[0]).parent_path(), source, images, error)) {
        return Fail(error);
    }
    std::vector<uint8_t> spriteFile;
    EncodeSpriteDataFile(images, spriteFile);
    const std::string descriptor = FormatActDescriptor(source.descriptor);
    const std::filesystem::path out(args[2]);
    const std::string spritePath = (out.parent_path() / source.descriptor.spriteFile).string();
    // The sprite data goes first. If that write fails, the || skips the descriptor, so no new
    // descriptor names a sprite file that could not be written.
    if (!WriteFileBytes(spritePath, spriteFile, error) ||
        !WriteFileBytes(args[2],
                        std::span(reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size()),
                        error)) {
        return Fail(error);
    }
    return 0;
}
