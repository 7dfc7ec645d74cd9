// "morvik-data bmp": BMP pictures read through the engine's reader and colour map.
#include "command.h"
#include "png_files.h"
#include "tool_files.h"

#include "graphics/bmp_image.h"
#include "graphics/pixel_format.h"

#include <cstdio>

// Shows a BMP picture as the engine sees it. RunBmp chooses Info or ToPng, and both load the file
// through Open, which sets the engine's pixel format, parses the picture and works out the length
// of its colour table. Info then counts the palette indices in use, while ToPng sends each pixel
// through the engine's 16-bit colour map and back to three 8-bit channels.
extern const char kBmpHelp[] = R"(usage: morvik-data bmp info FILE
       morvik-data bmp topng FILE -o OUT.png

BMP pictures as the game reads them: 8-bit palettised, bottom-up, uncompressed.
  info   prints the size, the colour table's length and the colours the pixels use
  topng  writes the picture as an RGB PNG, each channel as the display shows it: the 5-6-5 value turned
         back to 8 bits as screenshots do (so 255 shows as 248 in red and blue, 252 in green)
)";

namespace {

BitmapHandle Open(const std::string& path, int& tableEntries, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) {
        return nullptr;
    }
    // These masks give red the top five bits, green the middle six and blue the low five. The
    // format is shared engine state, so it is set before the picture is parsed and its colours are
    // mapped.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes(bytes, path.c_str());
    if (bitmap == nullptr) {
        error = path + ": not a readable 8-bit BMP";
        return nullptr;
    }
    // The header's count of colours used is a little-endian number at bytes 46 to 49, read only
    // after the parser has accepted the file. The last byte is made unsigned before its shift so
    // that it cannot run into the sign bit of an int.
    const uint32_t coloursUsed =
        bytes[46] | bytes[47] << 8 | bytes[48] << 16 | static_cast<uint32_t>(bytes[49]) << 24;
    // In a BMP header a count of 0 stands for the full table, which is 256 entries at 8 bits a
    // pixel; a stored 16 is reported as 16.
    tableEntries = coloursUsed == 0 ? 256 : static_cast<int>(coloursUsed);
    return bitmap;
}

int Info(std::span<const std::string> args) {
    if (args.size() != 1) {
        return UsageError("bmp info takes one FILE");
    }
    int tableEntries = 0;
    std::string error;
    BitmapHandle bitmap = Open(args[0], tableEntries, error);
    if (bitmap == nullptr) {
        return Fail(error);
    }
    bool used[256] = {};
    int distinct = 0;
    // An index is counted the first time it turns up, so pixels 3, 3, 7 give 2. The result can be
    // lower than the table's length when some entries are not used.
    for (int32_t k = 0; k < bitmap->width * bitmap->height; ++k) {
        if (!used[bitmap->pixels[k]]) {
            used[bitmap->pixels[k]] = true;
            ++distinct;
        }
    }
    std::printf("size: %d x %d\ncolour table: %d entries\npalette indices used: %d\n", bitmap->width,
                bitmap->height, tableEntries, distinct);
    return 0;
}

int ToPng(std::span<const std::string> args) {
    if (args.size() != 3 || args[1] != "-o") {
        return UsageError("bmp topng takes FILE -o OUT.png");
    }
    int tableEntries = 0;
    std::string error;
    BitmapHandle bitmap = Open(args[0], tableEntries, error);
    if (bitmap == nullptr) {
        return Fail(error);
    }
    PngPicture picture;
    picture.width = bitmap->width;
    picture.height = bitmap->height;
    picture.pixels.reserve(static_cast<size_t>(bitmap->width) * bitmap->height * 3);
    for (int32_t k = 0; k < bitmap->width * bitmap->height; ++k) {
        // The palette index selects a 16-bit colour, and the channels are taken from that rather
        // than from the file's palette, so the PNG shows the loss of precision. Pixels go out in
        // the order the bitmap holds them, with no flip here.
        const auto pixel = static_cast<uint16_t>(bitmap->colourMap[bitmap->pixels[k]]);
        picture.pixels.push_back(static_cast<uint8_t>(PixelRed(pixel)));
        picture.pixels.push_back(static_cast<uint8_t>(PixelGreen(pixel)));
        picture.pixels.push_back(static_cast<uint8_t>(PixelBlue(pixel)));
    }
    if (!WritePng(args[2], picture, &error)) {
        return Fail(error);
    }
    return 0;
}

} // namespace

int RunBmp(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("bmp needs a subcommand: info or topng");
    }
    if (args[0] == "info") {
        return Info(args.subspan(1));
    }
    if (args[0] == "topng") {
        return ToPng(args.subspan(1));
    }
    return UsageError("unknown bmp subcommand \"" + args[0] + "\"");
}
