// Dialogue text: the bitmap font "efont.fnt", the talk-box picture "talkbox.bmp", and the talk box into
// which a text is rendered through an 8-bit coverage mask, scaled with bilinear filtering and painted with
// a 31-step colour ramp. The dialogue window owns one TalkboxPicture; the content tool's talkbox command
// draws through the same code so that a writer sees exactly what the game shows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// The font: 256 glyphs of 16 rows, one byte per row from the top, the most significant bit leftmost.
constexpr int kGlyphCount = 256;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFontBytes = kGlyphCount * kGlyphHeight;

// The talk box: a 495 x 95 picture; the text mask holds four lines of 60 glyphs.
constexpr int kTalkboxWidth = 495;
constexpr int kTalkboxHeight = 95;
constexpr int kTextMaskWidth = 480;
constexpr int kTextMaskHeight = 64;
constexpr int kTextMaskLines = kTextMaskHeight / kGlyphHeight;
// The sampling reads 320 of the mask's columns, so a line shows 40 glyphs of the 60 the mask holds.
constexpr int kTalkboxVisibleColumns = 40;
constexpr int kTextMaskColumns = kTextMaskWidth / kGlyphWidth;
constexpr char kLineBreak = '|';

// The loaded font and talk-box picture, loaded together by the first dialogue window and kept for the
// run; null until then, and null for good when the file is missing or bad.
extern std::unique_ptr<uint8_t[]> FontPixelMap;
extern std::unique_ptr<int16_t[]> TalkboxImageVector;

// Checks a font file's bytes and copies them into out. False, with "font: NAME: reason" on standard
// error, unless it is exactly kFontBytes long.
bool ParseFontBytes(std::span<const uint8_t> bytes, const char* name, uint8_t* out);
// Loads "efont.fnt" and "talkbox.bmp" (495 x 95, 8-bit palettised) once per run through the resource
// lookup; later calls do nothing. A missing or bad file leaves its global null with one diagnostic: the
// dialogue then runs with its text drawn nowhere. Call after the pixel format is set.
void LoadDialogueFontAndTalkbox();
// Forgets both globals, so the next LoadDialogueFontAndTalkbox reads the files again (tests).
void ForgetDialogueFontAndTalkbox();

// The size of a text as the mask lays it out: the longest line in glyphs and the number of lines.
struct TextExtent {
    int longestLine;
    int lines;
};
TextExtent MeasureTalkText(const char* text, int length);

// Renders length characters of text into a mask of maskWidth columns and kTextMaskHeight rows: ink 31,
// the rest left as it is; '|' starts a new line 16 rows down. Returns the number of lines. Glyphs that
// would fall right of the mask or below its last row are left out, so no text writes outside it.
int TalkboxTextFontRelated(uint8_t* mask, int maskWidth, const uint8_t* font, const char* text, int length);

// The talk box of one dialogue window: the mask, two pictures used in turn and the two ramps.
class TalkboxPicture {
public:
    // Computes the ramps with the current pixel format.
    TalkboxPicture();

    // Renders text into the picture that was not used last: a copy of TalkboxImageVector with the text
    // painted from 17 rows down and 80 columns in, in the plain ramp (colourMode 0) or the highlight ramp
    // (1); any other mode leaves the copy without text. Without a font or picture nothing is drawn and
    // Current() stays null.
    void Talkbox(const char* text, char colourMode);
    // The picture last drawn (495 x 95, row after row), or null before the first text.
    const int16_t* Current() const { return current; }
    // Hides the talk box until the next text.
    void Hide() { current = nullptr; }
    const std::array<uint16_t, 32>& PlainRamp() const { return plainRamp; }
    const std::array<uint16_t, 32>& HighlightRamp() const { return highlightRamp; }

private:
    std::unique_ptr<uint8_t[]> mask;
    std::unique_ptr<int16_t[]> pictures[2];
    const int16_t* current = nullptr;
    int lastUsed = 1;
    std::array<uint16_t, 32> plainRamp{};
    std::array<uint16_t, 32> highlightRamp{};
};
