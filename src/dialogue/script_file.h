// "script-e.txt": the bytes of the script file, read once per run, and the index of its sections. A section
// starts with '#' immediately followed by the script number (read as a decimal the way the text-record
// reader reads one) and runs to the next '#'. The index answers exactly as a scan of the bytes from the
// start would: the first '#N' of a number wins, including a '#N' inside a quoted text, which the scan
// cannot tell apart from a section start.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class UnpackedFileBase;

// The largest script file read; a longer one is refused with a diagnostic.
constexpr int32_t kMaxScriptFileBytes = 64 * 1024 * 1024;

struct ScriptSectionStart {
    int32_t offset; // the byte after the script number, where the section's words begin
    int32_t line;   // the line of that byte, from 1
};

class ScriptFile {
public:
    // Indexes bytes: one pass over every '#'.
    explicit ScriptFile(std::vector<uint8_t> bytes);

    // Where script number's section starts, or null when the file has no such section.
    const ScriptSectionStart* FindSection(int32_t number) const;
    std::span<const uint8_t> Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
    std::unordered_map<int32_t, ScriptSectionStart> sections;
};

// The scan the index stands for: reads stream's bytes from its position until a '#' followed by number,
// and leaves the stream after the number. False (the stream at its end) when no section has that number.
bool ScanForScriptSection(UnpackedFileBase* stream, int32_t number);

// Where the dialogue reads "script-e.txt" from: the resource lookup unless a source is installed (tests,
// the fuzz target and the benchmarks serve bytes from memory). Installing a source forgets the file read.
using ScriptTextSource = UnpackedFileBase* (*)();
void SetScriptTextSource(ScriptTextSource source); // null restores the resource lookup

// The script file of this run, read and indexed by the first call; later calls answer from memory. Null,
// with one diagnostic, when the file is missing or too long (and then again on the next call).
std::shared_ptr<const ScriptFile> LoadScriptFile();
