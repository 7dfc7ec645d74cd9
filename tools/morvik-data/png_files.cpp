#include "png_files.h"

#include <png.h>

#include <cstring>

bool WritePng(const std::string& path, const PngPicture& picture, std::string* error) {
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        *error = path + ": the picture has the wrong size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
        *error = path + ": " + image.message;
        return false;
    }
    return true;
}
