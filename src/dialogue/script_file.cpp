#include "dialogue/script_file.h"

#include <cstdio>

#include "files/memory_stream.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"

namespace {

ScriptTextSource scriptTextSource = nullptr;
std::shared_ptr<const ScriptFile> loadedScriptFile;

UnpackedFileBase* OpenScriptText() {
    if (scriptTextSource != nullptr) {
        return scriptTextSource();
    }
    return UnpackedFileBase::LoadFileFromArchive("script-e.txt", kResourceBufferSize);
}

// Reads the whole stream, refusing one longer than kMaxScriptFileBytes.
bool ReadAll(UnpackedFileBase* stream, std::vector<uint8_t>& bytes) {
    uint8_t chunk[16384];
    for (;;) {
        const int got = stream->readFile(chunk, static_cast<int>(sizeof(chunk)));
        if (got <= 0) {
            return true;
        }
        if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxScriptFileBytes)) {
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

} // namespace

ScriptFile::ScriptFile(std::vector<uint8_t> fileBytes) : bytes(std::move(fileBytes)) {
    // The number after each '#' is read by the text-record reader itself, over a stream of the same bytes,
    // so that blanks, signs and overlong numbers are taken as the scan takes them.
    UnpackedFileMemory stream(bytes);
    int32_t line = 1;
    size_t counted = 0; // bytes whose line feeds are in line
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '#') {
            continue;
        }
        stream.setFilePointer(static_cast<int>(i) + 1, 0);
        int32_t number = 0;
        ReadInterpolatableString(&stream, "%d", &number);
        const int32_t after = stream.getFilePointer();
        for (; counted < static_cast<size_t>(after); ++counted) {
            line += bytes[counted] == '\n' ? 1 : 0;
        }
        sections.try_emplace(number, ScriptSectionStart{after, line});
        // The scan goes on after the number; no '#' can be part of it.
        i = static_cast<size_t>(after) - 1;
    }
}

const ScriptSectionStart* ScriptFile::FindSection(int32_t number) const {
    const auto found = sections.find(number);
    return found == sections.end() ? nullptr : &found->second;
}

bool ScanForScriptSection(UnpackedFileBase* stream, int32_t number) {
    for (;;) {
        const int c = stream->readByte();
        if (c < 0) {
            return false;
        }
        if (c != '#') {
            continue;
        }
        int32_t read = 0;
        ReadInterpolatableString(stream, "%d", &read);
        if (read == number) {
            return true;
        }
    }
}

void SetScriptTextSource(ScriptTextSource source) {
    scriptTextSource = source;
    loadedScriptFile.reset();
}

std::shared_ptr<const ScriptFile> LoadScriptFile() {
    if (loadedScriptFile != nullptr) {
        return loadedScriptFile;
    }
    std::unique_ptr<UnpackedFileBase> stream(OpenScriptText());
    if (stream == nullptr) {
        std::fprintf(stderr, "dialogue: script-e.txt: missing; no script can run\n");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!ReadAll(stream.get(), bytes)) {
        std::fprintf(stderr, "dialogue: script-e.txt: longer than %d bytes; not read\n", kMaxScriptFileBytes);
        return nullptr;
    }
    loadedScriptFile = std::make_shared<const ScriptFile>(std::move(bytes));
    return loadedScriptFile;
}
