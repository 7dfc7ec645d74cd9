// "morvik-data font" and "morvik-data talkbox": the dialogue font built from a glyph sheet and shown as the
// mask holds it, and a talk box drawn by the game's own talk-box code.
#include "command.h"
#include "png_files.h"
#include "sprite_png.h"
#include "tool_files.h"

#include "graphics/bmp_image.h"
#include "graphics/pixel_format.h"
#include "graphics/talkbox.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Builds and previews the dialogue font and the talk box. RunFont leads to Build, which packs a
// PNG sheet into one bit a pixel, or to Render, which has the engine draw text into a mask and
// saves the visible part. RunTalkbox fills the engine's global font and box image from the given
// files, lets the engine draw the box and converts its 16-bit pixels to RGB. ReadFont loads the
// font for both Render and RunTalkbox.
extern const char kFontHelp[] = R"(usage: morvik-data font build SHEET.png -o efont.fnt
       morvik-data font render efont.fnt TEXT -o OUT.png
The dialogue font "efont.fnt": 256 glyphs of 8 x 16 pixels.
  build   reads a 128 x 256 PNG of 16 rows of 16 glyphs, glyph n at column n mod 16 and row n / 16; a pixel
          darker than mid-grey is ink, so glyphs are drawn black on white
  render  writes TEXT as the talk box's mask holds it, black ink on white, 8 x 16 pixels a character; '|'
          starts a new line, and what falls outside the mask's four lines of 60 characters is not shown
)";

extern const char kTalkboxHelp[] =
    R"(usage: morvik-data talkbox efont.fnt talkbox.bmp TEXT [--highlight] -o OUT.png
Draws the 495 x 95 talk box exactly as the game does, with TEXT in the plain colours (or the highlight
colours of "say2"); each channel as "bmp topng" shows it. '|' starts a new line; the box shows four lines of
40 characters.
)";

namespace {

constexpr int kSheetColumns = 16;
constexpr int kSheetWidth = kSheetColumns * kGlyphWidth;
// 256 glyphs in 16 columns make 16 rows, and 16 rows of 16 pixels give a height of 256.
constexpr int kSheetHeight = (kGlyphCount / kSheetColumns) * kGlyphHeight;
constexpr int kMidGrey = 128;

// Tells whether a sheet pixel is ink. The colour starts as white, so a pixel that is mostly
// transparent, or whose index lies beyond the palette, counts as paper. Half opacity or more uses
// the pixel's colour without blending.
bool Dark(const FramePicture& sheet, int x, int y) {
    const size_t k = static_cast<size_t>(y) * sheet.width + x;
    int red = 255;
    int green = 255;
    int blue = 255;
    if (sheet.indexed) {
        const size_t entry = static_cast<size_t>(sheet.indices[k]) * 3;
        if (entry + 2 < sheet.palette.size()) {
            red = sheet.palette[entry];
            green = sheet.palette[entry + 1];
            blue = sheet.palette[entry + 2];
        }
    } else if (sheet.rgba[k * 4 + 3] >= kMidGrey) {
        // A transparent pixel counts as the white paper.
        red = sheet.rgba[k * 4];
        green = sheet.rgba[k * 4 + 1];
        blue = sheet.rgba[k * 4 + 2];
    }
    // The weights add up to 1000, so the brightness stays within 0 to 255. Pure red gives 76 and
    // is ink; pure green gives 149 and is paper. A grey of exactly 128 is paper too.
    return (red * 299 + green * 587 + blue * 114) / 1000 < kMidGrey;
}

bool ReadFont(const std::string& path, std::vector<uint8_t>& font, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) {
        return false;
    }
    // The parser is handed only a bare pointer, so the vector must have its full size before the
    // call.
    font.assign(kFontBytes, 0);
    if (!ParseFontBytes(bytes, path.c_str(), font.data())) {
        error = path + ": not a font of " + std::to_string(kFontBytes) + " bytes";
        return false;
    }
    return true;
}

int Build(std::span<const std::string> args) {
    if (args.size() != 3 || args[1] != "-o") {
        return UsageError("font build takes SHEET.png -o efont.fnt");
    }
    FramePicture sheet;
    std::string error;
    if (!ReadFramePng(args[0], sheet, error)) {
        return Fail(error);
    }
    // The exact size is required because the loops below compute pixel positions from the
    // constants and Dark does no bounds check.
    if (sheet.width != kSheetWidth || sheet.height != kSheetHeight) {
        return Fail(args[0] + ": " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                    " pixels; a glyph sheet is 128 x 256");
    }
    std::vector<uint8_t> font(kFontBytes, 0);
    for (int n = 0; n < kGlyphCount; ++n) {
        // Glyph 65 is in column 1 of row 4, so its cell starts at x 8, y 64, and its 16 bytes
        // start at 65 * 16 = 1040 in the font.
        const int left = (n % kSheetColumns) * kGlyphWidth;
        const int top = (n / kSheetColumns) * kGlyphHeight;
        for (int row = 0; row < kGlyphHeight; ++row) {
            uint8_t bits = 0;
            for (int bit = 0; bit < kGlyphWidth; ++bit) {
                // The leftmost pixel goes into the highest bit: ink at columns 0 and 7 alone gives
                // 0x81.
                bits |= Dark(sheet, left + bit, top + row) ? static_cast<uint8_t>(0x80 >> bit) : 0;
            }
            font[static_cast<size_t>(n * kGlyphHeight + row)] = bits;
        }
    }
    if (!WriteFileBytes(args[2], font, error)) {
        return Fail(error);
    }
    return 0;
}

int Render(std::span<const std::string> args) {
    if (args.size() != 4 || args[2] != "-o") {
        return UsageError("font render takes efont.fnt TEXT -o OUT.png");
    }
    std::vector<uint8_t> font;
    std::string error;
    if (!ReadFont(args[0], font, error)) {
        return Fail(error);
    }
    const std::string& text = args[1];
    // The mask has its full fixed size whatever the text, because the engine draws into it with
    // kTextMaskWidth as the row length.
    std::vector<uint8_t> mask(kTextMaskWidth * kTextMaskHeight, 0);
    const int lines = TalkboxTextFontRelated(mask.data(), kTextMaskWidth, font.data(), text.data(),
                                             static_cast<int>(text.size()));
    const TextExtent extent = MeasureTalkText(text.data(), static_cast<int>(text.size()));
    PngPicture picture;
    // The picture is cropped to the text but not beyond the mask: a longest line of 2 characters
    // gives 16 pixels, one of 70 is cut to 60 characters or 480 pixels. The minimum of 1 keeps the
    // width above zero for empty text.
    picture.width = std::max(1, std::min(extent.longestLine, kTextMaskColumns) * kGlyphWidth);
    picture.height = std::min(lines, kTextMaskLines) * kGlyphHeight;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows are stepped by the mask's width, not the picture's, since the picture is only
            // the mask's top left part. A nonzero mask byte is ink and becomes black.
            const uint8_t level = mask[static_cast<size_t>(y) * kTextMaskWidth + x] != 0 ? 0 : 255;
            picture.pixels.insert(picture.pixels.end(), {level, level, level});
        }
    }
    if (!WritePng(args[3], picture, &error)) {
        return Fail(error);
    }
    return 0;
}

} // namespace

int RunFont(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("font needs a subcommand: build or render");
    }
    if (args[0] == "build") {
        return Build(args.subspan(1));
    }
    if (args[0] == "render") {
        return Render(args.subspan(1));
    }
    return UsageError("unknown font subcommand \"" + args[0] + "\"");
}

int RunTalkbox(std::span<const std::string> args) {
    std::vector<std::string> plain;
    bool highlight = false;
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--highlight") {
            highlight = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            // Anything not recognised lands here, including a misspelt option or an -o without a
            // value. Such a word raises the count, or leaves the output empty, and the test below
            // then reports the usage.
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 3 || out.empty()) {
        return UsageError("talkbox takes efont.fnt talkbox.bmp TEXT [--highlight] -o OUT.png");
    }
    std::vector<uint8_t> font;
    std::string error;
    if (!ReadFont(plain[0], font, error)) {
        return Fail(error);
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(plain[1], bytes, error)) {
        return Fail(error);
    }
    // Set before the bitmap is parsed, as in the "bmp" command, so that the box's colours and the
    // channel extraction at the end use the same 5-6-5 layout.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes(bytes, plain[1].c_str());
    // The size must match exactly, because the conversion loop further down runs over the fixed
    // box dimensions.
    if (bitmap == nullptr || bitmap->width != kTalkboxWidth || bitmap->height != kTalkboxHeight) {
        return Fail(plain[1] + ": not an 8-bit BMP of 495 x 95 pixels");
    }
    // The game's globals, filled from the files given rather than the archives.
    FontPixelMap = std::make_unique<uint8_t[]>(kFontBytes);
    std::memcpy(FontPixelMap.get(), font.data(), kFontBytes);
    // The box image and the font above have to be in place before Talkbox is called, as the call
    // itself passes only the text and the colour choice.
    TalkboxImageVector =
        Create16BitImageFromPalette(bitmap->pixels, bitmap->width, bitmap->height, bitmap->colourMap);
    TalkboxPicture talkbox;
    talkbox.Talkbox(plain[2].c_str(), highlight ? 1 : 0);
    PngPicture picture;
    picture.width = kTalkboxWidth;
    picture.height = kTalkboxHeight;
    for (int k = 0; k < kTalkboxWidth * kTalkboxHeight; ++k) {
        // Reduced to 16 unsigned bits before the red, green and blue parts are taken out.
        const auto pixel = static_cast<uint16_t>(talkbox.Current()[k]);
        picture.pixels.push_back(static_cast<uint8_t>(PixelRed(pixel)));
        picture.pixels.push_back(static_cast<uint8_t>(PixelGreen(pixel)));
        picture.pixels.push_back(static_cast<uint8_t>(PixelBlue(pixel)));
    }
    if (!WritePng(out, picture, &error)) {
        return Fail(error);
    }
    return 0;
}
