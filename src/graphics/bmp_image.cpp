/*
 * Turns an 8-bit BMP into a BitmapRecord and expands palette indices into display pixels.
 * ParseBmpFile fetches the bytes and passes them to ParseBmpBytes, which checks the header and the
 * data length before it allocates, so the copy loops after that need no bounds tests. The palette
 * has to be filled before Calculate2ByteColorMap runs over it. Create16BitImageFromPalette can
 * then combine a record's pixels and colourMap into an image.
 */
#include "graphics/bmp_image.h"

#include "files/byte_reader.h"
#include "files/printable_text.h"
#include "graphics/pixel_format.h"
#include "graphics/resource_bytes.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

BitmapHandle Reject(const char* name, const char* reason) {
    std::fprintf(stderr, "bmp: %s: %s\n", PrintableText(name).c_str(), reason);
    return nullptr;
}

// Lays out one block as record, palette, colour map and pixels: 768 palette bytes and 512 map
// bytes follow the record, so the pixels start 1280 bytes past it. The pixels come last because
// their byte count may be odd, which would misalign a 16-bit map placed after them. Map and pixels
// are left unset for ParseBmpBytes to fill; width and height must already be positive.
BitmapHandle AllocateRecord(int32_t width, int32_t height) {
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t total = sizeof(BitmapRecord) + 256 * sizeof(RgbColor) + 256 * sizeof(int16_t) + pixelBytes;
    auto* block = static_cast<uint8_t*>(::operator new(total, std::nothrow));
    if (block == nullptr) {
        return nullptr;
    }
    auto* record = new (block) BitmapRecord{};
    record->width = width;
    record->height = height;
    record->palette = reinterpret_cast<RgbColor*>(block + sizeof(BitmapRecord));
    record->colourMap = reinterpret_cast<int16_t*>(block + sizeof(BitmapRecord) + 256 * sizeof(RgbColor));
    record->pixels = block + sizeof(BitmapRecord) + 256 * sizeof(RgbColor) + 256 * sizeof(int16_t);
    std::memset(record->palette, 0, 256 * sizeof(RgbColor));
    return BitmapHandle(record);
}

} // namespace

// The block came from the global operator new with the record constructed in place, so it is
// destroyed and freed in two steps. The record's three pointers lead into the same block and must
// not be freed on their own.
void BitmapRecordDeleter::operator()(BitmapRecord* record) const {
    if (record != nullptr) {
        record->~BitmapRecord();
        ::operator delete(static_cast<void*>(record));
    }
}

BitmapHandle UnpackedFileBitmap::ParseBmpFile(const char* name) {
    std::vector<uint8_t> bytes;
    if (name == nullptr || !ReadWholeResource(name, bytes)) {
        return nullptr;
    }
    return ParseBmpBytes(bytes, name);
}

BitmapHandle UnpackedFileBitmap::ParseBmpBytes(std::span<const uint8_t> bytes, const char* name) {
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return Reject(name, "not a BMP file (no \"BM\" signature)");
    }
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) {
        return Reject(name, "truncated header");
    }
    const std::span<const uint8_t> info = bytes.subspan(kFileHeaderSize, kInfoHeaderSize);
    uint32_t rawWidth = 0;
    uint32_t rawHeight = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    ReadU32At(info, 4, rawWidth);
    ReadU32At(info, 8, rawHeight);
    ReadU32At(info, 16, compression);
    ReadU32At(info, 32, coloursUsed);
    const auto width = static_cast<int32_t>(rawWidth);
    const auto height = static_cast<int32_t>(rawHeight);
    const int bitsPerPixel = info[14];
    if (bitsPerPixel != 8) {
        return Reject(name, "only 8-bit palettised images are supported");
    }
    // Run-length-compressed rows would otherwise be read as plain pixels and show as noise.
    if (compression != 0) {
        return Reject(name, "compressed BMP (save it uncompressed)");
    }
    // A negative height, which marks rows stored top-down, is refused here, and so is a size too
    // large for the signed conversion, which has become negative.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return Reject(name, "width or height out of range (1 to 4096, rows stored bottom-up)");
    }
    if (coloursUsed > 256) {
        return Reject(name, "colour table of more than 256 entries");
    }
    // A count of 0 stands for the full table; the rows then start at 54 + 256 x 4 = 1078.
    const uint32_t tableEntries = coloursUsed == 0 ? 256 : coloursUsed;
    const size_t tableStart = kFileHeaderSize + kInfoHeaderSize;
    const size_t rowsStart = tableStart + tableEntries * 4;
    // Rows in the file fill a multiple of 4 bytes: width 5 gives padding 3 and stride 8, width 8
    // gives no padding.
    const size_t padding = (width % 4) == 0 ? 0 : 4 - static_cast<size_t>(width % 4);
    const size_t stride = static_cast<size_t>(width) + padding;
    // The last row's padding may be missing; every pixel must be there.
    const size_t needed = rowsStart + stride * static_cast<size_t>(height - 1) + static_cast<size_t>(width);
    if (bytes.size() < needed) {
        return Reject(name, "truncated colour table or pixel rows");
    }

    BitmapHandle record = AllocateRecord(width, height);
    if (record == nullptr) {
        return Reject(name, "out of memory");
    }
    // Each entry is four bytes, blue first and the fourth unused, hence the reversed indices.
    for (uint32_t i = 0; i < tableEntries; ++i) {
        const uint8_t* entry = bytes.data() + tableStart + i * 4;
        record->palette[i] = RgbColor{entry[2], entry[1], entry[0]};
    }
    // The first row in the file is the bottom row of the picture.
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* source = bytes.data() + rowsStart + stride * static_cast<size_t>(r);
        std::memcpy(record->pixels + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width), source,
                    static_cast<size_t>(width));
    }
    Calculate2ByteColorMap(record->palette, record->colourMap, static_cast<int>(tableEntries));
    return record;
}

void UnpackedFileBitmap::Calculate2ByteColorMap(const RgbColor* palette, int16_t* map, int /*count*/) {
    // A pixel byte can name an entry past the file's table, so those map entries must hold a
    // colour too.
    for (int i = 0; i < 256; ++i) {
        map[i] = static_cast<int16_t>(PackPixel(palette[i].red, palette[i].green, palette[i].blue));
    }
}

std::unique_ptr<int16_t[]> Create16BitImageFromPalette(const uint8_t* indices, int width, int height,
                                                       const int16_t* map) {
    // A width or height of 0 or less gives an empty array, not null, and neither indices nor map
    // is read.
    const size_t count =
        width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    auto image = std::make_unique<int16_t[]>(count);
    for (size_t k = 0; k < count; ++k) {
        image[k] = map[indices[k]];
    }
    return image;
}
