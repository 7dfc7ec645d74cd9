/*
 * Checks sound effects sample by sample: each playing test feeds known 8-bit samples into a
 * buffer, starts it and compares the float frames that MixFrames hands back, so nothing depends on
 * real time or hardware. SetUp creates the effect object that tests reach through PtrSfxObject,
 * and TearDown shuts down whichever one is current at the end. Tests of a missing or late device
 * therefore shut the first one down and initialise again with their own hooks. The list tests also
 * share g_loaded and the slots of ListOfSfxBuffers.
 */
#include "audio/sound_effects.h"
#include "audio_fixture.h"
#include "files/unpacked_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

class SoundEffectsTest : public testing::Test {
protected:
    // The three hooks open the device, wait between attempts and show the error box. The last two
    // do nothing here, so a failed start could neither delay a test nor block it on a dialog.
    void SetUp() override { InitializeSfxObject({CreateDetachedDevice, NoWait, NoBox}); }
    void TearDown() override { ShutDownSfxObject(); }

    static void NoWait(DWORD) {}
    static int NoBox(HWND, const char*, const char*, UINT) { return 0; }

    // 8-bit samples rising from silence, so every frame tells which sample it played.
    static std::vector<uint8_t> Ramp(int length) {
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i) {
            // Unsigned 8-bit audio has its silence at 128, so sample i mixes to (i % 120) / 128 at
            // full volume: i = 125 gives byte 133 and 5 / 128. The modulus keeps the highest byte
            // at 247, so longer ramps start over instead of wrapping past 255.
            bytes[i] = static_cast<uint8_t>(128 + i % 120);
        }
        return bytes;
    }

    DetachedMixer detached;
    ScratchDirectory scratch;
};

TEST_F(SoundEffectsTest, PlayingAnEffectThatIsStillPlayingRestartsIt) {
    IDirectSoundBuffer* sound = PtrSfxObject->CreateDirectSoundBuffer(Ramp(200).data(), 200, 44100);
    ASSERT_NE(sound, nullptr);
    PtrSfxObject->RunPlay(sound, 255, 128);
    MixFrames(50);
    // Called with 50 of the 200 samples played. If the call were ignored, frame k would read (50 +
    // k) / 128, and a second instance mixed on top would give (50 + 2 * k) / 128; a restart gives
    // k / 128.
    PtrSfxObject->RunPlay(sound, 255, 128);
    const std::vector<float> out = MixFrames(10);
    for (int k = 0; k < 10; ++k) {
        // one instance from its start, not the first one going on at sample 50 on top of it
        EXPECT_FLOAT_EQ(out[2 * k], k / 128.0f) << "frame " << k;
    }
    PtrSfxObject->CallRuntimeFunction(sound);
}

TEST_F(SoundEffectsTest, AFinishedEffectPlaysAgainFromItsStart) {
    IDirectSoundBuffer* sound = PtrSfxObject->CreateDirectSoundBuffer(Ramp(20).data(), 20, 44100);
    PtrSfxObject->RunPlay(sound, 255, 128);
    MixFrames(30);
    // Preset to a nonzero value so that the check fails if GetStatus writes nothing.
    DWORD status = 1;
    sound->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    PtrSfxObject->RunPlay(sound, 255, 128);
    // Frames are interleaved left and right, so index 6 is the left side of frame 3, where a fresh
    // start has sample 3.
    EXPECT_FLOAT_EQ(MixFrames(4)[6], 3 / 128.0f);
    PtrSfxObject->CallRuntimeFunction(sound);
}

// Pairs a pan as the game gives it, where 128 is the centre, with the DirectSound pan in
// hundredths of a decibel, negative towards the left.
struct PanCase {
    int pan;
    LONG directSoundPan;
};

class SoundEffectPanTest : public SoundEffectsTest, public testing::WithParamInterface<PanCase> {};

TEST_P(SoundEffectPanTest, GamePanBecomesTheBalanceOfTheTwoSides) {
    const PanCase& c = GetParam();
    EXPECT_EQ(SfxPanToDirectSound(c.pan), c.directSoundPan);
    const std::vector<uint8_t> loud(8, 255);
    IDirectSoundBuffer* sound = PtrSfxObject->CreateDirectSoundBuffer(loud.data(), 8, 44100);
    PtrSfxObject->RunPlay(sound, 255, c.pan);
    const std::vector<float> out = MixFrames(1);
    const float full = 127.0f / 128.0f;
    // Hundredths of a decibel become an amplitude factor of 10^(-p / 2000). For pan 64 the value
    // is -5000, or 50 dB, so the right side keeps about 0.00316 of full level.
    const float quieter = full * static_cast<float>(std::pow(10.0, -std::abs(c.directSoundPan) / 2000.0));
    EXPECT_NEAR(out[0], c.directSoundPan > 0 ? quieter : full, 1e-6f);
    EXPECT_NEAR(out[1], c.directSoundPan < 0 ? quieter : full, 1e-6f);
    PtrSfxObject->CallRuntimeFunction(sound);
}

// The pairs follow (pan - 128) * 10000 / 128 with the fraction dropped: 127 gives -78.125, so -78,
// and 191 gives 4921.875, so 4921. The left end reaches -10000, while 255 stops at 9921.
INSTANTIATE_TEST_SUITE_P(Table, SoundEffectPanTest,
                         testing::Values(PanCase{0, -10000}, PanCase{64, -5000}, PanCase{127, -78},
                                         PanCase{128, 0}, PanCase{191, 4921}, PanCase{255, 9921}));

struct FileCase {
    const char* what;
    int length;
    int rate;
    bool loads;
    const char* diagnostic; // empty: nothing on standard error
};

class SoundFileTest : public SoundEffectsTest, public testing::WithParamInterface<FileCase> {};

TEST_P(SoundFileTest, AnyLengthLoadsOrIsRefusedCleanly) {
    const FileCase& c = GetParam();
    // A negative length means that no file is written, so the loader meets a missing name; 0 still
    // creates an empty file.
    if (c.length >= 0) {
        ScratchDirectory::Write("effect.snd", Ramp(c.length));
    }
    testing::internal::CaptureStderr();
    IDirectSoundBuffer* sound = RunMenuSound("effect.snd", c.rate);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound != nullptr, c.loads) << c.what;
    if (*c.diagnostic == '\0') {
        EXPECT_EQ(errors, "") << c.what;
    } else {
        EXPECT_THAT(errors, HasSubstr(std::string("sfx: effect.snd: ") + c.diagnostic)) << c.what;
    }
    if (sound != nullptr) {
        // The whole file is in the buffer: it plays exactly `length` frames.
        PtrSfxObject->RunPlay(sound, 255, 128);
        // Two extra frames show where the sound stops. For length 4097 the last sample is 4096 %
        // 120 = 16, so frame 4096 reads 16 / 128 and frame 4097 must be silent.
        const std::vector<float> out = MixFrames(c.length + 2);
        EXPECT_FLOAT_EQ(out[2 * (c.length - 1)], ((c.length - 1) % 120) / 128.0f);
        EXPECT_FLOAT_EQ(out[2 * c.length], 0.0f);
        PtrSfxObject->CallRuntimeFunction(sound);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundFileTest,
    testing::Values(FileCase{"missing", -1, 11025, false, ""}, FileCase{"empty", 0, 11025, false, "empty"},
                    FileCase{"one sample", 1, 44100, true, ""}, FileCase{"odd length", 4097, 44100, true, ""},
                    FileCase{"rate 0", 100, 0, false, "sample rate 0"},
                    FileCase{"rate too high", 100, 400000, false, "sample rate 400000"}));

TEST_F(SoundEffectsTest, WithoutADeviceEveryEffectIsSilentAndNothingCrashes) {
    ShutDownSfxObject();
    // Static so that the lambdas can use them without a capture. They keep their values after the
    // test, hence the resets below for a repeated run.
    static int attempts;
    static std::vector<DWORD> waits;
    static std::vector<std::string> boxes;
    attempts = 0;
    waits.clear();
    boxes.clear();
    SoundDeviceAccess none = {[](const GUID*, IDirectSound**, IUnknown*) -> HRESULT {
                                  ++attempts;
                                  return E_FAIL;
                              },
                              [](DWORD ms) { waits.push_back(ms); },
                              [](HWND, const char* text, const char* caption, UINT) {
                                  boxes.push_back(std::string(text) + "/" + caption);
                                  return 1;
                              }};
    InitializeSfxObject(none);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(waits, std::vector<DWORD>{3000});
    EXPECT_EQ(boxes, std::vector<std::string>{"Direct Sound Error/Error"});
    EXPECT_FALSE(PtrSfxObject->DeviceAvailable());
    EXPECT_EQ(DirectSoundObject, nullptr);

    ScratchDirectory::Write("effect.snd", Ramp(100));
    EXPECT_EQ(RunMenuSound("effect.snd", 11025), nullptr);
    EXPECT_EQ(PtrSfxObject->CreateDirectSoundBuffer(Ramp(10).data(), 10, 11025), nullptr);
    PtrSfxObject->RunPlay(nullptr, 255, 128);
    PtrSfxObject->CallRuntimeFunction(nullptr);
    EXPECT_TRUE(g_activeBuffers.empty());
}

TEST_F(SoundEffectsTest, ASecondAttemptAfterTheWaitCanFindTheDevice) {
    ShutDownSfxObject();
    static int attempts;
    attempts = 0;
    SoundDeviceAccess late = {[](const GUID* id, IDirectSound** out, IUnknown* outer) -> HRESULT {
                                  return ++attempts == 1 ? E_FAIL : CreateDetachedDevice(id, out, outer);
                              },
                              NoWait,
                              [](HWND, const char*, const char*, UINT) -> int {
                                  ADD_FAILURE() << "no box when the retry succeeds";
                                  return 0;
                              }};
    InitializeSfxObject(late);
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(PtrSfxObject->DeviceAvailable());
    EXPECT_NE(DirectSoundObject, nullptr);
}

// ---- the sound-effect list ----

std::vector<std::string> g_loaded; // "name@rate" per load call

// Takes the place of the file loader while a list is read: it notes the name and rate and returns
// a real buffer with one silent sample, so slots fill without sound files on disk.
IDirectSoundBuffer* RecordLoad(const char* name, int rate) {
    g_loaded.push_back(std::string(name) + "@" + std::to_string(rate));
    const std::vector<uint8_t> one(1, 128);
    return PtrSfxObject->CreateDirectSoundBuffer(one.data(), 1, static_cast<unsigned>(rate));
}

struct ListCase {
    const char* what;
    const char* text;
    std::vector<std::string> loads;
    std::vector<int> slots;
    const char* diagnostic;
};

class SoundListTest : public SoundEffectsTest, public testing::WithParamInterface<ListCase> {};

TEST_P(SoundListTest, ReadsRecordsUntilASlotBelowOne) {
    const ListCase& c = GetParam();
    ScratchDirectory::Write("list.txt", std::string(c.text));
    UnpackedFileBase* stream = UnpackedFileBase::LoadFileFromArchive("list.txt", kResourceBufferSize);
    ASSERT_NE(stream, nullptr);
    g_loaded.clear();
    testing::internal::CaptureStderr();
    ReadSoundEffectList(stream, "list.txt", RecordLoad);
    const std::string errors = testing::internal::GetCapturedStderr();
    UnpackedFileBase::CloseUnpackedFile(stream);
    EXPECT_EQ(g_loaded, c.loads) << c.what;
    std::vector<int> filled;
    // Slots are gathered in rising order, so the expected lists in the table must be ascending as
    // well. Slot 0 is included to show that it stays empty.
    for (int slot = 0; slot < kSfxSlots; ++slot) {
        if (ListOfSfxBuffers[slot] != nullptr) {
            filled.push_back(slot);
        }
    }
    EXPECT_EQ(filled, c.slots) << c.what;
    if (*c.diagnostic == '\0') {
        EXPECT_EQ(errors, "") << c.what;
    } else {
        EXPECT_THAT(errors, HasSubstr(c.diagnostic)) << c.what;
    }
    // Effects named twice do not linger: only the listed slots hold buffers.
    EXPECT_EQ(g_activeBuffers.size(), filled.size()) << c.what;
}

// A slot below 1 ends the list before its name is loaded, so c.snd and d.snd are absent from the
// first case. A slot of 100 or more drops just that record, and slot 7 after it still loads. A
// word in place of a slot ends the list without a message.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundListTest,
    testing::Values(
        ListCase{"third record 0",
                 "1 a.snd 11025\n2 b.snd 22050\n0 c.snd 11025\n3 d.snd 11025\n",
                 {"a.snd@11025", "b.snd@22050"},
                 {1, 2},
                 ""},
        ListCase{"end of file", "5 a.snd 11025\r\n99 z.snd 8000", {"a.snd@11025", "z.snd@8000"}, {5, 99}, ""},
        ListCase{"first record 0", "0\n1 a.snd 11025\n", {}, {}, ""}, ListCase{"empty file", "", {}, {}, ""},
        ListCase{"negative ends", "4 a.snd 100\n-1 b.snd 100\n", {"a.snd@100"}, {4}, ""},
        ListCase{"100 and more are skipped",
                 "100 x.snd 11025\n7 a.snd 11025\n250 y.snd 1\n0\n",
                 {"a.snd@11025"},
                 {7},
                 "sfx: list.txt: slot 100 of \"x.snd\" is above 99, record skipped"},
        ListCase{"slot named twice keeps the later",
                 "3 a.snd 11025\n3 b.snd 22050\n",
                 {"a.snd@11025", "b.snd@22050"},
                 {3},
                 ""},
        ListCase{"a word where a number belongs", "2 a.snd 11025\nabc d.snd 1\n", {"a.snd@11025"}, {2}, ""},
        ListCase{"a long name",
                 "6 a-very-long-sound-file-name-beyond-forty-characters.snd 11025\n",
                 {"a-very-long-sound-file-name-beyond-forty-characters.snd@11025"},
                 {6},
                 ""}));

TEST_F(SoundEffectsTest, TheListFileIsFoundByNameAndLoadsRealSounds) {
    ScratchDirectory::Write("sfx.txt", std::string("26 click.snd 22050\n27 chime.snd 11025\n0\n"));
    ScratchDirectory::Write("click.snd", Ramp(300));
    ScratchDirectory::Write("chime.snd", Ramp(50));
    LoadSoundEffectList();
    ASSERT_NE(ListOfSfxBuffers[26], nullptr);
    ASSERT_NE(ListOfSfxBuffers[27], nullptr);
    // The cast down to the implementation class gives access to Size and Format.
    const auto* chime = static_cast<CImpIDirectSoundBuffer*>(ListOfSfxBuffers[27]);
    EXPECT_EQ(chime->Size(), 50u);
    EXPECT_EQ(chime->Format().nSamplesPerSec, 11025u);
    EXPECT_EQ(chime->Format().wBitsPerSample, 8);
    EXPECT_EQ(chime->Format().nChannels, 1);
}

} // namespace
