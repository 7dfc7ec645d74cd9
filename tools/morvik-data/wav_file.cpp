/*
 * Converts between WAV files held in memory and sample arrays. Reading walks the chunks to find
 * the format and the data, checks that the two fit together, then turns each sample into a float
 * through one decoder that covers the supported integer and float widths. Writing puts a fixed
 * 44-byte PCM header in front of samples that are already in their final width. The code keeps no
 * state between calls, and all multi-byte values are handled low byte first.
 */
#include "wav_file.h"

#include "files/byte_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The little-endian number at bytes[at...], 0 past the end (the callers have checked the sizes).
uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value = 0;
    ReadU32At(bytes, at, value);
    return value;
}

uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
    uint16_t value = 0;
    ReadU16At(bytes, at, value);
    return value;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The sample at bytes[at...], of which the caller has checked bits / 8 bytes.
float SampleAt(std::span<const uint8_t> bytes, size_t at, int bits, bool isFloat) {
    if (isFloat) {
        double value;
        if (bits == 32) {
            float single;
            const uint32_t raw = Read32(bytes, at);
            std::memcpy(&single, &raw, sizeof(single));
            value = single;
        } else {
            // The high word is widened before the shift, since shifting a 32-bit value by 32 is
            // undefined.
            const uint64_t raw = Read32(bytes, at) | static_cast<uint64_t>(Read32(bytes, at + 4)) << 32;
            std::memcpy(&value, &raw, sizeof(value));
        }
        // A float file may hold any bits: infinities and NaNs become silence, and values beyond full
        // scale are clipped, so the encoders never convert an out-of-range value to an integer.
        return std::isfinite(value) ? static_cast<float>(std::clamp(value, -1.0, 1.0)) : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1.0, 128 gives 0.0 and 255
        // gives about 0.992.
        return (bytes[at] - 128) / 128.0f;
    case 16:
        return static_cast<int16_t>(Read16(bytes, at)) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that their sign bit lands in bit 31 and
        // no separate sign extension is needed: 00 00 40 becomes 0x40000000, which is 0.5, and 00
        // 00 80 becomes -1.0.
        const int32_t value = static_cast<int32_t>(
            (bytes[at] << 8 | bytes[at + 1] << 16 | static_cast<uint32_t>(bytes[at + 2]) << 24));
        return static_cast<float>(value / 2147483648.0);
    }
    default:
        return static_cast<float>(static_cast<int32_t>(Read32(bytes, at)) / 2147483648.0);
    }
}

void PutHeader(std::vector<uint8_t>& out, int channels, int rate, int bits, uint32_t dataBytes) {
    auto put32 = [&out](uint32_t v) {
        for (int s = 0; s < 32; s += 8) {
            out.push_back(static_cast<uint8_t>(v >> s));
        }
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. The pad byte after odd data counts here but not in the
    // data size, so 3 data bytes give 40 here and 3 there.
    put32(36 + dataBytes + (dataBytes & 1));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(kFormatPcm);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * align);
    put16(align);
    put16(static_cast<uint16_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
}

} // namespace

bool ParseWav(std::span<const uint8_t> file, WavAudio* audio, std::string* error) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF WAVE file";
        return false;
    }
    std::span<const uint8_t> format;
    std::span<const uint8_t> data;
    bool hasData = false;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + at;
        const size_t size = Read32(file, at + 4);
        // The loop condition guarantees 8 bytes at this position, so the subtraction cannot wrap.
        const size_t available = std::min(size, file.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = file.subspan(at + 8, available);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk cut short (or with a size left at 0 by a streaming writer) is read as far as the
            // file goes.
            data = file.subspan(at + 8, size == 0 ? file.size() - at - 8 : available);
            hasData = true;
        }
        // Chunks start at even offsets, so a 5-byte chunk advances by 14. The claimed size is
        // used, not the available one, so a chunk cut short ends the loop.
        at += 8 + size + (size & 1);
    }
    // Also catches a missing format chunk, whose span is still empty.
    if (format.size() < 16) {
        *error = "no format chunk";
        return false;
    }
    if (!hasData) {
        *error = "no data chunk";
        return false;
    }
    uint16_t tag = Read16(format, 0);
    const int channels = Read16(format, 2);
    const int rate = static_cast<int>(Read32(format, 4));
    const int align = Read16(format, 12);
    const int bits = Read16(format, 14);
    // A shorter extensible header keeps its tag and is rejected as unsupported below.
    if (tag == kFormatExtensible && format.size() >= 26) {
        tag = Read16(format, 24); // the first two bytes of the sub-format identifier
    }
    const bool isFloat = tag == kFormatFloat;
    const bool supported = (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                           (isFloat && (bits == 32 || bits == 64));
    if (!supported) {
        *error = "format " + std::to_string(tag) + " with " + std::to_string(bits) +
                 " bits is not PCM the tool can read";
        return false;
    }
    // Frames may be wider than their samples, but never narrower, which keeps every read below
    // inside its frame. It also makes align at least 1 for the division. A rate above the int
    // range turns negative and fails here.
    if (channels < 1 || rate < 1 || align < channels * bits / 8) {
        *error = "inconsistent format chunk";
        return false;
    }
    audio->channels = channels;
    audio->rate = rate;
    audio->bitsPerSample = bits;
    // Rounds down, so a trailing partial frame is dropped: 10 bytes with an align of 4 give 2
    // frames.
    const size_t frameCount = data.size() / static_cast<size_t>(align);
    audio->frames.resize(frameCount * channels);
    for (size_t f = 0; f < frameCount; ++f) {
        for (int c = 0; c < channels; ++c) {
            audio->frames[f * channels + c] = SampleAt(data, f * align + c * (bits / 8), bits, isFloat);
        }
    }
    return true;
}

std::vector<uint8_t> MakeWav8(std::span<const uint8_t> samples, int channels, int rate) {
    std::vector<uint8_t> out;
    PutHeader(out, channels, rate, 8, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    // The pad byte that PutHeader has already counted in the RIFF size.
    if ((samples.size() & 1) != 0) {
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> MakeWav16(std::span<const int16_t> samples, int channels, int rate) {
    std::vector<uint8_t> out;
    // Two bytes per sample keep the data size even, so no padding follows.
    PutHeader(out, channels, rate, 16, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s)));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}
