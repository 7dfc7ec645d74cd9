/*
 * Builds the complete BMP image in memory first and only then touches the disk. WriteShotBmp takes
 * its bytes from EncodeShotBmp, which fills the header through the two little-endian helpers below
 * and then converts the pixels row by row.
 */
#include "platform/shot_bmp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 54;

void PutU16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
    PutU16(at, value & 0xFFFF);
    PutU16(at + 2, value >> 16);
}

} // namespace

std::vector<uint8_t> EncodeShotBmp(const uint16_t* pixels, int width, int height) {
    // Rounds the row up to a multiple of four: width 5 needs 15 bytes, and 18 with the low two
    // bits cleared gives 16. The padding is zero because the vector starts zero-filled.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t size = kHeaderBytes + rowBytes * static_cast<size_t>(height);
    std::vector<uint8_t> file(size, 0);
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h + 2, static_cast<uint32_t>(size));
    PutU32(h + 10, kHeaderBytes);
    PutU32(h + 14, 40);
    PutU32(h + 18, static_cast<uint32_t>(width));
    PutU32(h + 22, static_cast<uint32_t>(height));
    PutU16(h + 26, 1);
    PutU16(h + 28, 24);
    for (int row = 0; row < height; ++row) {
        // File row 0 is the bottom of the picture, so it takes source row height - 1.
        const uint16_t* source = pixels + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
        uint8_t* out = file.data() + kHeaderBytes + static_cast<size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // The low bits stay zero, so white (0xFFFF) becomes 248, 252, 248 rather than 255
            // throughout.
            uint16_t p = source[x];
            *out++ = static_cast<uint8_t>((p & 0x1F) << 3);
            *out++ = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
            *out++ = static_cast<uint8_t>((p >> 11) << 3);
        }
    }
    return file;
}

bool WriteShotBmp(const std::string& path, const uint16_t* pixels, int width, int height,
                  std::string* reason) {
    std::vector<uint8_t> file = EncodeShotBmp(pixels, width, height);
    // Written beside the target and renamed over it once complete: a failed shot leaves no part of a file.
    const std::string partial = path + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Saved at once, since the fclose below may overwrite errno.
    int failure = written ? 0 : errno;
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // even after a failed write, but the earlier reason is kept.
    if (out != nullptr && std::fclose(out) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && std::rename(partial.c_str(), path.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        std::remove(partial.c_str());
        *reason = std::strerror(failure);
    }
    return written;
}
