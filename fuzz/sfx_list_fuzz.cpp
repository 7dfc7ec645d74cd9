// Sound-effect lists of any bytes: every record the reader accepts must carry a terminated name and a
// slot that fits the table, and the reader must come to an end.
#include "audio/sound_effects.h"
#include "files/memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

IDirectSoundBuffer* CheckRecord(const char* name, int) {
    if (std::strlen(name) >= 128) {
        std::abort();
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnpackedFileMemory stream(std::vector<uint8_t>(data, data + size));
    ReadSoundEffectList(&stream, "sfx.txt", CheckRecord);
    for (IDirectSoundBuffer* slot : ListOfSfxBuffers) {
        if (slot != nullptr) {
            std::abort();
        }
    }
    return 0;
}
