/*
 * Turns a track held in memory into 16-bit samples. The first bytes become a header, the header is
 * checked against the number of bytes behind it, and a header that passes then sizes the output
 * and sets up the decoder. That order matters, because the decoder is given the sample count from
 * the header and relies on the check that enough codes follow. A failure at either check leaves a
 * text in *reason and the caller's samples untouched.
 */
#include "audio/track_file.h"

#include "audio/adpcm_decoder.h"
#include "files/byte_reader.h"

TrackHeader ReadTrackHeader(std::span<const uint8_t, kTrackHeaderBytes> bytes) {
    // The span holds the whole header, so every read succeeds.
    TrackHeader header;
    ByteReader reader(bytes);
    reader.Int32(header.bits);
    reader.Int32(header.rate);
    reader.Int32(header.channels);
    reader.Int32(header.samples);
    return header;
}

bool CheckTrackHeader(const TrackHeader& header, int64_t dataBytes, std::string* reason) {
    if (header.channels != 1 && header.channels != 2) {
        *reason = std::to_string(header.channels) + " channels (1 or 2 expected)";
        return false;
    }
    if (header.bits != 16) {
        *reason = std::to_string(header.bits) + " bits per sample (16 expected)";
        return false;
    }
    if (header.rate <= 0 || header.rate > kTrackMaxRate) {
        *reason = "sample rate " + std::to_string(header.rate) + " Hz out of range";
        return false;
    }
    if (header.samples < 0) {
        *reason = "negative sample count " + std::to_string(header.samples);
        return false;
    }
    // Two codes share a byte, so an odd count rounds up: 5 samples need 3 bytes. The 64-bit type
    // keeps the + 1 from overflowing at the largest count.
    const int64_t needed = (static_cast<int64_t>(header.samples) + 1) / 2;
    if (needed > dataBytes) {
        *reason = std::to_string(header.samples) + " samples need " + std::to_string(needed) +
                  " bytes of data, the file has " + std::to_string(dataBytes < 0 ? 0 : dataBytes);
        return false;
    }
    return true;
}

bool DecodeTrackFile(std::span<const uint8_t> file, TrackHeader* header, std::vector<int16_t>* samples,
                     std::string* reason) {
    // Must come before first<kTrackHeaderBytes>(), which requires that many bytes to be present.
    if (file.size() < kTrackHeaderBytes) {
        *reason = "shorter than its 16-byte header";
        return false;
    }
    *header = ReadTrackHeader(file.first<kTrackHeaderBytes>());
    const int64_t dataBytes = static_cast<int64_t>(file.size()) - kTrackHeaderBytes;
    if (!CheckTrackHeader(*header, dataBytes, reason)) {
        return false;
    }
    TrackDecoder decoder(header->channels);
    // The count already covers all channels, so it is not multiplied by header->channels. The
    // check has limited it to twice the data bytes.
    samples->resize(static_cast<size_t>(header->samples));
    decoder.Decode(file.data() + kTrackHeaderBytes, samples->data(), samples->size());
    return true;
}
