// The DirectSound device and buffer objects and the active list they live in.
#include "winshim/direct_sound.h"

#include "platform/platform.h"
#include "winshim/window_shim.h"

#include <algorithm>
#include <cstring>
#include <new>

// The list is never destroyed: SDL's audio thread may still run a mix while static destructors run at
// exit, and it must find a valid (if empty) list then.
std::vector<CImpIDirectSoundBuffer*>& g_activeBuffers = *new std::vector<CImpIDirectSoundBuffer*>();

namespace {

constexpr DWORD kWriteCursorLead = 2048;

// Works out to 2 x 16 / 8 = 4 bytes per frame and 44100 x 4 = 176400 bytes per second.
constexpr WAVEFORMATEX kDefaultFormat = PcmFormat(2, 16, 44100);

// Holds the platform's audio lock for one scope.
class AudioLock {
public:
    AudioLock() { plat_audio_lock(); }
    ~AudioLock() { plat_audio_unlock(); }
    // A copy would unlock a second time when it was destroyed, so copying is ruled out.
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

} // namespace

HRESULT CImpIDirectSound::QueryInterface(REFIID, void**) {
    return E_FAIL;
}

uint32_t CImpIDirectSound::AddRef() {
    return 1;
}

uint32_t CImpIDirectSound::Release() {
    delete this;
    return 0;
}

HRESULT CImpIDirectSound::SetCooperativeLevel(HWND, DWORD) {
    return S_OK;
}

HRESULT CImpIDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out,
                                            IUnknown*) {
    if (description == nullptr || out == nullptr) {
        return E_POINTER;
    }
    // Refers to the caller's record or the default without copying; the buffer's constructor makes
    // its own copy, so the record need only last for this call.
    const WAVEFORMATEX& format =
        description->lpwfxFormat != nullptr ? *description->lpwfxFormat : kDefaultFormat;
    auto* buffer = new CImpIDirectSoundBuffer(description->dwBufferBytes, format);
    {
        // Taken only once the buffer is fully built: the mixer never meets a half-made one, and
        // clearing the samples does not hold up the audio thread.
        AudioLock lock;
        g_activeBuffers.push_back(buffer);
    }
    *out = buffer;
    return S_OK;
}

CImpIDirectSoundBuffer::CImpIDirectSoundBuffer(DWORD bytes, const WAVEFORMATEX& format)
    : size(bytes), format(format) {
    if (bytes > 0) {
        data.reset(new (std::nothrow) uint8_t[bytes]);
    }
    if (data) {
        // Silence depends on the format: 8-bit PCM is unsigned with its midpoint at 0x80, while
        // 16-bit PCM is signed around 0.
        std::memset(data.get(), format.wBitsPerSample == 8 ? 0x80 : 0, bytes);
    }
}

CImpIDirectSoundBuffer::~CImpIDirectSoundBuffer() {
    {
        // A mix holds this same lock from start to end, so taking it here waits for any mix in
        // progress to finish with the buffer.
        AudioLock lock;
        auto found = std::find(g_activeBuffers.begin(), g_activeBuffers.end(), this);
        if (found != g_activeBuffers.end()) {
            g_activeBuffers.erase(found);
        }
        playing.store(false, std::memory_order_relaxed);
    }
    // The memory goes with the object, after the mixer can no longer reach it.
}

HRESULT CImpIDirectSoundBuffer::QueryInterface(REFIID, void**) {
    return E_FAIL;
}

uint32_t CImpIDirectSoundBuffer::AddRef() {
    return 1;
}

uint32_t CImpIDirectSoundBuffer::Release() {
    // Stop has released the audio lock by the time it returns, so the destructor takes it afresh
    // and not nested.
    Stop();
    delete this;
    return 0;
}

HRESULT CImpIDirectSoundBuffer::GetStatus(DWORD* status) {
    if (status == nullptr) {
        return E_POINTER;
    }
    DWORD value = playing.load(std::memory_order_acquire) ? DSBSTATUS_PLAYING : 0;
    // Stop does not clear the looping flag, so a looped buffer that was stopped reports 2 alone.
    if (looping.load(std::memory_order_relaxed)) {
        value |= DSBSTATUS_LOOPING;
    }
    *status = value;
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::SetCurrentPosition(DWORD offset) {
    AudioLock lock;
    // The offset is stored as given, even past the end; GetCurrentPosition reduces it modulo the
    // size when reporting.
    position.store(offset, std::memory_order_relaxed);
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    // Acquire pairs with the mixer's release store: the samples it read before moving the position are
    // done with by the time the caller overwrites them.
    const double now = position.load(std::memory_order_acquire);
    // The fraction is dropped before wrapping. With a size of 4096 and a position of 3000.5, the
    // play cursor is 3000 and the write cursor (3000 + 2048) % 4096 = 952.
    const uint64_t whole = now > 0.0 ? static_cast<uint64_t>(now) : 0;
    // A buffer of 0 bytes uses modulus 1, which avoids a division by zero and reports both cursors
    // as 0.
    const uint64_t modulus = size > 0 ? size : 1;
    if (playCursor != nullptr) {
        *playCursor = static_cast<DWORD>(whole % modulus);
    }
    if (writeCursor != nullptr) {
        *writeCursor = static_cast<DWORD>((whole + kWriteCursorLead) % modulus);
    }
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::SetPan(LONG value) {
    AudioLock lock;
    pan = value;
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    AudioLock lock;
    // Both flags change under one hold of the lock, so a mix cannot see the new playing state with
    // the old looping choice.
    looping.store((flags & DSBPLAY_LOOPING) != 0, std::memory_order_relaxed);
    playing.store(true, std::memory_order_relaxed);
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::Stop() {
    AudioLock lock;
    playing.store(false, std::memory_order_relaxed);
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::SetVolume(LONG value) {
    AudioLock lock;
    volume = value;
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2,
                                     DWORD* bytes2, DWORD flags) {
    // Also protects the modulo below: memory exists only when the size is above 0.
    if (!data) {
        return E_FAIL;
    }
    void* first = data.get();
    DWORD firstBytes = size;
    void* second = nullptr;
    DWORD secondBytes = 0;
    if ((flags & DSBLOCK_ENTIREBUFFER) == 0) {
        const DWORD start = offset % size;
        const DWORD wanted = std::min(bytes, size);
        first = data.get() + start;
        // Compared with the room left, not as start + wanted, which could overflow a DWORD. With
        // size 1000, offset 900 and 300 bytes, the first part is 100 bytes at 900 and the second
        // 200 bytes at 0.
        if (wanted > size - start) {
            firstBytes = size - start;
            second = data.get();
            secondBytes = wanted - firstBytes;
        } else {
            firstBytes = wanted;
        }
    }
    if (part1 != nullptr) {
        *part1 = first;
    }
    if (bytes1 != nullptr) {
        *bytes1 = firstBytes;
    }
    if (part2 != nullptr) {
        *part2 = second;
    }
    if (bytes2 != nullptr) {
        *bytes2 = secondBytes;
    }
    return S_OK;
}

HRESULT CImpIDirectSoundBuffer::Unlock(void*, DWORD, void*, DWORD) {
    // The arguments are ignored. The release order makes sample writes done before this call
    // visible to a thread that reads the new count with acquire order.
    published.fetch_add(1, std::memory_order_release);
    return S_OK;
}

HRESULT DirectSoundCreate(const GUID*, IDirectSound** out, IUnknown*) {
    // Runs before the pointer check, so the layer is initialised even when this call fails.
    WinShimInit();
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = new CImpIDirectSound();
    return S_OK;
}

void WinShimDSoundInit() {
    // Hands over only the function; buffers made later are reached through g_activeBuffers, so the
    // mixer needs no further registration.
    plat_audio_set_mixer(MixAllBuffers);
}
