#include "platform/frame_math.h"

#include <algorithm>
#include <cmath>

Letterbox ComputeLetterbox(int windowWidth, int windowHeight, PlatScale mode) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return {1.0f, 0.0f, 0.0f, float(kFrameWidth), float(kFrameHeight)};
    }
    const int whole = std::min(windowWidth / kFrameWidth, windowHeight / kFrameHeight);
    if (mode == PlatScale::Integer && whole >= 1) {
        const int w = kFrameWidth * whole;
        const int h = kFrameHeight * whole;
        return {float(whole), float((windowWidth - w) / 2), float((windowHeight - h) / 2), float(w),
                float(h)};
    }
    const float sx = float(windowWidth) / float(kFrameWidth);
    const float sy = float(windowHeight) / float(kFrameHeight);
    const float s = sx > sy ? sy : sx;
    const float w = float(kFrameWidth) * s;
    const float h = float(kFrameHeight) * s;
    return {s, (float(windowWidth) - w) * 0.5f, (float(windowHeight) - h) * 0.5f, w, h};
}

namespace {

// Clamps before converting so that a pointer far outside the window cannot overflow the int.
int ClampToFrame(float v, int limit) {
    const float f = std::floor(v);
    if (!(f >= 0.0f)) {
        return 0;
    }
    if (f > float(limit - 1)) {
        return limit - 1;
    }
    return int(f);
}

} // namespace

void MapPointerToFrame(float mx, float my, const Letterbox& box, int* x, int* y) {
    *x = ClampToFrame((mx - box.x) / box.scale, kFrameWidth);
    *y = ClampToFrame((my - box.y) / box.scale, kFrameHeight);
}

namespace {

// On x86-64 the row converter is also built for AVX2 and the wider version is chosen at load time when the
// processor has it; elsewhere the one portable build is used. ThreadSanitizer's runtime is not ready when
// the load-time choice runs, so its builds take the portable one too.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define MORVIK_WIDE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORVIK_WIDE_VECTOR_CLONES
#endif

// The same widening as Convert565To8888, written on 16-bit lanes so that the compiler vectorises it twice
// as wide: bit replication is a high-half multiply, (v << 11) * 264 >> 16 == v << 3 | v >> 2 for a 5-bit
// v, and (g << 5) * 8320 >> 16 == g << 2 | g >> 4 for the 6-bit green.
MORVIK_WIDE_VECTOR_CLONES
void ConvertRow(const uint16_t* __restrict src, uint32_t* __restrict dst, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t r = ((p & 0xF800u) * 264u) >> 16;
        const uint32_t g = ((p & 0x07E0u) * 8320u) >> 16;
        const uint32_t b = (uint32_t(uint16_t(p << 11)) * 264u) >> 16;
        const uint16_t low = uint16_t(b | g << 8);
        const uint16_t high = uint16_t(r | 0xFF00u);
        dst[x] = uint32_t(low) | uint32_t(high) << 16;
    }
}

} // namespace

void Convert565Frame(const void* pixels, int pitch, int width, int height, uint32_t* dst) {
    const auto* row = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y, row += pitch, dst += width) {
        ConvertRow(reinterpret_cast<const uint16_t*>(row), dst, width);
    }
}

int16_t MixSampleTo16(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v > 1.0f) {
        v = 1.0f;
    } else if (v < -1.0f) {
        v = -1.0f;
    }
    return int16_t(v * 32767.0f);
}

namespace {

// SDL scan codes (USB usage ids) read for each virtual key.
struct KeyMapEntry {
    int virtualKey;
    int scanCode;
};
constexpr KeyMapEntry kKeyMap[] = {
    {27, 41}, {32, 44}, {37, 80}, {38, 82},  {39, 79},  {40, 81},  {49, 30},  {50, 31},
    {51, 32}, {52, 33}, {53, 34}, {67, 6},   {70, 9},   {73, 12},  {75, 14},  {77, 16},
    {80, 19}, {85, 24}, {87, 26}, {112, 58}, {113, 59}, {114, 60}, {115, 61}, {122, 68},
};
constexpr int kLeftShift = 225;
constexpr int kRightShift = 229;
constexpr int kLeftControl = 224;
constexpr int kRightControl = 228;

bool ScanDown(const bool* keys, int keyCount, int scanCode) {
    return keys != nullptr && scanCode < keyCount && keys[scanCode];
}

} // namespace

bool VirtualKeyDown(int virtualKey, const bool* keys, int keyCount, bool leftButton, bool rightButton) {
    switch (virtualKey) {
    case 1:
        return leftButton;
    case 2:
        return rightButton;
    case 16:
        return ScanDown(keys, keyCount, kLeftShift) || ScanDown(keys, keyCount, kRightShift);
    case 17:
        return ScanDown(keys, keyCount, kLeftControl) || ScanDown(keys, keyCount, kRightControl);
    default:
        break;
    }
    for (const KeyMapEntry& entry : kKeyMap) {
        if (entry.virtualKey == virtualKey) {
            return ScanDown(keys, keyCount, entry.scanCode);
        }
    }
    return false;
}
