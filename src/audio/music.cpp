// The music object: opening a track, filling the streaming buffer, and the per-frame top-up.
#include "audio/music.h"

#include "audio/sound_effects.h"
#include "audio/track_file.h"
#include "files/printable_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

MusicObject* PtrMusicObject = nullptr;

namespace {

// A static buffer with frequency, pan and volume control and precise play-position reporting (0x100E2).
constexpr DWORD kMusicBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                    DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
// Samples decoded per step; even, so a stereo step never splits a left/right pair.
constexpr size_t kDecodeStepSamples = 16384;

} // namespace

MusicObject::MusicObject(IDirectSound* device) : device(device) {}

MusicObject::~MusicObject() {
    ReleaseMusicBuffer();
}

bool MusicObject::LoadTrackPcm(unsigned track, int64_t* size) {
    char name[32];
    std::snprintf(name, sizeof(name), "track%02u.pcm", track);
    stream.reset(UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize));
    if (!stream) {
        return false;
    }
    uint8_t bytes[kTrackHeaderBytes];
    std::string reason;
    if (stream->readFile(bytes, kTrackHeaderBytes) != kTrackHeaderBytes) {
        reason = "shorter than its 16-byte header";
    } else {
        const TrackHeader header = ReadTrackHeader(bytes);
        if (CheckTrackHeader(header, static_cast<int64_t>(stream->ContentSize()) - kTrackHeaderBytes,
                             &reason)) {
            bits = header.bits;
            rate = header.rate;
            channels = header.channels;
            decoder = TrackDecoder(channels);
            *size = 2 * static_cast<int64_t>(header.samples);
            return true;
        }
    }
    std::fprintf(stderr, "music: %s: %s\n", PrintableText(name).c_str(), reason.c_str());
    stream.reset();
    return false;
}

void MusicObject::LoadAndPlayNewTrack(unsigned track) {
    ReleaseMusicBuffer();
    int64_t size = 0;
    if (!LoadTrackPcm(track, &size)) {
        return;
    }
    const WAVEFORMATEX format =
        PcmFormat(static_cast<WORD>(channels), static_cast<WORD>(bits), static_cast<DWORD>(rate));
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = kMusicBufferFlags;
    description.dwBufferBytes = kMusicBufferBytes;
    description.lpwfxFormat = &format;
    if (device == nullptr || device->CreateSoundBuffer(&description, &buffer, nullptr) != S_OK ||
        buffer == nullptr) {
        buffer = nullptr;
        stream.reset();
        return;
    }
    written = 0;
    played = 0;
    lastPosition = 0;
    end = size;
    FillLocked(0, kMusicBufferBytes);
    buffer->GetCurrentPosition(&lastPosition, nullptr);
    buffer->SetVolume(DSBVOLUME_MIN);
    if (buffer->Play(0, 0, DSBPLAY_LOOPING) == S_OK) {
        playing = true;
        buffer->SetVolume(volume);
    }
}

void MusicObject::ReleaseMusicBuffer() {
    if (buffer == nullptr) {
        return;
    }
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
    stream.reset();
    playing = false;
}

void MusicObject::FillLocked(DWORD offset, DWORD bytes) {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (buffer->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0) != S_OK) {
        return;
    }
    FillPart(static_cast<uint8_t*>(part1), bytes1);
    if (part2 != nullptr) {
        FillPart(static_cast<uint8_t*>(part2), bytes2);
    }
    buffer->Unlock(part1, bytes1, part2, bytes2);
}

void MusicObject::FillPart(uint8_t* part, DWORD bytes) {
    // Each part starts on a left/right pair, so the decoder begins every part with the left channel.
    DWORD done = 0;
    while (done < bytes) {
        if (written >= end) {
            std::memset(part + done, 0, bytes - done);
            return;
        }
        const size_t samples = std::min<size_t>(
            {(bytes - done) / 2, static_cast<size_t>((end - written) / 2), kDecodeStepSamples});
        if (samples == 0) {
            // An odd byte left in the part: it cannot hold a sample.
            std::memset(part + done, 0, bytes - done);
            return;
        }
        const size_t need = decoder.BytesNeeded(samples);
        codes.resize(need);
        decoded.resize(samples);
        const int got = stream ? stream->readFile(codes.data(), static_cast<int>(need)) : 0;
        // The header check makes sure the file holds every code; a stream that still comes up short
        // yields zero codes for the rest.
        std::fill(codes.begin() + std::max(got, 0), codes.end(), 0);
        decoder.Decode(codes.data(), decoded.data(), samples);
        uint8_t* out = part + done;
        for (size_t i = 0; i < samples; ++i) {
            const auto value = static_cast<uint16_t>(decoded[i]);
            out[2 * i] = static_cast<uint8_t>(value);
            out[2 * i + 1] = static_cast<uint8_t>(value >> 8);
        }
        done += static_cast<DWORD>(samples * 2);
        written += static_cast<int64_t>(samples * 2);
    }
}

void MusicObject::UpdateSoundBuffer() {
    if (!playing || buffer == nullptr) {
        return;
    }
    DWORD position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    played += static_cast<int64_t>(position) - lastPosition;
    if (position < lastPosition) {
        played += kMusicBufferBytes;
    }
    lastPosition = position;
    const int64_t free = played - written + kMusicBufferBytes;
    if (free > kMusicRefillStep) {
        // Past the track's end `written` stops growing, so the free space can exceed the buffer: one
        // buffer's worth is all there is to fill.
        const int64_t length =
            std::min<int64_t>(free / kMusicRefillStep * kMusicRefillStep, kMusicBufferBytes);
        // A region that wraps comes back from Lock as two parts, the second from offset 0.
        FillLocked(static_cast<DWORD>(written % kMusicBufferBytes), static_cast<DWORD>(length));
    }
    if (played >= end) {
        ReleaseMusicBuffer();
    }
}

int MusicObject::CalculateTotalSamples(int) {
    const int64_t bytesPerSecond = static_cast<int64_t>(channels) * rate * 2;
    if (bytesPerSecond <= 0) {
        return 0;
    }
    return static_cast<int>(end / bytesPerSecond);
}

void MusicObject::SetVolume(LONG value) {
    volume = value;
    if (playing && buffer != nullptr) {
        buffer->SetVolume(volume);
    }
}

void InitializeMusicObject() {
    delete PtrMusicObject;
    PtrMusicObject = new MusicObject(DirectSoundObject);
    SetMusicVolume(1.0f);
}

void ShutDownMusicObject() {
    delete PtrMusicObject;
    PtrMusicObject = nullptr;
}

void SetMusicVolume(float level) {
    if (PtrMusicObject == nullptr) {
        return;
    }
    PtrMusicObject->SetVolume(-10000 - static_cast<LONG>(level * -10000.0f));
}
