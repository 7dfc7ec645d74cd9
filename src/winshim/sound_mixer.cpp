// The software mixer: sums every playing sound buffer into the stereo float output on the audio thread.
// Each buffer is stepped through at the ratio of its own rate to the output rate, taking the nearest
// earlier sample frame (no interpolation), with its gains computed once per call.
#include "winshim/direct_sound.h"

#include "platform/platform.h"

#include <cmath>

namespace {

// Amplitude of an attenuation in hundredths of a decibel.
float Amplitude(LONG hundredthsOfDecibel) {
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

inline float Sample8(const uint8_t* at) {
    return (static_cast<int>(*at) - 128) * (1.0f / 128.0f);
}

inline float Sample16(const uint8_t* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))) * (1.0f / 32768.0f);
}

// Moves a play position one output frame on. A looping buffer wraps (more than once when its step exceeds
// its size); false when a one-shot buffer has reached its end.
inline bool Advance(double& position, double step, double size, bool looping) {
    position += step;
    if (position < size) {
        return true;
    }
    if (!looping) {
        return false;
    }
    position -= size;
    if (position >= size) {
        position = std::fmod(position, size);
    }
    return true;
}

// The common case: a power-of-two frame size that holds the samples read and divides the buffer, so a
// frame read from an aligned index never runs past the memory.
template <int kBits, bool kStereo>
bool MixAligned(const uint8_t* data, double size, uint32_t alignMask, bool looping, double& position,
                float* out, int frames, double step, float left, float right) {
    for (int k = 0; k < frames; ++k) {
        const uint8_t* frame = data + (static_cast<uint32_t>(position) & alignMask);
        float l;
        float r;
        if constexpr (kBits == 8) {
            l = Sample8(frame);
            r = kStereo ? Sample8(frame + 1) : l;
        } else {
            l = Sample16(frame);
            r = kStereo ? Sample16(frame + 2) : l;
        }
        out[2 * k] += l * left;
        out[2 * k + 1] += r * right;
        if (!Advance(position, step, size, looping)) {
            return false;
        }
    }
    return true;
}

// Any other layout: every byte index is taken modulo the size. Sample sizes other than 8 and 16 bits
// contribute silence but still advance and end.
bool MixAnyLayout(const uint8_t* data, uint32_t size, uint32_t align, int bits, bool stereo, bool looping,
                  double& position, float* out, int frames, double step, float left, float right) {
    for (int k = 0; k < frames; ++k) {
        uint32_t idx = static_cast<uint32_t>(position);
        idx = (idx - idx % align) % size;
        float l = 0.0f;
        float r = 0.0f;
        if (bits == 8) {
            l = Sample8(data + idx);
            r = stereo ? Sample8(data + (idx + 1) % size) : l;
        } else if (bits == 16) {
            const uint8_t lo[2] = {data[idx], data[(idx + 1) % size]};
            l = Sample16(lo);
            if (stereo) {
                const uint8_t hi[2] = {data[(idx + 2) % size], data[(idx + 3) % size]};
                r = Sample16(hi);
            } else {
                r = l;
            }
        }
        out[2 * k] += l * left;
        out[2 * k + 1] += r * right;
        if (!Advance(position, step, size, looping)) {
            return false;
        }
    }
    return true;
}

} // namespace

void CImpIDirectSoundBuffer::MixInto(float* out, int frames, int outputRate) {
    if (!data || !playing.load(std::memory_order_relaxed) || frames <= 0 || outputRate <= 0) {
        return;
    }
    // Pairs with Unlock: samples the game wrote before unlocking are visible from here on.
    published.load(std::memory_order_acquire);

    const float gain = Amplitude(volume);
    float left = gain;
    float right = gain;
    if (pan < 0) {
        right = gain * Amplitude(pan);
    } else if (pan > 0) {
        left = gain * Amplitude(-pan);
    }
    // A block align of 0 would never advance; such a buffer steps one byte per sample instead.
    const uint32_t align = format.nBlockAlign > 0 ? format.nBlockAlign : 1;
    const double step = align * (static_cast<double>(format.nSamplesPerSec) / outputRate);
    const bool loop = looping.load(std::memory_order_relaxed);
    const bool stereo = format.nChannels >= 2;
    const int bits = format.wBitsPerSample;
    const double end = size;

    double at = position.load(std::memory_order_relaxed);
    if (at >= end) {
        // A position set past the end: a looping buffer goes on from the wrapped place.
        at = loop ? std::fmod(at, end) : end;
    }
    bool more = at < end;
    if (more) {
        const uint32_t natural = (bits / 8) * (stereo ? 2 : 1);
        const bool aligned =
            (bits == 8 || bits == 16) && (align & (align - 1)) == 0 && align >= natural && size % align == 0;
        const uint8_t* bytes = data.get();
        if (!aligned) {
            more = MixAnyLayout(bytes, size, align, bits, stereo, loop, at, out, frames, step, left, right);
        } else {
            const uint32_t mask = ~(align - 1);
            if (bits == 8) {
                more = stereo
                           ? MixAligned<8, true>(bytes, end, mask, loop, at, out, frames, step, left, right)
                           : MixAligned<8, false>(bytes, end, mask, loop, at, out, frames, step, left, right);
            } else {
                more =
                    stereo
                        ? MixAligned<16, true>(bytes, end, mask, loop, at, out, frames, step, left, right)
                        : MixAligned<16, false>(bytes, end, mask, loop, at, out, frames, step, left, right);
            }
        }
    }
    if (!more) {
        // A one-shot buffer that reached its end stops and rewinds, so the next Play starts afresh.
        playing.store(false, std::memory_order_relaxed);
        at = 0.0;
    }
    position.store(at, std::memory_order_release);
}

void MixAllBuffers(float* out, int frames) {
    const int rate = plat_audio_rate();
    for (CImpIDirectSoundBuffer* buffer : g_activeBuffers) {
        buffer->MixInto(out, frames, rate);
    }
}
