// The arithmetic of the platform layer that needs no device: the letterbox that fits the 640x480 frame
// into a window, the mapping of the pointer back into the frame, the 5-6-5 to XRGB8888 conversion of a
// frame, the conversion of mixed float samples to 16 bits, and the key map over a keyboard-state array.
// Used by the platform's own files and by its tests.
#pragma once

#include <cstdint>

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// The picture's place in the window: a uniform scale and the offsets of its top-left corner, in window
// coordinates. The same box is used to draw and to map the pointer.
struct Letterbox {
    float scale;
    float x;
    float y;
    float width;  // 640 * scale
    float height; // 480 * scale
};

// How the picture fills the window: Fit scales it as large as it fits (any factor, bars on two sides);
// Integer takes the largest whole factor that fits, on whole pixels, centred, so every frame pixel is a
// square of the same size (a window smaller than the frame falls back to Fit).
enum class PlatScale { Fit, Integer };

// A window without a size (minimised, or not yet shown) gets scale 1 at 0,0, so the pointer mapping never
// divides by zero.
Letterbox ComputeLetterbox(int windowWidth, int windowHeight, PlatScale mode = PlatScale::Fit);

// The frame pixel under the window position (mx, my), clamped to 0..639 and 0..479.
void MapPointerToFrame(float mx, float my, const Letterbox& box, int* x, int* y);

// One 5-6-5 pixel as opaque XRGB8888, each channel widened by repeating its top bits.
constexpr uint32_t Convert565To8888(uint32_t p) {
    const uint32_t r = p >> 11;
    const uint32_t g = (p >> 5) & 63;
    const uint32_t b = p & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Converts height rows of width pixels, source rows pitch bytes apart, into dst without gaps.
void Convert565Frame(const void* pixels, int pitch, int width, int height, uint32_t* dst);

// A mixed sample as 16 bits: clamped to -1..1, scaled by 32767 and truncated toward zero (-1 gives
// -32767). A sample that is not a number is silence.
int16_t MixSampleTo16(float v);

// Whether a Win32 virtual key is down, read from an SDL keyboard-state array (indexed by scan code,
// keyCount entries) and the two mouse buttons. Unmapped keys are never down.
bool VirtualKeyDown(int virtualKey, const bool* keys, int keyCount, bool leftButton, bool rightButton);
