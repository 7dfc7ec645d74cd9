/*
 * Drains a resource stream into a vector in 16,384-byte chunks; the announced size serves only as
 * a reservation, and the bytes really read decide the length.
 */
#include "graphics/resource_bytes.h"

#include "files/unpacked_file.h"

#include <memory>

bool ReadWholeResource(const char* name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::unique_ptr<UnpackedFileBase> stream(
        UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize));
    if (stream == nullptr) {
        return false;
    }
    if (stream->ContentSize() > 0) {
        bytes.reserve(static_cast<size_t>(stream->ContentSize()));
    }
    uint8_t chunk[16384];
    for (;;) {
        const int got = stream->readFile(chunk, static_cast<int>(sizeof(chunk)));
        // Zero and negative counts both end the loop; what was read before stays in bytes.
        if (got <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}
