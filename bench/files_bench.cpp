// The file layer's speed: decoding compressed entries next to zlib's inflate of the same content at level
// 6, our encoder's ratio and speed next to zlib level 6, and the name lookup among 10,000 entries of five
// archives next to the plain scan of every directory in search order.
#include "files/lz_encoder.h"
#include "files/memory_stream.h"
#include "files/pak_archive.h"
#include "files/pak_writer.h"
#include "winshim/kernel_services.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Real text: the engine's own sources, read as they stand.
std::vector<uint8_t> LargeText() {
    std::vector<uint8_t> text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MORVIK_SOURCE_DIR "/src")) {
        if (entry.is_regular_file()) {
            std::vector<uint8_t> bytes = FileBytes(entry.path());
            text.insert(text.end(), bytes.begin(), bytes.end());
        }
    }
    return text;
}

// 16-bit pixels of shaded shapes over a transparent key colour, rows alike but not equal.
std::vector<uint8_t> SpriteLike() {
    std::mt19937 random(5);
    std::vector<uint8_t> bytes;
    for (int frame = 0; frame < 64; ++frame) {
        int cx = 32 + static_cast<int>(random() % 8), cy = 32 + static_cast<int>(random() % 8);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                int dx = x - cx, dy = y - cy;
                uint16_t pixel = 0xF81F; // transparent
                if (dx * dx + dy * dy < 600) {
                    int shade = std::min(31, (dx + dy + 64) / 4);
                    pixel = static_cast<uint16_t>(shade << 11 | (shade * 2) << 5 | (31 - shade));
                }
                bytes.push_back(static_cast<uint8_t>(pixel));
                bytes.push_back(static_cast<uint8_t>(pixel >> 8));
            }
        }
    }
    return bytes;
}

// Every entry of the demo archives, when they have been built.
std::vector<uint8_t> DemoData() {
    std::vector<uint8_t> all;
    for (const char* name : {"visual.pak", "morvik.pak", "music.pak"}) {
        std::filesystem::path path = std::filesystem::path(MORVIK_DEMO_DIR) / name;
        if (!std::filesystem::exists(path)) {
            continue;
        }
        auto archive = ReadPakDirectory(std::make_unique<UnpackedFileMemory>(FileBytes(path)), name);
        for (size_t i = 0; archive != nullptr && i < archive->entries.size(); ++i) {
            std::unique_ptr<UnpackedFileBase> s(
                OpenArchiveEntry(archive.get(), archive->entries[i], kResourceBufferSize));
            if (s == nullptr) {
                continue;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(s->ContentSize()));
            bytes.resize(
                static_cast<size_t>(std::max(0, s->readFile(bytes.data(), static_cast<int>(bytes.size())))));
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
    }
    return all;
}

const std::vector<uint8_t>& Content(int which) {
    static std::map<int, std::vector<uint8_t>> cache;
    auto found = cache.find(which);
    if (found == cache.end()) {
        found = cache.emplace(which, which == 0 ? DemoData() : which == 1 ? LargeText() : SpriteLike()).first;
    }
    return found->second;
}

const char* ContentName(int which) {
    return which == 0 ? "demo-data" : which == 1 ? "large-text" : "sprite-like";
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& content) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, content.data(), static_cast<uLong>(content.size()), 6) != Z_OK) {
        std::abort();
    }
    out.resize(size);
    return out;
}

// zlib's inflate of `packed` into `out`, which has the content's size; false unless it fills it exactly.
bool ZlibInflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) {
    uLongf size = static_cast<uLongf>(out.size());
    return uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) == Z_OK &&
           size == out.size();
}

// A one-entry archive holding `packed`, compressed by our encoder, of `size` content bytes.
std::unique_ptr<UnpackedFilePakStruct> CompressedEntryArchive(std::vector<uint8_t> packed, size_t size) {
    std::vector<PakSourceEntry> entries{{"x", 1, std::move(packed), static_cast<uint32_t>(size)}};
    std::vector<uint8_t> bytes;
    std::string error;
    BuildPakArchive(entries, bytes, error);
    return ReadPakDirectory(std::make_unique<UnpackedFileMemory>(bytes), "bench.pak");
}

// Reads the archive's one entry through the engine's entry stream into `out`.
void DecodeEntry(UnpackedFilePakStruct* archive, std::vector<uint8_t>& out) {
    std::unique_ptr<UnpackedFileBase> s(OpenArchiveEntry(archive, archive->entries[0], kResourceBufferSize));
    benchmark::DoNotOptimize(s->readFile(out.data(), static_cast<int>(out.size())));
}

void SkipWhenEmpty(benchmark::State& state, const std::vector<uint8_t>& content) {
    if (content.empty()) {
        state.SkipWithError("no content (build the demo target for the demo data)");
    }
}

void BM_DecodeEntry(benchmark::State& state) {
    const std::vector<uint8_t>& content = Content(static_cast<int>(state.range(0)));
    state.SetLabel(ContentName(static_cast<int>(state.range(0))));
    SkipWhenEmpty(state, content);
    if (content.empty()) {
        return;
    }
    auto archive = CompressedEntryArchive(CompressLz(content), content.size());
    std::vector<uint8_t> out(content.size());
    for (auto _ : state) {
        DecodeEntry(archive.get(), out);
        benchmark::ClobberMemory();
    }
    if (out != content) {
        state.SkipWithError("decoded bytes differ");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_DecodeEntry)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const std::vector<uint8_t>& content = Content(static_cast<int>(state.range(0)));
    state.SetLabel(ContentName(static_cast<int>(state.range(0))));
    SkipWhenEmpty(state, content);
    if (content.empty()) {
        return;
    }
    std::vector<uint8_t> packed = ZlibCompress(content);
    std::vector<uint8_t> out(content.size());
    bool complete = true;
    for (auto _ : state) {
        complete &= ZlibInflate(packed, out);
        benchmark::ClobberMemory();
    }
    // The same work as our decoder: the whole content, byte for byte.
    if (!complete || out != content) {
        state.SkipWithError("inflated bytes differ");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One encoder on one content: its speed, and the compressed size over the content size as "ratio". The
// last output must decode back to the content through its own decoder, or the ratio means nothing.
template <class Encoder, class Decoder>
void MeasureEncoder(benchmark::State& state, Encoder encode, Decoder decode) {
    const std::vector<uint8_t>& content = Content(static_cast<int>(state.range(0)));
    state.SetLabel(ContentName(static_cast<int>(state.range(0))));
    SkipWhenEmpty(state, content);
    if (content.empty()) {
        return;
    }
    std::vector<uint8_t> packed;
    for (auto _ : state) {
        packed = encode(content);
    }
    std::vector<uint8_t> out(content.size());
    if (!decode(packed, out) || out != content) {
        state.SkipWithError("the output does not decode to the content");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(content.size());
}

void BM_EncodeEntry(benchmark::State& state) {
    MeasureEncoder(
        state, [](const std::vector<uint8_t>& content) { return CompressLz(content); },
        [](const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) {
            auto archive = CompressedEntryArchive(packed, out.size());
            DecodeEntry(archive.get(), out);
            return true;
        });
}
BENCHMARK(BM_EncodeEntry)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ZlibLevel6(benchmark::State& state) {
    MeasureEncoder(state, ZlibCompress, ZlibInflate);
}
BENCHMARK(BM_ZlibLevel6)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Five archives of 2,000 entries each, registered once; names repeat across archives so that the newest
// archive must win, some entries are invisible, and the names asked for mix case, hits and misses.
struct LookupSet {
    std::vector<std::string> queries;
};

const LookupSet& Lookups() {
    static LookupSet set = [] {
        LookupSet s;
        for (int a = 0; a < 5; ++a) {
            std::vector<PakSourceEntry> entries;
            for (int i = 0; i < 2000; ++i) {
                int id = a * 1500 + i; // neighbouring archives overlap by 500 names
                char name[64];
                std::snprintf(name, sizeof name, "scene%02d/Object_%05d.act", id % 37, id);
                entries.push_back(
                    {name, static_cast<uint8_t>(i % 97 == 0 ? 2 : 0), {static_cast<uint8_t>(a)}, 1});
            }
            std::vector<uint8_t> bytes;
            std::string error;
            BuildPakArchive(entries, bytes, error);
            UnpackedFileBase::LoadAndClosePak(new UnpackedFileMemory(std::move(bytes)), "lookup.pak");
        }
        std::mt19937 random(9);
        for (int q = 0; q < 1000; ++q) {
            int id = static_cast<int>(random() % 9000);
            char name[64];
            std::snprintf(name, sizeof name,
                          q % 3 == 0 ? "SCENE%02d/object_%05d.ACT" : "scene%02d/Object_%05d.act", id % 37,
                          id);
            s.queries.emplace_back(name);
        }
        return s;
    }();
    return set;
}

// The scan the game's rules describe: newest archive first, directory order, whole names ignoring case,
// entries of other types skipped.
const ArchiveEntry* LinearScan(const char* name) {
    for (UnpackedFilePakStruct* archive = GlobalUnpackedFilePakStruct; archive != nullptr;
         archive = archive->next) {
        for (const ArchiveEntry& entry : archive->entries) {
            if (_strcmpi(name, entry.name) == 0 && (entry.type == 0 || entry.type == 1)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

bool SameAnswers() {
    for (const std::string& q : Lookups().queries) {
        UnpackedFilePakStruct* archive = nullptr;
        if (FindArchiveEntry(q.c_str(), &archive) != LinearScan(q.c_str())) {
            return false;
        }
    }
    return true;
}

void BM_LookupIndexed(benchmark::State& state) {
    const LookupSet& set = Lookups();
    if (!SameAnswers()) {
        state.SkipWithError("the index and the scan disagree");
        return;
    }
    size_t q = 0;
    for (auto _ : state) {
        UnpackedFilePakStruct* archive = nullptr;
        benchmark::DoNotOptimize(FindArchiveEntry(set.queries[q++ % set.queries.size()].c_str(), &archive));
    }
}
BENCHMARK(BM_LookupIndexed);

void BM_LookupLinearScan(benchmark::State& state) {
    const LookupSet& set = Lookups();
    if (!SameAnswers()) {
        state.SkipWithError("the index and the scan disagree");
        return;
    }
    size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LinearScan(set.queries[q++ % set.queries.size()].c_str()));
    }
}
BENCHMARK(BM_LookupLinearScan);

} // namespace

BENCHMARK_MAIN();
