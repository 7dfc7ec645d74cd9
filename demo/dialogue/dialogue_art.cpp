/*
 * Paints the dialogue pictures in memory and writes them to a directory: a glyph sheet as PNG, the
 * talk box as an 8-bit BMP, and face and button frames as PNGs with a text script that lists them.
 * Each picture pairs a Canvas of palette indices with its own Palette; the colours are added
 * first, and the shapes are then painted back to front with the indices that came back. The three
 * public functions share no state, so their order is free. Each returns false when a write fails,
 * and files finished before that stay in the directory.
 */
#include "dialogue_art.h"

#include "../art/canvas.h"
#include "glyphs.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kTalkboxWidth = 495;
constexpr int kTalkboxHeight = 95;
constexpr int kFaceWidth = 56;
constexpr int kFaceHeight = 60;
constexpr int kButtonWidth = 49;
constexpr int kButtonHeight = 15;

// Low byte first, as BMP requires, whatever the byte order of the machine. PutU32 builds on this
// by sending the low half first, so 1078 (0x436) becomes 36 04 00 00.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// An uncompressed 8-bit BMP: bottom-up rows padded to four bytes, a full colour table.
bool WriteBmp(const std::string& path, const Canvas& canvas, const Palette& palette) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    // Rounds up to a multiple of four: a width of 495 gives 498 / 4 * 4 = 496, so each row ends in
    // one zero byte.
    const int stride = (width + 3) / 4 * 4;
    const uint32_t tableBytes = 256 * 4;
    const uint32_t offset = 14 + 40 + tableBytes;
    std::vector<uint8_t> out{'B', 'M'};
    PutU32(out, offset + static_cast<uint32_t>(stride * height));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, so it has to agree with the
    // downward loop over y below.
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, 8);
    // Four zero fields: no compression, an image size that may stay zero for uncompressed data,
    // and no stated resolution in either direction.
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);
    }
    PutU32(out, 256);
    PutU32(out, 0);
    const std::vector<Rgb>& colours = palette.Colours();
    // The header promises 256 entries, so places past the palette's end are filled with black; a
    // shorter table would move the pixels away from the offset given above. BMP wants blue, green,
    // red and a zero byte.
    for (size_t i = 0; i < 256; ++i) {
        const Rgb c = i < colours.size() ? colours[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) {
            out.push_back(x < width ? canvas.At(x, y) : 0);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    return static_cast<bool>(file);
}

// A face: the skin, hair, eyes and clothing of one character.
struct Face {
    Rgb skin;
    Rgb hair;
    Rgb clothes;
    int hairStyle; // 0 short, 1 long, 2 hood, 3 bald with a beard
};

// The ten playable characters first (frames 0 .. 9, "draw 1" .. "draw 10"), then the townspeople.
const Face kFaces[] = {
    {{232, 190, 160}, {120, 70, 30}, {60, 90, 160}, 0},
    {{240, 200, 170}, {230, 200, 90}, {150, 40, 40}, 1},
    {{200, 150, 110}, {30, 25, 20}, {60, 120, 60}, 0},
    {{236, 196, 168}, {160, 40, 30}, {90, 60, 140}, 1},
    {{180, 130, 90}, {70, 60, 50}, {120, 110, 100}, 2},
    {{244, 210, 180}, {250, 250, 240}, {40, 80, 120}, 3},
    {{220, 170, 130}, {90, 50, 20}, {170, 120, 40}, 1},
    {{150, 100, 70}, {20, 20, 20}, {140, 30, 90}, 0},
    {{230, 185, 150}, {200, 120, 40}, {30, 100, 110}, 2},
    {{210, 160, 120}, {110, 110, 120}, {80, 80, 80}, 3},
    {{236, 200, 170}, {140, 90, 40}, {180, 150, 90}, 1},
    {{200, 160, 120}, {60, 40, 30}, {110, 70, 40}, 3},
    {{240, 205, 175}, {180, 180, 180}, {120, 40, 40}, 2},
};

// Later shapes cover earlier ones, so the order of the calls decides what is seen. The shoulders
// are centred at y = 62, below the 60-pixel picture, which leaves only their upper curve in view.
void DrawFace(Canvas& canvas, Palette& palette, const Face& face) {
    const uint8_t frame = palette.Add({40, 34, 28});
    const uint8_t back = palette.Add({90, 80, 64});
    const uint8_t skin = palette.Add(face.skin);
    const uint8_t hair = palette.Add(face.hair);
    const uint8_t clothes = palette.Add(face.clothes);
    const uint8_t eye = palette.Add({20, 20, 30});
    const uint8_t mouth = palette.Add({140, 60, 50});
    canvas.FillRect(0, 0, kFaceWidth, kFaceHeight, frame);
    canvas.FillRect(2, 2, kFaceWidth - 4, kFaceHeight - 4, back);
    canvas.FillEllipse(28, 62, 24, 14, clothes);
    // Long hair and the hood go in before the skin, so that they show only around the face: the
    // hair spans x 12 to 43, the face about 14 to 42. The fringe and the beard come after the skin
    // because they lie on it, and the mouth after the beard so that it stays visible.
    if (face.hairStyle == 1) {
        canvas.FillRect(12, 16, 32, 34, hair);
    }
    if (face.hairStyle == 2) {
        canvas.FillEllipse(28, 26, 20, 22, clothes);
    }
    canvas.FillEllipse(28, 28, 14, 17, skin);
    if (face.hairStyle == 0 || face.hairStyle == 1) {
        canvas.FillEllipse(28, 15, 15, 8, hair);
    }
    if (face.hairStyle == 3) {
        canvas.FillEllipse(28, 40, 11, 7, hair);
    }
    canvas.FillRect(21, 25, 3, 3, eye);
    canvas.FillRect(32, 25, 3, 3, eye);
    canvas.FillRect(24, 37, 8, 2, mouth);
}

// Lit and unlit buttons differ in colour alone. Rim, body and label position are the same, so
// swapping one frame for the other does not move anything.
void DrawButton(Canvas& canvas, Palette& palette, const std::string& label, bool lit) {
    const uint8_t rim = palette.Add({30, 24, 16});
    const uint8_t body = lit ? palette.Add({236, 186, 60}) : palette.Add({110, 90, 60});
    const uint8_t ink = lit ? palette.Add({40, 20, 0}) : palette.Add({240, 230, 200});
    canvas.FillRect(0, 0, kButtonWidth, kButtonHeight, rim);
    canvas.FillRect(1, 1, kButtonWidth - 2, kButtonHeight - 2, body);
    canvas.Text((kButtonWidth - Canvas::TextWidth(label, 1)) / 2, 4, label, 1, ink);
}

} // namespace

bool WriteFontSheet(const std::string& directory) {
    const std::array<uint8_t, 4096> font = DrawDemoFont();
    Palette palette;
    const uint8_t paper = palette.Add({255, 255, 255});
    const uint8_t ink = palette.Add({0, 0, 0});
    Canvas sheet(128, 256, paper);
    for (int n = 0; n < 256; ++n) {
        for (int row = 0; row < 16; ++row) {
            for (int bit = 0; bit < 8; ++bit) {
                // Glyph n owns bytes n * 16 to n * 16 + 15, and bit 0 of the loop is the leftmost
                // pixel. Code 65 lands in column 1 of row 4 of the sheet, with its corner at x =
                // 8, y = 64.
                if ((font[static_cast<size_t>(n * 16 + row)] & (0x80 >> bit)) != 0) {
                    sheet.Set(n % 16 * 8 + bit, n / 16 * 16 + row, ink);
                }
            }
        }
    }
    return sheet.WritePng(directory + "/font-sheet.png", palette);
}

bool WriteTalkboxPicture(const std::string& directory) {
    // A dark slate panel in a wooden frame: the text's ramp runs from black to light grey over it.
    Palette palette;
    const uint8_t wood = palette.AddRamp({70, 44, 24}, {150, 100, 56}, 8);
    const uint8_t slate = palette.AddRamp({18, 22, 34}, {40, 46, 64}, 8);
    const uint8_t rivet = palette.Add({210, 180, 110});
    Canvas canvas(kTalkboxWidth, kTalkboxHeight);
    for (int y = 0; y < kTalkboxHeight; ++y) {
        for (int x = 0; x < kTalkboxWidth; ++x) {
            // The sine keeps this between 0 and 7, which stays inside the eight wood shades; a
            // larger swing would run into the slate ramp.
            const int grain = static_cast<int>(3.5 + 3.5 * std::sin(x * 0.07 + std::sin(y * 0.9) * 2.0));
            canvas.Set(x, y, static_cast<uint8_t>(wood + grain));
        }
    }
    for (int y = 6; y < kTalkboxHeight - 6; ++y) {
        // Lightest at the top, darkest at the bottom: y = 6 gives 7 - 0 = 7, and the last row, y =
        // 88, gives 7 - 656 / 83 = 0.
        const int shade = 7 - (y - 6) * 8 / (kTalkboxHeight - 12);
        canvas.FillRect(6, y, kTalkboxWidth - 12, 1, static_cast<uint8_t>(slate + (shade < 0 ? 0 : shade)));
    }
    for (int x : {12, kTalkboxWidth - 14}) {
        for (int y : {10, kTalkboxHeight - 12}) {
            canvas.FillRect(x, y, 3, 3, rivet);
        }
    }
    return WriteBmp(directory + "/talkbox.bmp", canvas, palette);
}

bool WriteWindowSprites(const std::string& directory) {
    std::ofstream source(directory + "/win4.src");
    source
        << "# The dialogue window: faces drawn with their top-left corner where the window puts them, and\n"
           "# the question's buttons, whose reference points carry their screen positions.\n"
           "sprites win4.spr\n";
    // One counter runs through faces and buttons, because the action lines at the end refer to
    // frames by their position in the script. The 13 faces take 0 to 12 and the buttons 13 to 16.
    int image = 0;
    std::string faceFrames;
    for (const Face& face : kFaces) {
        Palette palette;
        Canvas canvas(kFaceWidth, kFaceHeight);
        DrawFace(canvas, palette, face);
        const std::string file = "face" + std::to_string(image) + ".png";
        if (!canvas.WritePng(directory + "/" + file, palette)) {
            return false;
        }
        source << "frame " << file << " 0 0\n";
        faceFrames += " " + std::to_string(image++);
    }
    struct Button {
        const char* label;
        bool lit;
        int screenX;
    };
    std::string buttonFrames;
    // Both unlit buttons come before both lit ones, so the lit frame of an answer is two places
    // after its unlit frame.
    for (const Button& button : {Button{"YES", false, 525}, Button{"NO", false, 579},
                                 Button{"YES", true, 525}, Button{"NO", true, 579}}) {
        Palette palette;
        Canvas canvas(kButtonWidth, kButtonHeight);
        DrawButton(canvas, palette, button.label, button.lit);
        const std::string file = "button" + std::to_string(image) + ".png";
        if (!canvas.WritePng(directory + "/" + file, palette)) {
            return false;
        }
        // The reference point is the negated screen position: the first button's line reads "frame
        // button13.png -525 -454".
        source << "frame " << file << " " << -button.screenX << " " << -454 << "\n";
        buttonFrames += " " + std::to_string(image++);
    }
    source << "action face" << faceFrames << "\naction yesno" << buttonFrames << "\n";
    return static_cast<bool>(source);
}
