/*
 * Builds a complete BMP in memory from the locked surface and then writes it with a single call.
 * The surface is unlocked before the file is opened, so slow disk access never holds the lock.
 */
#include "graphics/screenshot.h"

#include "files/little_endian.h"
#include "graphics/pixel_format.h"
#include "graphics/primary_surface.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void EncodeScreenshot(const uint16_t* pixels, int pitchBytes, std::vector<uint8_t>& file) {
    file.clear();
    file.reserve(kScreenshotFileSize);
    file.push_back('B');
    file.push_back('M');
    PutU32(file, kScreenshotFileSize);
    PutU16(file, 0);
    PutU16(file, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header; with 640 x 480 x
    // 3 bytes of pixels that makes 921,654.
    PutU32(file, 54);
    PutU32(file, 40);
    PutU32(file, kScreenWidth);
    PutU32(file, kScreenHeight);
    PutU16(file, 1);
    PutU16(file, 24);
    for (int i = 0; i < 6; ++i) {
        PutU32(file, 0); // compression, image size, both resolutions, colours used and important
    }
    // The positive height in the header means bottom-up rows. A row takes 1,920 bytes, a multiple
    // of 4, so it needs no padding.
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                            static_cast<intptr_t>(pitchBytes) * y);
        for (int x = 0; x < kScreenWidth; ++x) {
            file.push_back(static_cast<uint8_t>(PixelBlue(row[x])));
            file.push_back(static_cast<uint8_t>(PixelGreen(row[x])));
            file.push_back(static_cast<uint8_t>(PixelRed(row[x])));
        }
    }
}

void SaveScreenshot(const char* fileName) {
    if (DirectDrawSurface == nullptr) {
        return;
    }
    std::vector<uint8_t> file;
    {
        SurfaceLock lock(DirectDrawSurface, nullptr);
        if (lock.Pixels() == nullptr) {
            return;
        }
        EncodeScreenshot(lock.Pixels(), lock.Pitch(), file);
    }
    FILE* out = std::fopen(fileName, "wb");
    bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // errno is kept at once, since the calls below may change it.
    int failure = written ? 0 : errno;
    if (out != nullptr) {
        // fclose writes out what is still buffered, so a full disk may show only here; an earlier
        // failure keeps its own errno.
        if (std::fclose(out) != 0 && written) {
            written = false;
            failure = errno;
        }
        if (!written) {
            std::remove(fileName);
        }
    }
    // A player pressing the key again and again into a folder that refuses files hears of it once.
    static bool reported = false;
    if (!written && !reported) {
        reported = true;
        std::fprintf(stderr, "screenshot: %s: cannot be written (%s); no more screenshots are reported\n",
                     fileName, std::strerror(failure));
    }
}
