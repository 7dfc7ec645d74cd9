/*
 * Decodes a PNG through libpng into a FramePicture, keeping the stored indices of palette images
 * and turning everything else into 8-bit RGBA. ReadFramePng owns the file, the libpng structures,
 * the row table and the error text; ReadRows does the reading under a setjmp. A libpng error
 * copies its message into PngReason and jumps back there, so control returns to ReadFramePng in
 * every case and the structures are freed in one place.
 */
#include "sprite_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng's own handlers print to standard error before giving up; these keep its reason for the tool's
// one diagnostic line instead.
struct PngReason {
    char text[160] = "";
};

// libpng requires an error handler not to return, so this one ends in the jump to the setjmp in
// ReadRows. The message is copied first and cut to 159 characters if longer.
[[noreturn]] void KeepPngError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<PngReason*>(png_get_error_ptr(png));
    std::snprintf(reason->text, sizeof(reason->text), "%s", message);
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Reads the rows of an opened PNG into picture. Kept free of objects with destructors between setjmp
// and the reads, since libpng reports errors by longjmp.
bool ReadRows(png_structp png, png_infop info, FramePicture& picture, std::vector<png_bytep>& rows) {
    // Reached a second time, with a nonzero value, when libpng reports an error in any call below.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The height limit matches the 4096 row pointers the caller provides. This refusal comes
    // without a libpng message, so the error text then has no reason in brackets.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        return false;
    }
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (picture.indexed) {
        // Unpacks 1, 2 or 4 bit pixels to one byte each without changing their values; the rows
        // below have room for exactly one byte per pixel.
        if (bitDepth < 8) {
            png_set_packing(png);
        }
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        // Always 256 entries, so any index a byte can hold finds a colour; those the file does not
        // define are black.
        picture.palette.assign(256 * 3, 0);
        for (int i = 0; i < count && i < 256; ++i) {
            picture.palette[static_cast<size_t>(i) * 3] = entries[i].red;
            picture.palette[static_cast<size_t>(i) * 3 + 1] = entries[i].green;
            picture.palette[static_cast<size_t>(i) * 3 + 2] = entries[i].blue;
        }
        picture.indices.assign(static_cast<size_t>(width) * height, 0);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = picture.indices.data() + static_cast<size_t>(y) * width;
        }
    } else {
        // Together these settings bring grey, 16-bit and transparent-colour images to four bytes
        // per pixel, the row size allocated below. An opaque alpha is added only if neither an
        // alpha channel nor a tRNS chunk supplies one.
        png_set_expand(png);
        png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
        }
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_read_update_info(png, info);
        picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = picture.rgba.data() + static_cast<size_t>(y) * width * 4;
        }
    }
    // Reads all rows at once through the pointer table, so interlaced files need no handling of
    // their own.
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool ReadFramePng(const std::string& path, FramePicture& picture, std::string& error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        error = path + ": cannot be opened";
        return false;
    }
    PngReason reason;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, KeepPngError, IgnorePngWarning);
    // Covers both allocations with one test: info is also null when png could not be created, and
    // png_destroy_read_struct accepts a null png.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = path + ": out of memory";
        return false;
    }
    png_init_io(png, file.get());
    // Allocated here and not in ReadRows, where a longjmp would skip the vector's destructor.
    std::vector<png_bytep> rows(4096, nullptr);
    const bool ok = ReadRows(png, info, picture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = path + ": not a readable PNG of at most 4096 x 4096 pixels";
        if (reason.text[0] != 0) {
            error += std::string(" (") + reason.text + ")";
        }
    }
    return ok;
}
