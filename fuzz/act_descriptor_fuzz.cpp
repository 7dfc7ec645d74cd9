// Feeds arbitrary bytes to the ACT descriptor reader through an in-memory stream and formats what it read
// back.
#include "files/memory_stream.h"
#include "graphics/act_descriptor.h"

// Bad inputs write their one diagnostic line to standard error; run with -close_fd_mask=2 to hide them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnpackedFileMemory stream(std::vector<uint8_t>(data, data + size));
    ActDescriptor descriptor;
    if (ReadActDescriptor(&stream, "fuzz.act", descriptor)) {
        const std::string text = FormatActDescriptor(descriptor);
        volatile size_t length = text.size();
        (void)length;
    }
    return 0;
}
