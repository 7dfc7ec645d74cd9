/*
 * Loads the dialogue font and the talk-box picture once, and renders dialogue text onto copies of
 * that picture. Text is first drawn as glyphs into an 8-bit mask, then the mask is sampled at a
 * slightly different scale, and each sample's strength picks a colour from a ramp. The two loaded
 * globals are shared by all talk boxes and must be filled before a text can appear; each talk box
 * keeps its own mask and output pictures.
 */
#include "graphics/talkbox.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/bmp_image.h"
#include "graphics/pixel_format.h"
#include "graphics/resource_bytes.h"

std::unique_ptr<uint8_t[]> FontPixelMap;
std::unique_ptr<int16_t[]> TalkboxImageVector;

namespace {

// The highest index of a 32-entry ramp, so blended mask values can index the ramps directly.
constexpr uint8_t kInk = 31;
constexpr int kTextTop = 17;
constexpr int kTextLeft = 80;
constexpr int kOutputRowsPerLine = 15;
constexpr int kOutputColumns = 390;
constexpr int kTalkboxPixels = kTalkboxWidth * kTalkboxHeight;

bool fontAndTalkboxTried = false;

std::unique_ptr<int16_t[]> LoadTalkboxPicture(const char* name) {
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpFile(name);
    if (bitmap == nullptr) {
        std::fprintf(stderr, "talkbox: %s: missing or unreadable; dialogue text is drawn nowhere\n", name);
        return nullptr;
    }
    // Talkbox copies a fixed kTalkboxPixels from this picture without looking at its size, so any
    // other size has to be refused here.
    if (bitmap->width != kTalkboxWidth || bitmap->height != kTalkboxHeight) {
        std::fprintf(stderr,
                     "talkbox: %s: %d x %d pixels, the talk box is %d x %d; dialogue text is drawn nowhere\n",
                     name, bitmap->width, bitmap->height, kTalkboxWidth, kTalkboxHeight);
        return nullptr;
    }
    return Create16BitImageFromPalette(bitmap->pixels, bitmap->width, bitmap->height, bitmap->colourMap);
}

} // namespace

bool ParseFontBytes(std::span<const uint8_t> bytes, const char* name, uint8_t* out) {
    // With exactly 256 x 16 = 4096 bytes, every possible character code has a full glyph, and
    // rendering needs no check of the code.
    if (bytes.size() != static_cast<size_t>(kFontBytes)) {
        std::fprintf(stderr, "font: %s: %zu bytes, a font has %d\n", name, bytes.size(), kFontBytes);
        return false;
    }
    std::memcpy(out, bytes.data(), kFontBytes);
    return true;
}

void LoadDialogueFontAndTalkbox() {
    if (fontAndTalkboxTried) {
        return;
    }
    // Set before the files are read, so a failed load is not retried and its message is not
    // repeated.
    fontAndTalkboxTried = true;
    std::vector<uint8_t> bytes;
    if (!ReadWholeResource("efont.fnt", bytes)) {
        std::fprintf(stderr, "font: efont.fnt: missing; dialogue text is drawn nowhere\n");
    } else {
        // The font is checked in its own buffer first, so the global is set only to a complete
        // font.
        auto font = std::make_unique<uint8_t[]>(kFontBytes);
        if (ParseFontBytes(bytes, "efont.fnt", font.get())) {
            FontPixelMap = std::move(font);
        }
    }
    TalkboxImageVector = LoadTalkboxPicture("talkbox.bmp");
}

void ForgetDialogueFontAndTalkbox() {
    fontAndTalkboxTried = false;
    FontPixelMap.reset();
    TalkboxImageVector.reset();
}

TextExtent MeasureTalkText(const char* text, int length) {
    TextExtent extent{0, 1};
    int column = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == kLineBreak) {
            ++extent.lines;
            column = 0;
        } else if (++column > extent.longestLine) {
            extent.longestLine = column;
        }
    }
    return extent;
}

int TalkboxTextFontRelated(uint8_t* mask, int maskWidth, const uint8_t* font, const char* text, int length) {
    int lines = 1;
    int column = 0;
    for (int i = 0; i < length; ++i) {
        // Unsigned, so that codes above 127 index forward into the font.
        const auto code = static_cast<uint8_t>(text[i]);
        if (code == static_cast<uint8_t>(kLineBreak)) {
            ++lines;
            column = 0;
            continue;
        }
        // A glyph is drawn whole or left out. Lines beyond the mask are still counted, so the
        // result can exceed kTextMaskLines.
        if (lines <= kTextMaskLines && column + kGlyphWidth <= maskWidth) {
            // 'A' (65) starts at font byte 1040.
            const uint8_t* glyph = font + code * kGlyphHeight;
            uint8_t* origin = mask + (lines - 1) * kGlyphHeight * maskWidth + column;
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int bit = 0; bit < kGlyphWidth; ++bit) {
                    origin[row * maskWidth + bit] = (glyph[row] & (0x80 >> bit)) != 0 ? kInk : 0;
                }
            }
        }
        column += kGlyphWidth;
    }
    return lines;
}

TalkboxPicture::TalkboxPicture() : mask(std::make_unique<uint8_t[]>(kTextMaskWidth * kTextMaskHeight)) {
    for (int k = 0; k < 32; ++k) {
        plainRamp[k] = PackPixel(8 * k, 8 * k, 8 * k);
        // Entry 30 of this ramp is (210, 133, 61).
        highlightRamp[k] = PackPixel(112 * k / 16, 71 * k / 16, 33 * k / 16);
    }
}

void TalkboxPicture::Talkbox(const char* text, char colourMode) {
    if (FontPixelMap == nullptr || TalkboxImageVector == nullptr) {
        return;
    }
    // The renderer touches only the cells of glyphs it draws, so ink from a longer earlier text
    // would otherwise remain.
    std::memset(mask.get(), 0, kTextMaskWidth * kTextMaskHeight);
    int lines = TalkboxTextFontRelated(mask.get(), kTextMaskWidth, FontPixelMap.get(), text,
                                       static_cast<int>(std::strlen(text)));
    // Keeps the sampling below within the mask's 64 rows.
    if (lines > kTextMaskLines) {
        lines = kTextMaskLines;
    }
    // Alternating leaves the picture handed out before untouched during this call; the call after
    // it overwrites that one.
    lastUsed = 1 - lastUsed;
    if (pictures[lastUsed] == nullptr) {
        pictures[lastUsed] = std::make_unique<int16_t[]>(kTalkboxPixels);
    }
    int16_t* picture = pictures[lastUsed].get();
    std::memcpy(picture, TalkboxImageVector.get(), kTalkboxPixels * sizeof(int16_t));
    // Set before the mode check, so an unknown mode still shows the box, without text.
    current = picture;
    if (colourMode != 0 && colourMode != 1) {
        return;
    }
    const std::array<uint16_t, 32>& ramp = colourMode == 0 ? plainRamp : highlightRamp;
    const uint8_t* m = mask.get();
    for (int r = 0; r < kOutputRowsPerLine * lines; ++r) {
        // Positions are in 1/256 of a mask pixel. 15 output rows cover 16 mask rows: r = 16 gives
        // sy 4369, so y is 17 and fy 17.
        const int sy = r * 4096 / 15;
        const int y = sy >> 8;
        const int fy = sy & 255;
        // Rows 0 .. 59 read mask rows up to 63 and columns 0 .. 389 read columns up to 320: all inside.
        const uint8_t* row0 = m + y * kTextMaskWidth;
        const uint8_t* row1 = row0 + kTextMaskWidth;
        int16_t* out = picture + (kTextTop + r) * kTalkboxWidth + kTextLeft;
        for (int c = 0; c < kOutputColumns; ++c) {
            // 390 output columns cover 320 mask columns: c = 100 gives sx 21005, so x is 82 and fx
            // 13.
            const int sx = c * 32768 / 156;
            const int x = sx >> 8;
            const int fx = sx & 255;
            // The four weights add up to 255 x 255 = 65025, so full ink gives 31 x 65025 >> 16 =
            // 30, which stays inside the ramp.
            const int value = (255 - fy) * (255 - fx) * row0[x] + (255 - fy) * fx * row0[x + 1] +
                              fy * (255 - fx) * row1[x] + fy * fx * row1[x + 1];
            const int level = value >> 16;
            // Level 0 leaves the picture's own pixel showing.
            if (level >= 1) {
                out[c] = static_cast<int16_t>(ramp[level]);
            }
        }
    }
}
