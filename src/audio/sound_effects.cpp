// The sound-effect object, its device, and the loading of one sound file into a buffer.
#include "audio/sound_effects.h"

#include "files/printable_text.h"
#include "files/unpacked_file.h"
#include "winshim/window_shim.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

SfxObject* PtrSfxObject = nullptr;
IDirectSound* DirectSoundObject = nullptr;
// A non-null entry holds one reference to its buffer. It is given up when ReadSoundEffectList
// replaces the entry or when ShutDownSfxObject empties the table.
IDirectSoundBuffer* ListOfSfxBuffers[kSfxSlots] = {};

namespace {

constexpr DWORD kRetryDelayMs = 3000;
// A static buffer with frequency, pan and volume control and precise play-position reporting.
// A static buffer with frequency, pan and volume control and precise play-position reporting (0x100E2).
constexpr DWORD kSfxBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                  DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;

} // namespace

SoundDeviceAccess DefaultSoundDeviceAccess() {
    return {DirectSoundCreate, Sleep, MessageBoxA};
}

SfxObject::SfxObject(const SoundDeviceAccess& access) {
    IDirectSound* device = nullptr;
    HRESULT result = access.create(nullptr, &device, nullptr);
    if (result != S_OK) {
        // This wait runs inside the constructor, so a failed first attempt holds up the caller for
        // the full delay.
        access.wait(kRetryDelayMs);
        result = access.create(nullptr, &device, nullptr);
    }
    if (result != S_OK || device == nullptr) {
        access.report(0, "Direct Sound Error", "Error", 0);
        DirectSoundObject = nullptr;
        return;
    }
    DirectSoundObject = device;
    // Set on this path alone, after the global holds a usable device. The destructor and
    // CreateDirectSoundBuffer test both, so an object whose opening failed does not release or use
    // a device.
    available = true;
    DirectSoundObject->SetCooperativeLevel(WinShimFirstWindow(), DSSCL_NORMAL);
}

SfxObject::~SfxObject() {
    if (available && DirectSoundObject != nullptr) {
        DirectSoundObject->Release();
        DirectSoundObject = nullptr;
    }
}

LONG SfxPanToDirectSound(int pan) {
    // Multiplying before dividing keeps the precision: 0 gives -10000, 128 gives 0, and 255 gives
    // 127 * 10000 / 128 = 9921, so the right end stops just short of 10000.
    return (pan - 128) * 10000 / 128;
}

void SfxObject::RunPlay(IDirectSoundBuffer* buffer, int, int pan) {
    if (buffer == nullptr) {
        return;
    }
    DWORD status = 0;
    buffer->GetStatus(&status);
    // Play does not rewind a buffer that is already sounding, so the position has to be set back
    // to 0 first.
    if ((status & DSBSTATUS_PLAYING) != 0) {
        buffer->SetCurrentPosition(0);
    }
    buffer->SetPan(SfxPanToDirectSound(pan));
    buffer->Play(0, 0, 0);
}

IDirectSoundBuffer* SfxObject::CreateDirectSoundBuffer(const uint8_t* samples, int length, unsigned rate) {
    // A length of 0 passes this test and skips the copy below; a negative one would turn into a
    // huge byte count in the cast to DWORD.
    if (!available || DirectSoundObject == nullptr || length < 0) {
        return nullptr;
    }
    const WAVEFORMATEX format = PcmFormat(1, 8, rate);
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = kSfxBufferFlags;
    description.dwBufferBytes = static_cast<DWORD>(length);
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (DirectSoundObject->CreateSoundBuffer(&description, &buffer, nullptr) != S_OK || buffer == nullptr) {
        return nullptr;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // DirectSound may hand out the locked range in two pieces. The second piece continues the
    // samples where the first ended, at samples + bytes1, and is null when one piece covers the
    // whole range.
    if (length > 0 &&
        buffer->Lock(0, static_cast<DWORD>(length), &part1, &bytes1, &part2, &bytes2, 0) == S_OK) {
        std::memcpy(part1, samples, bytes1);
        if (part2 != nullptr) {
            std::memcpy(part2, samples + bytes1, bytes2);
        }
        buffer->Unlock(part1, bytes1, part2, bytes2);
    }
    return buffer;
}

void SfxObject::CallRuntimeFunction(IDirectSoundBuffer* buffer) {
    if (buffer != nullptr) {
        buffer->Release();
    }
}

void InitializeSfxObject(const SoundDeviceAccess& access) {
    // The old object must go before the new one is built: its destructor releases whatever
    // DirectSoundObject points to, which would otherwise be the device just opened.
    delete PtrSfxObject;
    PtrSfxObject = new SfxObject(access);
}

void ShutDownSfxObject() {
    // The buffers are released while their device still exists. Iterating by reference lets the
    // loop clear the table entries themselves, so a second call finds nothing to release.
    for (IDirectSoundBuffer*& buffer : ListOfSfxBuffers) {
        if (buffer != nullptr) {
            buffer->Release();
            buffer = nullptr;
        }
    }
    delete PtrSfxObject;
    PtrSfxObject = nullptr;
}

IDirectSoundBuffer* RunMenuSound(const char* name, int rate) {
    // Tested before the file is opened, so a run without a device reads no sound files and prints
    // no diagnostics for them.
    if (PtrSfxObject == nullptr || !PtrSfxObject->DeviceAvailable()) {
        return nullptr;
    }
    std::unique_ptr<UnpackedFileBase> stream(
        UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize));
    if (!stream) {
        return nullptr;
    }
    const int length = stream->ContentSize();
    if (length <= 0) {
        std::fprintf(stderr, "sfx: %s: empty sound file, not loaded\n", PrintableText(name).c_str());
        return nullptr;
    }
    // The size is checked before the block is allocated, and the rate before it is cast to
    // unsigned, where a negative value would become a very large one.
    if (length > kSfxMaxBytes) {
        std::fprintf(stderr, "sfx: %s: %d bytes, more than a sound effect may hold, not loaded\n",
                     PrintableText(name).c_str(), length);
        return nullptr;
    }
    if (rate < 1 || rate > kSfxMaxRate) {
        std::fprintf(stderr, "sfx: %s: sample rate %d Hz out of range, not loaded\n",
                     PrintableText(name).c_str(), rate);
        return nullptr;
    }
    // 0x80 is the middle level of unsigned 8-bit samples, that is, silence; zero would be the
    // lowest level.
    std::vector<uint8_t> block(static_cast<size_t>(length), 0x80);
    // A stream that yields less than its size leaves silence in the rest.
    stream->readFile(block.data(), length);
    // The block is freed on return, which is fine because CreateDirectSoundBuffer copies the
    // samples into the buffer's own memory.
    return PtrSfxObject->CreateDirectSoundBuffer(block.data(), length, static_cast<unsigned>(rate));
}
