// Item lists of any bytes: the reader must come to an end, keep every text inside its field and every
// number inside the table, and filling a slot of any item must stay inside the slot.
#include "core/inventory_item.h"
#include "core/item_table.h"
#include "files/memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Code strings of the wrong length raise a message box: keep it on standard error, without devices.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnpackedFileMemory stream(std::vector<uint8_t>(data, data + size));
    ReadItemList(&stream, "item00.txt");
    BuildItemTable(nullptr);
    for (int i = 0; i < kRawItemRecords; ++i) {
        const RawItemRecord& record = RawItemCollection62k[i];
        if (record.number < 0 || record.number >= kItemTableEntries ||
            std::memchr(record.name, 0, sizeof record.name) == nullptr ||
            std::memchr(record.description, 0, sizeof record.description) == nullptr ||
            record.parameters[kItemParameters - 1] != 0) {
            std::abort();
        }
    }
    for (int n = 0; n <= kItemTableEntries; ++n) {
        InventoryItem slot{};
        FillItemSlot(n, slot);
    }
    ItemStruct12k.reset();
    return 0;
}
