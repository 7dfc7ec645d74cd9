// A stream over bytes held in memory: archives built on the fly by the tests, the fuzz targets and the
// benchmarks are registered through it without touching the disk.
#pragma once

#include "files/unpacked_file.h"

#include <cstdint>
#include <vector>

class UnpackedFileMemory final : public UnpackedFileBase {
public:
    explicit UnpackedFileMemory(std::vector<uint8_t> bytes);

    int readFile(void* buffer, int length) override;
    int readByte() override;
    void setFilePointer(int offset, int origin) override;
    int getFilePointer() override { return position; }

private:
    std::vector<uint8_t> bytes;
    int32_t position = 0;
};
