// An archive directory and its entry streams driven by the input: the input's first two bytes give the
// length of an operation script, the script follows, and the rest is the archive. Streams are opened,
// read, sought, interleaved and closed in the script's order; an entry may itself be read as an archive.
#include "files/memory_stream.h"
#include "files/pak_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A cursor over the operation bytes, which it does not own. The nested calls of Exercise share one
// Script, so a byte read at one depth is gone for the others.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Done() const { return at >= size; }
    // Past the end this yields 0, so an operation cut off in the middle still gets its operands.
    uint32_t Next() { return at < size ? data[at++] : 0; }
    uint32_t Next16() { return Next() | Next() << 8; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Runs operations on four stream slots until the script ends or 256 steps have passed. The slots
// are local, so the streams are closed on return, while the caller's archive still exists.
void Exercise(UnpackedFilePakStruct& archive, Script& script, int depth) {
    std::unique_ptr<UnpackedFileBase> streams[4];
    uint8_t buffer[4096];
    for (int step = 0; step < 256 && !script.Done(); ++step) {
        uint32_t op = script.Next();
        // The top two bits choose the slot and the low three the operation: 0x82 is operation 2, a
        // read, on slot 2.
        auto& stream = streams[op >> 6 & 3];
        switch (op & 7) {
        case 0:
        case 1:
            // Without this check an empty archive would make the remainder below divide by zero.
            if (archive.entryCount > 0) {
                const ArchiveEntry& entry = archive.entries[script.Next16() % archive.entries.size()];
                // Operation 1 takes a tiny buffer of 1 to 64 bytes, so that reads and seeks keep
                // crossing its edges; operation 0 takes the usual size.
                int bufferSize =
                    (op & 1) != 0 ? 1 + static_cast<int>(script.Next() % 64) : kResourceBufferSize;
                stream.reset(OpenArchiveEntry(&archive, entry, bufferSize));
            }
            break;
        case 2:
            if (stream != nullptr) {
                int length = static_cast<int>(script.Next16() % sizeof buffer);
                int got = stream->readFile(buffer, length);
                if (got < 0 || got > length) {
                    __builtin_trap();
                }
            }
            break;
        case 3:
            if (stream != nullptr) {
                int before = stream->getFilePointer();
                int byte = stream->readByte();
                stream->setFilePointer(-1, 1);
                // Checked only when a byte was read: at the end readByte gives -1 without
                // advancing, so the step back need not return to the old position.
                if (byte >= 0 && (stream->getFilePointer() != before || stream->readByte() != byte)) {
                    __builtin_trap(); // giving a byte back must read it again
                }
            }
            break;
        case 4:
            if (stream != nullptr) {
                // The cast makes the offset signed, so seeks also aim before the start and beyond
                // the end; the position must still end up between 0 and the content size.
                int offset = static_cast<int16_t>(script.Next16());
                stream->setFilePointer(offset, static_cast<int>(script.Next() % 3));
                int at = stream->getFilePointer();
                if (at < 0 || at > stream->ContentSize()) {
                    __builtin_trap();
                }
            }
            break;
        case 5:
            stream.reset();
            break;
        case 6:
            // Limits the nesting to two archives inside the outer one. The inner stream is handed
            // over to the nested archive, which reads through it.
            if (depth < 2 && archive.entryCount > 0) {
                const ArchiveEntry& entry = archive.entries[script.Next16() % archive.entries.size()];
                std::unique_ptr<UnpackedFileBase> inner(OpenArchiveEntry(&archive, entry, 32));
                if (inner != nullptr) {
                    auto nested = ReadPakDirectory(std::move(inner), "nested.pak");
                    if (nested != nullptr) {
                        Exercise(*nested, script, depth + 1);
                    }
                }
            }
            break;
        default:
            if (stream != nullptr) {
                // Seeking to offset 0 from the end must land exactly on the content size, with
                // nothing left to read.
                stream->setFilePointer(0, 2);
                if (stream->getFilePointer() != stream->ContentSize() || stream->readByte() != -1) {
                    __builtin_trap();
                }
            }
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The stated length is cut to what is there: with a length of 5 in a 4-byte input, the script
    // gets 2 bytes and the archive none.
    size_t scriptLength = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    Script script(data + 2, scriptLength);
    std::vector<uint8_t> bytes(data + 2 + scriptLength, data + size);
    auto archive = ReadPakDirectory(std::make_unique<UnpackedFileMemory>(std::move(bytes)), "fuzz.pak");
    // A null archive means the directory was refused, which is a valid outcome for arbitrary
    // bytes.
    if (archive != nullptr) {
        Exercise(*archive, script, 0);
    }
    return 0;
}
