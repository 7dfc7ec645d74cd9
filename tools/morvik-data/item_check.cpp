/*
 * Copies the bytes into a memory stream for the reader, whose callback gives byte offsets that are
 * turned into line numbers against the original bytes.
 */
#include "item_check.h"

#include "check_report.h"
#include "core/item_table.h"
#include "files/memory_stream.h"

std::vector<std::string> CheckItemFile(std::span<const uint8_t> bytes, const std::string& fileName) {
    CheckReport report(fileName);
    UnpackedFileMemory stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ReadItemList(&stream, fileName.c_str(), [&](int32_t offset, const std::string& message) {
        report.Report(CheckReport::LineOfOffset(bytes, offset), message);
    });
    return report.TakeMessages();
}
