// The DirectSound emulation driven by hand: the platform's audio thread is detached for these tests, so
// every mix happens in the test and its result can be checked sample by sample.
#include "platform/platform.h"
#include "winshim/direct_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A PCM format with, when blockAlign is given, a frame size other than the natural one.
WAVEFORMATEX Format(int channels, int bits, int rate, int blockAlign = 0) {
    WAVEFORMATEX format =
        PcmFormat(static_cast<WORD>(channels), static_cast<WORD>(bits), static_cast<DWORD>(rate));
    if (blockAlign != 0) {
        // Only the frame size is overridden, so the byte rate is recomputed to stay rate times
        // frame size: 44100 Hz with 4-byte frames gives 176400.
        format.nBlockAlign = static_cast<WORD>(blockAlign);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    }
    return format;
}

// Stores the low byte first, in two's complement, the order 16-bit PCM uses: 16384 (0x4000)
// becomes 00 40 and -32768 becomes 00 80. Both at and at + 1 must lie inside the vector, as
// neither index is checked.
void Put16(std::vector<uint8_t>& bytes, size_t at, int value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Owns one device and the buffers listed in made, and releases each listed buffer exactly once in
// TearDown. A test that creates a buffer without Make must add it to made, and a test that
// releases one itself must call Forget first.
class DirectSoundTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests mix by hand; the real callback must not move positions behind their back.
        plat_audio_set_mixer(nullptr);
        device = new CImpIDirectSound();
    }
    void TearDown() override {
        // The buffers go before the device, and the real callback is attached again last, so it
        // comes back only when this test's buffers have been released.
        for (IDirectSoundBuffer* buffer : made) {
            buffer->Release();
        }
        device->Release();
        plat_audio_set_mixer(MixAllBuffers);
    }

    // Creates a buffer exactly as large as bytes, copies the bytes in through Lock and lists it
    // for TearDown. The buffer is returned stopped at position 0. An empty vector gives a buffer
    // without memory, for which the lock is skipped because it would fail.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<uint8_t>& bytes) {
        DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(bytes.size()), 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), S_OK);
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0;
        DWORD n2 = 0;
        // With DSBLOCK_ENTIREBUFFER the offset and count of 0 are ignored and the whole memory
        // comes back as one part, so copying to p1 alone is enough.
        if (!bytes.empty() && buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER) == S_OK) {
            std::memcpy(p1, bytes.data(), n1);
            buffer->Unlock(p1, n1, p2, n2);
        }
        made.push_back(buffer);
        return buffer;
    }

    // The buffer must be in the list: find would otherwise return end(), which erase must not be
    // given.
    void Forget(IDirectSoundBuffer* buffer) { made.erase(std::find(made.begin(), made.end(), buffer)); }

    // Returns interleaved stereo, with the left sample of frame k at 2k and the right one at 2k +
    // 1. Mixing moves the play positions of playing buffers, so a second call continues where the
    // first one stopped.
    static std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        MixAllBuffers(out.data(), frames);
        return out;
    }

    static DWORD Status(IDirectSoundBuffer* buffer) {
        // Preset to a value no test expects, so a GetStatus that wrote nothing can't pass for a
        // stopped buffer, whose status is 0.
        DWORD status = 0xFFFF;
        EXPECT_EQ(buffer->GetStatus(&status), S_OK);
        return status;
    }

    static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
        DWORD play = 0;
        // The cursor is a byte offset, not a frame number. The write cursor isn't wanted, and a
        // null pointer is accepted for it.
        buffer->GetCurrentPosition(&play, nullptr);
        return play;
    }

    CImpIDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> made;
};

// ---- gains and pans ----

struct GainCase {
    // Volume and pan are in hundredths of a decibel, so a value v scales by 10^(v/2000): -2000
    // gives 0.1. A positive pan weakens the left side and a negative one the right, while the
    // other side keeps its level.
    LONG volume;
    LONG pan;
    float left;
    float right;
};

class MixerGainTest : public DirectSoundTest, public testing::WithParamInterface<GainCase> {};

TEST_P(MixerGainTest, VolumeAndPanScaleEachSide) {
    const GainCase& c = GetParam();
    std::vector<uint8_t> bytes(8);
    // Four equal samples of 16384 / 32768 = 0.5, so each output value is half the gain under test
    // whichever sample is read.
    for (size_t i = 0; i < bytes.size(); i += 2) {
        Put16(bytes, i, 16384); // half scale
    }
    IDirectSoundBuffer* buffer = Make(Format(1, 16, 44100), bytes);
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<float> out = Mix(3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out[2 * k], 0.5f * c.left, 1e-6f) << "frame " << k;
        EXPECT_NEAR(out[2 * k + 1], 0.5f * c.right, 1e-6f) << "frame " << k;
    }
}

// Volume and pan factors multiply. For -4000 and 6000 the volume gives 0.01 on both sides and the
// pan another 0.001 on the left, hence 1e-5 and 0.01. The lowest volume, -10000, still leaves a
// gain of 1e-5 and not zero.
INSTANTIATE_TEST_SUITE_P(Table, MixerGainTest,
                         testing::Values(GainCase{0, 0, 1.0f, 1.0f}, GainCase{-2000, 0, 0.1f, 0.1f},
                                         GainCase{0, 2000, 0.1f, 1.0f}, GainCase{0, -2000, 1.0f, 0.1f},
                                         GainCase{-2000, -2000, 0.1f, 0.01f},
                                         GainCase{-4000, 6000, 1e-5f, 0.01f},
                                         GainCase{-10000, 0, 1e-5f, 1e-5f}));

// ---- sample layouts ----

struct LayoutCase {
    // Shown in failure messages only. The test's own name is built from the index, because these
    // texts hold spaces and hyphens, which gtest doesn't allow in test names.
    const char* name;
    int channels;
    int bits;
    int blockAlign; // 0: the natural frame size
    std::vector<uint8_t> frame;
    float left;
    float right;
};

class MixerLayoutTest : public DirectSoundTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(MixerLayoutTest, ReadsEachChannelOfAFrame) {
    const LayoutCase& c = GetParam();
    std::vector<uint8_t> bytes;
    // Four copies of the frame make the buffer, and six frames are mixed from it, so frames 4 and
    // 5 also check that the wrap lands on a frame boundary.
    for (int i = 0; i < 4; ++i) {
        bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
    }
    IDirectSoundBuffer* buffer = Make(Format(c.channels, c.bits, 44100, c.blockAlign), bytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<float> out = Mix(6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], c.left) << c.name << " frame " << k;
        EXPECT_FLOAT_EQ(out[2 * k + 1], c.right) << c.name << " frame " << k;
    }
}

// Eight-bit samples are unsigned around 128: 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
// Sixteen-bit samples are signed, low byte first: 00 C0 is -16384, or -0.5. In the padded layouts
// the extra bytes (0x11 0x11, and 7) are skipped and must not be heard. A width that is neither 8
// nor 16 bits adds silence.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerLayoutTest,
    testing::Values(
        LayoutCase{"8-bit mono", 1, 8, 0, {192}, 0.5f, 0.5f},
        LayoutCase{"8-bit stereo", 2, 8, 0, {0, 255}, -1.0f, 127.0f / 128.0f},
        LayoutCase{"16-bit mono", 1, 16, 0, {0x00, 0xC0}, -0.5f, -0.5f},
        LayoutCase{"16-bit stereo", 2, 16, 0, {0xFF, 0x7F, 0x00, 0x80}, 32767.0f / 32768.0f, -1.0f},
        LayoutCase{"16-bit mono in 4-byte frames", 1, 16, 4, {0x00, 0x20, 0x11, 0x11}, 0.25f, 0.25f},
        LayoutCase{"8-bit stereo in 3-byte frames", 2, 8, 3, {64, 160, 7}, -0.5f, 0.25f},
        LayoutCase{"24-bit is silent", 1, 24, 3, {1, 2, 3}, 0.0f, 0.0f}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return "Case" + std::to_string(info.index); });

// ---- rate stepping ----

struct RateCase {
    int bits;
    int rate;
    std::vector<int> sampleOfFrame; // which sample each output frame plays
};

class MixerRateTest : public DirectSoundTest, public testing::WithParamInterface<RateCase> {};

// Output runs at 44100 Hz, and frame k plays sample floor(k * rate / 44100) without interpolation.
// At 33075 Hz the step is 0.75, so frames 4 and 5 stand at 3.0 and 3.75 and both play sample 3,
// while frame 6 at 4.5 plays sample 4.
TEST_P(MixerRateTest, StepsThroughTheBufferAtTheRatioOfTheRates) {
    const RateCase& c = GetParam();
    // Enough samples that no case reaches the end of its one-shot buffer, and few enough that 128
    // + i stays within a byte (191 at most).
    const int samples = 64;
    const int width = c.bits / 8;
    std::vector<uint8_t> bytes(static_cast<size_t>(samples * width));
    for (int i = 0; i < samples; ++i) {
        if (c.bits == 8) {
            bytes[i] = static_cast<uint8_t>(128 + i);
        } else {
            // The factor 256 makes sample i worth i * 256 / 32768 = i / 128, the same value as in
            // the 8-bit buffer.
            Put16(bytes, static_cast<size_t>(2 * i), i * 256);
        }
    }
    IDirectSoundBuffer* buffer = Make(Format(1, c.bits, c.rate), bytes);
    buffer->Play(0, 0, 0);
    const int frames = static_cast<int>(c.sampleOfFrame.size());
    const std::vector<float> out = Mix(frames);
    for (int k = 0; k < frames; ++k) {
        const float expected =
            c.bits == 8 ? c.sampleOfFrame[k] / 128.0f : c.sampleOfFrame[k] * 256 / 32768.0f;
        EXPECT_FLOAT_EQ(out[2 * k], expected) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MixerRateTest,
                         testing::Values(RateCase{8, 11025, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
                                         RateCase{16, 22050, {0, 0, 1, 1, 2, 2, 3, 3, 4}},
                                         RateCase{8, 88200, {0, 2, 4, 6, 8, 10}},
                                         RateCase{16, 33075, {0, 0, 1, 2, 3, 3, 4, 5, 6, 6}}));

TEST_F(DirectSoundTest, AnEightBitBufferAtAQuarterRateAdvancesAQuarterBytePerFrame) {
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 11025), std::vector<uint8_t>(100, 128));
    buffer->Play(0, 0, 0);
    Mix(40);
    // 40 frames * 11025 / 44100 = 10 bytes. The fraction has to be carried from frame to frame: a
    // position cut to whole bytes each time would never leave 0.
    EXPECT_EQ(PlayCursor(buffer), 10u);
}

// ---- looping and one-shot ends ----

TEST_F(DirectSoundTest, ALoopingBufferWrapsAndReadsOnFromItsStartWithinOneCall) {
    std::vector<uint8_t> bytes(10);
    for (int i = 0; i < 10; ++i) {
        bytes[i] = static_cast<uint8_t>(128 + 10 * i);
    }
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), bytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // 25 frames over 10 bytes pass the end twice, after frames 9 and 19, and leave the cursor at
    // 25 - 20 = 5.
    const std::vector<float> out = Mix(25);
    for (int k = 0; k < 25; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], (10 * (k % 10)) / 128.0f) << "frame " << k;
    }
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(PlayCursor(buffer), 5u);
}

TEST_F(DirectSoundTest, AOneShotEndingMidCallStopsAndRewinds) {
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), std::vector<uint8_t>(100, 255));
    buffer->Play(0, 0, 0);
    // The 100 bytes last for 100 frames and the other 156 stay silent. Reaching the end clears the
    // playing status and puts the cursor back to 0, unlike Stop, which keeps it.
    const std::vector<float> out = Mix(256);
    for (int k = 0; k < 256; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], k < 100 ? 127.0f / 128.0f : 0.0f) << "frame " << k;
    }
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(PlayCursor(buffer), 0u);

    // The next Play starts from the beginning and lasts the whole buffer again.
    buffer->Play(0, 0, 0);
    const std::vector<float> again = Mix(101);
    // Index 99 is the last sample of the buffer and index 100 the first silent frame after it.
    EXPECT_FLOAT_EQ(again[2 * 99], 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(again[2 * 100], 0.0f);
}

TEST_F(DirectSoundTest, StopKeepsThePositionAndPlayResumesThere) {
    std::vector<uint8_t> bytes(50);
    for (int i = 0; i < 50; ++i) {
        bytes[i] = static_cast<uint8_t>(128 + i);
    }
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), bytes);
    buffer->Play(0, 0, 0);
    Mix(20);
    buffer->Stop();
    // Five stereo frames make ten zeros. The cursor must still be 20 afterwards, as a stopped
    // buffer isn't advanced by mixing.
    EXPECT_EQ(Mix(5), std::vector<float>(10, 0.0f));
    EXPECT_EQ(PlayCursor(buffer), 20u);
    buffer->Play(0, 0, 0);
    EXPECT_FLOAT_EQ(Mix(1)[0], 20 / 128.0f);
}

TEST_F(DirectSoundTest, APositionSetPastTheEndWrapsALoopingBufferAndEndsAOneShot) {
    std::vector<uint8_t> bytes(10);
    for (int i = 0; i < 10; ++i) {
        bytes[i] = static_cast<uint8_t>(128 + i);
    }
    IDirectSoundBuffer* loop = Make(Format(1, 8, 44100), bytes);
    // A position beyond the 10 bytes is accepted. The looping buffer then plays from 1003 % 10 =
    // 3, whereas the one-shot below counts as already finished and stops without a sound.
    loop->SetCurrentPosition(1003);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_FLOAT_EQ(Mix(1)[0], 3 / 128.0f);
    // All playing buffers are summed, so a loop left running would add to the one-shot's expected
    // silence.
    loop->Stop();

    IDirectSoundBuffer* once = Make(Format(1, 8, 44100), bytes);
    once->SetCurrentPosition(1003);
    once->Play(0, 0, 0);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.0f);
    EXPECT_EQ(Status(once), 0u);
}

TEST_F(DirectSoundTest, OddLayoutsNeverReadPastTheMemoryAndWrapByByte) {
    // Five bytes of 16-bit stereo: a frame read at index 4 takes its other bytes from the start.
    std::vector<uint8_t> bytes = {0x00, 0x40, 0x00, 0x20, 0x00};
    // The forced frame size of 1 makes the position step a single byte, although each frame still
    // reads four. From index 4 the first frame reads bytes 4, 0, 1 and 2. The position then
    // becomes 5, the size of the buffer, so the one-shot ends after one frame.
    IDirectSoundBuffer* buffer = Make(Format(2, 16, 44100, 1), bytes);
    buffer->SetCurrentPosition(4);
    buffer->Play(0, 0, 0);
    const std::vector<float> out = Mix(2);
    EXPECT_FLOAT_EQ(out[0], static_cast<int16_t>(0x0000) / 32768.0f); // bytes 4, 0
    EXPECT_FLOAT_EQ(out[1], static_cast<int16_t>(0x0040) / 32768.0f); // bytes 1, 2
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(DirectSoundTest, TheMixerDoesNotClipTheSum) {
    std::vector<uint8_t> bytes(4);
    Put16(bytes, 0, 32767);
    Put16(bytes, 2, -32768);
    // Three full-scale buffers at once sum to just under 3 on the left and exactly -3 on the
    // right, far outside the range from -1 to 1.
    for (int i = 0; i < 3; ++i) {
        Make(Format(2, 16, 44100), bytes)->Play(0, 0, DSBPLAY_LOOPING);
    }
    const std::vector<float> out = Mix(2);
    EXPECT_FLOAT_EQ(out[0], 3 * 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[1], -3.0f);
}

TEST_F(DirectSoundTest, BuffersThatAreStoppedOrWithoutMemoryAddNothing) {
    Make(Format(1, 8, 44100), std::vector<uint8_t>(10, 255)); // never played
    // Play on a buffer of zero bytes must do no harm in the mixer, which has no size to wrap the
    // position by.
    IDirectSoundBuffer* empty = Make(Format(1, 8, 44100), {});
    empty->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Mix(8), std::vector<float>(16, 0.0f));
}

// ---- lock regions ----

struct LockCase {
    // The first three fields are the arguments of Lock, the rest the expected parts: where the
    // first begins and its length, whether there is a second, and its length.
    DWORD offset;
    DWORD bytes;
    DWORD flags;
    DWORD start1;
    DWORD bytes1;
    bool second;
    DWORD bytes2;
};

class LockRegionTest : public DirectSoundTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockRegionTest, HandsOutOneOrTwoPartsInsideTheMemory) {
    const LockCase& c = GetParam();
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), std::vector<uint8_t>(1000, 128));
    void* base = nullptr;
    DWORD whole = 0;
    // Locking everything gives the start of the memory, against which the parts of the second lock
    // are measured.
    ASSERT_EQ(buffer->Lock(0, 0, &base, &whole, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    ASSERT_EQ(whole, 1000u);

    void* p1 = nullptr;
    // The second part's outputs start as junk, so a lock that needs one part only has to write
    // null and 0 itself.
    void* p2 = reinterpret_cast<void*>(1);
    DWORD n1 = 0;
    DWORD n2 = 77;
    ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), S_OK);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(base), static_cast<ptrdiff_t>(c.start1));
    EXPECT_EQ(n1, c.bytes1);
    // A second part exists only when the region runs past the end, and it begins at the start of
    // the memory.
    EXPECT_EQ(p2, c.second ? base : nullptr);
    EXPECT_EQ(n2, c.bytes2);
    EXPECT_LE(c.start1 + n1, 1000u);
    EXPECT_LE(n1 + n2, 1000u);
}

// From 900, 200 bytes split into 100 up to the end and 100 from the start. An offset past the end
// is taken modulo the size, so 1950 becomes 950. DSBLOCK_ENTIREBUFFER overrides the offset as well
// as the count.
INSTANTIATE_TEST_SUITE_P(Table, LockRegionTest,
                         testing::Values(LockCase{900, 200, 0, 900, 100, true, 100},
                                         LockCase{0, 1000, 0, 0, 1000, false, 0},
                                         LockCase{100, 900, 0, 100, 900, false, 0},
                                         LockCase{1950, 40, 0, 950, 40, false, 0},
                                         LockCase{500, 10, DSBLOCK_ENTIREBUFFER, 0, 1000, false, 0},
                                         // more than the buffer holds is cut to its size
                                         LockCase{500, 5000, 0, 500, 500, true, 500}));

TEST_F(DirectSoundTest, LockFailsWithoutMemory) {
    IDirectSoundBuffer* empty = Make(Format(1, 8, 44100), {});
    void* p1 = nullptr;
    DWORD n1 = 0;
    EXPECT_EQ(empty->Lock(0, 10, &p1, &n1, nullptr, nullptr, 0), E_FAIL);
    // Both start at 1 to show that they are written. The write cursor is normally taken modulo the
    // size, so a buffer of size 0 needs this answer of its own.
    DWORD play = 1;
    DWORD write = 1;
    EXPECT_EQ(empty->GetCurrentPosition(&play, &write), S_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
}

// ---- creation, status, cursors, release ----

TEST_F(DirectSoundTest, ABufferWithoutAFormatIsSixteenBitStereoAndSilent) {
    // The null last field is the missing format; the 64 is the size in bytes. The buffer is
    // created directly, since Make passes a format and overwrites the initial memory checked
    // below.
    DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, 64, 0, nullptr};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), S_OK);
    made.push_back(buffer);
    const auto* impl = static_cast<CImpIDirectSoundBuffer*>(buffer);
    EXPECT_EQ(impl->Format().nChannels, 2);
    EXPECT_EQ(impl->Format().nSamplesPerSec, 44100u);
    EXPECT_EQ(impl->Format().wBitsPerSample, 16);
    EXPECT_EQ(impl->Format().nBlockAlign, 4);
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1),
              std::vector<uint8_t>(64, 0));
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(DirectSoundTest, AnEightBitBufferStartsAtItsSilenceValue) {
    // Unsigned 8-bit samples are silent at 0x80. Memory filled with zeros would play as -1.0
    // instead.
    const WAVEFORMATEX format = Format(1, 8, 22050);
    DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, 16, 0, &format};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), S_OK);
    made.push_back(buffer);
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1),
              std::vector<uint8_t>(16, 0x80));
}

TEST_F(DirectSoundTest, MissingPointersAreRefused) {
    IDirectSoundBuffer* buffer = nullptr;
    DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, 16, 0, nullptr};
    EXPECT_EQ(device->CreateSoundBuffer(nullptr, &buffer, nullptr), E_POINTER);
    EXPECT_EQ(device->CreateSoundBuffer(&description, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(buffer, nullptr);
    IDirectSoundBuffer* made1 = Make(Format(1, 8, 44100), std::vector<uint8_t>(4, 128));
    EXPECT_EQ(made1->GetStatus(nullptr), E_POINTER);
    // Either cursor may be left out, so even two null pointers succeed, while GetStatus insists on
    // its one pointer.
    EXPECT_EQ(made1->GetCurrentPosition(nullptr, nullptr), S_OK);
    EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), E_FAIL);
}

TEST_F(DirectSoundTest, TheWriteCursorRunsTwoKilobytesAheadModuloTheSize) {
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), std::vector<uint8_t>(1000, 128));
    buffer->SetCurrentPosition(999);
    DWORD play = 0;
    DWORD write = 0;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 999u);
    // (999 + 2048) % 1000 = 47: the lead is longer than the buffer, so the cursor goes round more
    // than once.
    EXPECT_EQ(write, (999u + 2048u) % 1000u);
}

TEST_F(DirectSoundTest, ReleasingRemovesOnlyThatBufferAndKeepsTheOrder) {
    IDirectSoundBuffer* a = Make(Format(1, 8, 44100), std::vector<uint8_t>(4, 128));
    IDirectSoundBuffer* b = Make(Format(1, 8, 44100), std::vector<uint8_t>(4, 128));
    IDirectSoundBuffer* c = Make(Format(1, 8, 44100), std::vector<uint8_t>(4, 128));
    // Taken off the list first, or TearDown would release it a second time.
    Forget(b);
    b->Release();
    // Buffers are listed from their creation on: none of these three was ever played.
    ASSERT_EQ(g_activeBuffers.size(), 2u);
    EXPECT_EQ(g_activeBuffers[0], static_cast<CImpIDirectSoundBuffer*>(a));
    EXPECT_EQ(g_activeBuffers[1], static_cast<CImpIDirectSoundBuffer*>(c));
}

TEST_F(DirectSoundTest, AfterTheOnlyPlayingBufferIsReleasedTheOutputIsSilent) {
    IDirectSoundBuffer* buffer = Make(Format(1, 8, 44100), std::vector<uint8_t>(40, 255));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_NE(Mix(4)[0], 0.0f);
    Forget(buffer);
    EXPECT_EQ(buffer->Release(), 0u);
    // Release returned 0 references, and the buffer must be off the list by then, or the next mix
    // would read a destroyed object.
    EXPECT_TRUE(g_activeBuffers.empty());
    EXPECT_EQ(Mix(4), std::vector<float>(8, 0.0f));
}

} // namespace
