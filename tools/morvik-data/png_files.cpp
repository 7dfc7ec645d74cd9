/*
 * Encodes RGB or RGBA pixels with libpng and sends the compressed bytes to an OutputFile.
 * WritePngPixels checks the sizes, opens the output and has EncodeRows feed the rows to libpng,
 * whose callbacks write through a shared PngSink. An error in libpng or in a write jumps back into
 * EncodeRows, which frees the libpng structures and returns false. Only a complete encoding
 * reaches Commit.
 */
#include "png_files.h"

#include "tool_files.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Reached by the callbacks through libpng's error and io pointers. The reason is a plain array
// because the jump out of StopOnPngError runs no destructors; longer messages are cut to 199
// characters.
struct PngSink {
    OutputFile* out;
    char reason[200];
};

[[noreturn]] void StopOnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->reason, sizeof sink->reason, "%s", message);
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void WriteToSink(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!sink->out->Write(std::span<const uint8_t>(data, length))) {
        png_error(png, "write failed"); // the output's own reason is reported by Commit
    }
}

// Must be passed even though it does nothing: given a null callback, libpng may fall back to its
// stdio flush, which takes the io pointer for a FILE*.
void FlushNothing(png_structp) {}

// Encodes the rows into out; false with libpng's reason in sink.reason (empty when a write failed).
bool EncodeRows(PngSink& sink, int width, int height, int channels, std::span<const uint8_t> pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, StopOnPngError, IgnorePngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info stays null when png could not be created.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(sink.reason, sizeof sink.reason, "libpng cannot start");
        return false;
    }
    bool ok = false;
    // Returns 0 at first; a later libpng error comes back here with 1, skips the block and goes on
    // to the clean-up. ok is set only after the last libpng call in the block, so it is still
    // false then.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &sink, WriteToSink, FlushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, pixels.data() + stride * static_cast<size_t>(y));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace

bool WritePngPixels(const std::string& path, int width, int height, int channels,
                    std::span<const uint8_t> pixels, std::string& error) {
    // EncodeRows reads height rows without bounds checks, so the size must match exactly: 4 x 2
    // RGB pixels need 24 bytes. The signs are tested first because a negative number would become
    // huge in the cast.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * channels) {
        error = path + ": the picture has the wrong size";
        return false;
    }
    OutputFile out;
    if (!out.Open(path, error)) {
        return false;
    }
    PngSink sink{&out, {}};
    if (EncodeRows(sink, width, height, channels, pixels)) {
        return out.Commit(error);
    }
    // A failed write is reported with the system's reason, anything else with libpng's; the output is
    // abandoned either way.
    if (!out.Failed(error)) {
        error = path + ": " + sink.reason;
    }
    return false;
}

bool WritePng(const std::string& path, const PngPicture& picture, std::string* error) {
    return WritePngPixels(path, picture.width, picture.height, 3, picture.pixels, *error);
}
