// The text record reader on arbitrary text: the first byte picks one of the game's formats, the rest is
// the file. Records are read until the stream stops moving; word buffers are as large as the whole input,
// as a caller's buffer is as large as its file's longest word.
#include "files/memory_stream.h"
#include "files/text_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* const kFormats[] = {"%s",
                                           "%d",
                                           "%s %d",
                                           "%d %d",
                                           "%s %d %d %d",
                                           "%s %d %d %x %d",
                                           "%s %s %d %d %d",
                                           "%d %d %d %d %s %d %d",
                                           "%x %X",
                                           "%q %7s %u"};
    const char* format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    UnpackedFileMemory stream(std::vector<uint8_t>(data + 1, data + size));
    // Every argument can take a number or a word as long as the whole input.
    std::vector<std::vector<int32_t>> slots(8, std::vector<int32_t>(size / 4 + 2));
    for (int record = 0; record < 10000; ++record) {
        int before = stream.getFilePointer();
        ReadInterpolatableString(&stream, format, slots[0].data(), slots[1].data(), slots[2].data(),
                                 slots[3].data(), slots[4].data(), slots[5].data(), slots[6].data(),
                                 slots[7].data());
        if (stream.getFilePointer() <= before) {
            break;
        }
    }
    return 0;
}
