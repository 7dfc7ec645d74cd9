#include "png_files.h"

#include <png.h>

#include <cstring>

bool WritePng(const std::string& path, const PngPicture& picture, std::string* error) {
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    if (picture.pixels.size() != count * (picture.indexed ? 1 : 3) ||
        (picture.indexed && picture.palette.size() != 256 * 3)) {
        *error = path + ": the picture or its palette has the wrong size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = picture.indexed ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
    image.colormap_entries = picture.indexed ? 256 : 0;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0,
                                 picture.indexed ? picture.palette.data() : nullptr)) {
        *error = path + ": " + image.message;
        return false;
    }
    return true;
}
