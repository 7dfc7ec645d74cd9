// Starting a script among 2,000 sections of a 1 MB script file: the section index against the scan from
// the start of the file that it stands for (both must find every section at the same offset); and
// rendering one talk box of four full lines.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/script_file.h"
#include "dialogue/script_reader.h"
#include "files/memory_stream.h"
#include "graphics/pixel_format.h"
#include "graphics/talkbox.h"

namespace {

constexpr int kSections = 2000;
constexpr size_t kFileBytes = 1024 * 1024;

// Sections numbered 1 .. 2000 in a shuffled order, each with texts up to an even share of a megabyte.
const std::vector<uint8_t>& LargeScriptFile() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<int> order(kSections);
        for (int i = 0; i < kSections; ++i) {
            order[static_cast<size_t>(i)] = i + 1;
        }
        uint32_t state = 2024;
        for (int i = kSections - 1; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            std::swap(order[static_cast<size_t>(i)], order[(state >> 8) % static_cast<uint32_t>(i + 1)]);
        }
        std::string text;
        for (int number : order) {
            text += "#" + std::to_string(number) + "\ndraw 11\n";
            const size_t end = text.size() + kFileBytes / kSections - 24;
            while (text.size() < end) {
                text += "say \"A line of the story that fills the box.\"\n";
            }
        }
        return std::vector<uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

int ScanOffset(const std::vector<uint8_t>& bytes, int number) {
    UnpackedFileMemory stream(bytes);
    return ScanForScriptSection(&stream, number) ? stream.getFilePointer() : -1;
}

// The numbers the benchmarks start, spread over the file.
int NumberAt(int64_t iteration) {
    return static_cast<int>((iteration * 977) % kSections) + 1;
}

void BM_StartScriptWithIndex(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = LargeScriptFile();
    const ScriptFile file(bytes);
    for (int number = 1; number <= kSections; number += 37) {
        if (file.FindSection(number) == nullptr ||
            file.FindSection(number)->offset != ScanOffset(bytes, number)) {
            state.SkipWithError("the index and the scan disagree");
            return;
        }
    }
    int64_t i = 0;
    for (auto _ : state) {
        const ScriptSectionStart* start = file.FindSection(NumberAt(i++));
        ScriptReader reader(file.Bytes(), start->offset, start->line);
        benchmark::DoNotOptimize(reader.NextWord());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StartScriptWithIndex)->Unit(benchmark::kMicrosecond);

void BM_StartScriptWithScan(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = LargeScriptFile();
    int64_t i = 0;
    for (auto _ : state) {
        UnpackedFileMemory stream(bytes);
        const bool found = ScanForScriptSection(&stream, NumberAt(i++));
        benchmark::DoNotOptimize(found);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StartScriptWithScan)->Unit(benchmark::kMicrosecond);

// Building the index: done once, the first time a script starts.
void BM_IndexScriptFile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = LargeScriptFile();
    for (auto _ : state) {
        const ScriptFile file(bytes);
        benchmark::DoNotOptimize(file.FindSection(1));
    }
}
BENCHMARK(BM_IndexScriptFile)->Unit(benchmark::kMillisecond);

void BM_RenderTalkbox(benchmark::State& state) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    FontPixelMap = std::make_unique<uint8_t[]>(kFontBytes);
    for (int i = 0; i < kFontBytes; ++i) {
        FontPixelMap[i] = static_cast<uint8_t>(i * 37);
    }
    TalkboxImageVector = std::make_unique<int16_t[]>(kTalkboxWidth * kTalkboxHeight);
    const std::string line(kTalkboxVisibleColumns, 'W');
    const std::string text = line + "|" + line + "|" + line + "|" + line;
    TalkboxPicture picture;
    for (auto _ : state) {
        picture.Talkbox(text.c_str(), 0);
        benchmark::DoNotOptimize(picture.Current());
    }
    ForgetDialogueFontAndTalkbox();
}
BENCHMARK(BM_RenderTalkbox)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
