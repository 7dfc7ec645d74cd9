/*
 * Drives the music player end to end: a test writes a track file to a scratch directory, starts it
 * by number, mixes output by hand and compares it with a straight decode of the same file. Mixing
 * and UpdateSoundBuffer alternate on the test's own thread, with the platform's audio thread
 * detached, so results are repeatable. The fixture creates the effects object before the music
 * object and shuts them down in reverse. Beyond normal playback, the tests cover release at the
 * end of a track, volume, length, and missing or malformed files, which must leave the player
 * idle.
 */
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "audio/track_file.h"
#include "audio_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

// Builds the 16-byte track header, each field low byte first. The cast to unsigned lets negative
// fields through as their bit pattern, so -8 becomes F8 FF FF FF.
std::vector<uint8_t> Header(int32_t bits, int32_t rate, int32_t channels, int32_t samples) {
    std::vector<uint8_t> bytes;
    for (int32_t v : {bits, rate, channels, samples}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        }
    }
    return bytes;
}

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        // The device comes without an audio thread, and the other two functions have the shapes of
        // Sleep and MessageBoxA but do nothing, so a test neither waits nor opens a box.
        InitializeSfxObject(
            {CreateDetachedDevice, [](DWORD) {}, [](HWND, const char*, const char*, UINT) { return 0; }});
        InitializeMusicObject();
    }
    void TearDown() override {
        ShutDownMusicObject();
        ShutDownSfxObject();
    }

    // Writes trackNN.pcm and returns what a straight decode of it gives.
    static std::vector<int16_t> WriteTrack(int number, int channels, int rate, int frames) {
        const std::vector<uint8_t> file = EncodeTrackFile(TestMusic(channels, rate, frames), channels, rate);
        char name[32];
        // The number is padded to two digits because the player looks up track 5 as track05.pcm.
        std::snprintf(name, sizeof(name), "track%02d.pcm", number);
        ScratchDirectory::Write(name, file);
        // Expected samples come from decoding the file, not from TestMusic, since encoding changes
        // them slightly.
        TrackHeader header;
        std::vector<int16_t> decoded;
        std::string reason;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(DecodeTrackFile(file, &header, &decoded, &reason)) << reason;
        return decoded;
    }

    // Plays the music through the mixer the way the game does: the audio thread mixes blocks of frames
    // and the game tops the buffer up once per frame. Returns the interleaved output converted back to
    // 16-bit values, `frames` of them.
    static std::vector<int> Play(int frames, int block = 1024) {
        std::vector<int> heard;
        heard.reserve(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames; done += block) {
            // The last block may be shorter, so exactly the requested number of frames is mixed.
            const int now = std::min(block, frames - done);
            const std::vector<float> out = MixFrames(now);
            for (float v : out) {
                // The mixer's floats are samples divided by 32768; scaling back and rounding
                // recovers the exact integer when the gain is 1 and no resampling occurs.
                heard.push_back(static_cast<int>(std::lround(v * 32768.0f)));
            }
            PtrMusicObject->UpdateSoundBuffer();
        }
        return heard;
    }

    // Copies the whole sound buffer, so the result stays fixed whatever is written later. A track
    // must be loaded, as Buffer() is null when the player is idle.
    static std::vector<uint8_t> BufferBytes() {
        void* p1 = nullptr;
        DWORD n1 = 0;
        // DSBLOCK_ENTIREBUFFER overrides the size of 0, and starting at offset 0 leaves no wrapped
        // second region to ask for.
        PtrMusicObject->Buffer()->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        return std::vector<uint8_t>(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
    }

    // Members are destroyed in reverse order after TearDown: the scratch directory goes first, and
    // the mixer is attached again only once the music and effects objects are shut down.
    DetachedMixer detached;
    ScratchDirectory scratch;
};

TEST_F(MusicTest, AShortTrackIsDecodedWholeAtStartWithSilenceAfterIt) {
    const std::vector<int16_t> decoded = WriteTrack(1, 1, 22050, 30000);
    PtrMusicObject->LoadAndPlayNewTrack(1);
    ASSERT_TRUE(PtrMusicObject->IsPlaying());
    const std::vector<uint8_t> bytes = BufferBytes();
    ASSERT_EQ(bytes.size(), kMusicBufferBytes);
    for (size_t i = 0; i < decoded.size(); ++i) {
        // The shift binds tighter than the OR, and the cast restores the sign: F0 FF gives 65520,
        // which becomes -16.
        ASSERT_EQ(static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8), decoded[i]) << "sample " << i;
    }
    // The rest must be zero, or play running past the track's end would sound stray data before an
    // update stops it.
    for (size_t i = 2 * decoded.size(); i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST_F(MusicTest, TheBufferIsReleasedOncePlayHasPassedTheTracksEnd) {
    const std::vector<int16_t> decoded = WriteTrack(2, 1, 22050, 30000);
    PtrMusicObject->LoadAndPlayNewTrack(2);
    // 22,050 Hz mono steps one byte per output frame: 60,000 bytes take 60,000 frames.
    Play(58 * 1024);
    EXPECT_NE(PtrMusicObject->Buffer(), nullptr);
    Play(2 * 1024);
    EXPECT_EQ(PtrMusicObject->Buffer(), nullptr);
    EXPECT_FALSE(PtrMusicObject->IsPlaying());
    EXPECT_TRUE(g_activeBuffers.empty());
    PtrMusicObject->UpdateSoundBuffer(); // idle: nothing happens
    EXPECT_EQ(MixFrames(16), std::vector<float>(32, 0.0f));
}

struct LongCase {
    int channels;
    int rate;
    int frames;
};

// WithParamInterface adds only the parameter, since MusicTest already derives from testing::Test
// and TestWithParam would bring in a second copy.
class LongTrackTest : public MusicTest, public testing::WithParamInterface<LongCase> {};

TEST_P(LongTrackTest, WhatIsHeardAcrossManyWrapsEqualsAStraightDecode) {
    const LongCase& c = GetParam();
    const std::vector<int16_t> decoded = WriteTrack(3, c.channels, c.rate, c.frames);
    // Guards the test's premise: the track must fill the buffer more than twice over, so refills
    // overwrite regions already played. The mono case has 1400000 bytes and the stereo case
    // 1200000.
    ASSERT_GT(decoded.size() * 2, 2 * kMusicBufferBytes);
    PtrMusicObject->LoadAndPlayNewTrack(3);
    const int outputFrames = c.frames + 4096; // the track, then a little of what follows
    // 735 frames is a sixtieth of a second at 44100 Hz. Both cases use that rate, so one track
    // frame gives one output frame and values can be compared exactly.
    const std::vector<int> heard = Play(outputFrames, 735);
    for (int k = 0; k < c.frames; ++k) {
        const int left = decoded[static_cast<size_t>(k) * c.channels];
        // In mono this is the same sample as the left one, as channels - 1 is 0; in stereo it is
        // the next one.
        const int right = decoded[static_cast<size_t>(k) * c.channels + c.channels - 1];
        ASSERT_EQ(heard[2 * k], left) << "frame " << k;
        ASSERT_EQ(heard[2 * k + 1], right) << "frame " << k;
    }
    // Silence here shows that old buffer contents are not replayed after the last refill.
    for (size_t i = 2 * static_cast<size_t>(c.frames); i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], 0) << "after the end, value " << i;
    }
    EXPECT_EQ(PtrMusicObject->Buffer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LongTrackTest,
                         testing::Values(LongCase{1, 44100, 700000}, LongCase{2, 44100, 300000}));

// The result is in whole seconds: 220500 mono samples are 441000 bytes, and at 44100 bytes per
// second that is 10.
TEST_F(MusicTest, ATrackLengthIsItsDecodedBytesOverTheByteRate) {
    std::vector<uint8_t> file = Header(16, 22050, 1, 220500);
    // Two codes per byte, so 220500 samples need 110250 bytes; the code values do not affect the
    // length.
    file.resize(kTrackHeaderBytes + 110250, 0x11);
    ScratchDirectory::Write("track05.pcm", file);
    EXPECT_EQ(PtrMusicObject->CalculateTotalSamples(5), 0); // before any track
    PtrMusicObject->LoadAndPlayNewTrack(5);
    EXPECT_EQ(PtrMusicObject->CalculateTotalSamples(5), 10);
    WriteTrack(6, 2, 44100, 44100 * 3 + 100);
    PtrMusicObject->LoadAndPlayNewTrack(6);
    // The argument does not choose the track: 0 still reports the one loaded, whose 132400 frames
    // last just over 3 seconds and round down.
    EXPECT_EQ(PtrMusicObject->CalculateTotalSamples(0), 3);
}

TEST_F(MusicTest, AMissingTrackStopsTheCurrentOneAndLeavesSilence) {
    WriteTrack(7, 1, 44100, 10000);
    PtrMusicObject->LoadAndPlayNewTrack(7);
    ASSERT_TRUE(PtrMusicObject->IsPlaying());
    testing::internal::CaptureStderr();
    // No file exists for 42. Unlike a malformed track, a missing one must print nothing, yet it
    // still stops the track that was playing.
    PtrMusicObject->LoadAndPlayNewTrack(42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(PtrMusicObject->IsPlaying());
    EXPECT_TRUE(g_activeBuffers.empty());
    EXPECT_EQ(MixFrames(8), std::vector<float>(16, 0.0f));
}

// reason is the text that must directly follow the file name in the error line.
struct BadHeaderCase {
    const char* what;
    std::vector<uint8_t> file;
    const char* reason;
};

class BadTrackTest : public MusicTest, public testing::WithParamInterface<BadHeaderCase> {};

TEST_P(BadTrackTest, LeavesTheMusicIdleWithOneLine) {
    const BadHeaderCase& c = GetParam();
    ScratchDirectory::Write("track09.pcm", c.file);
    testing::internal::CaptureStderr();
    PtrMusicObject->LoadAndPlayNewTrack(9);
    // The update runs inside the capture, so the count of one line also proves that a refused
    // track is not reported again.
    PtrMusicObject->UpdateSoundBuffer();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr(std::string("music: track09.pcm: ") + c.reason)) << c.what;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what;
    EXPECT_FALSE(PtrMusicObject->IsPlaying()) << c.what;
    EXPECT_TRUE(g_activeBuffers.empty()) << c.what;
    EXPECT_EQ(PtrMusicObject->CalculateTotalSamples(9), 0) << c.what;
}

// Appends filler codes, so that a row can give a bad header enough data and fail for its header
// alone.
std::vector<uint8_t> WithData(std::vector<uint8_t> header, size_t bytes) {
    header.resize(header.size() + bytes, 0x37);
    return header;
}

// In the row with a count past the file, 2000 codes need 1000 bytes and only 999 follow the
// header.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTrackTest,
    testing::Values(
        BadHeaderCase{"three channels", WithData(Header(16, 22050, 3, 10), 5), "3 channels"},
        BadHeaderCase{"no channels", WithData(Header(16, 22050, 0, 10), 5), "0 channels"},
        BadHeaderCase{"8 bits", WithData(Header(8, 22050, 1, 10), 5), "8 bits"},
        BadHeaderCase{"rate 0", WithData(Header(16, 0, 1, 10), 5), "sample rate 0"},
        BadHeaderCase{"rate too high", WithData(Header(16, 192001, 1, 10), 5), "sample rate 192001"},
        BadHeaderCase{"count past the file", WithData(Header(16, 22050, 2, 2000), 999), "2000 samples"},
        BadHeaderCase{"negative count", WithData(Header(16, 22050, 2, -8), 999), "negative"},
        BadHeaderCase{"short header", std::vector<uint8_t>(11, 0), "shorter than its 16-byte header"}));

// A count of zero is valid, so the track starts like any other and the first update ends it, even
// with nothing mixed in between.
TEST_F(MusicTest, AnEmptyTrackPlaysNothingAndEndsAtTheFirstUpdate) {
    ScratchDirectory::Write("track10.pcm", Header(16, 44100, 2, 0));
    PtrMusicObject->LoadAndPlayNewTrack(10);
    EXPECT_TRUE(PtrMusicObject->IsPlaying());
    PtrMusicObject->UpdateSoundBuffer();
    EXPECT_FALSE(PtrMusicObject->IsPlaying());
}

// volume is in hundredths of a decibel and runs linearly with level: (0.8 - 1) * 10000 = -2000.
struct VolumeCase {
    float level;
    LONG volume;
};

class MusicVolumeTest : public MusicTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(MusicVolumeTest, LevelMapsToAttenuationAppliedAtOnce) {
    const VolumeCase& c = GetParam();
    const std::vector<int16_t> decoded = WriteTrack(11, 1, 44100, 5000);
    PtrMusicObject->LoadAndPlayNewTrack(11);
    // Set after the track has started, so the change must reach the buffer already playing.
    SetMusicVolume(c.level);
    EXPECT_EQ(PtrMusicObject->Volume(), c.volume);
    const std::vector<float> out = MixFrames(2000);
    // Hundredths of a decibel to an amplitude factor: -2000 gives 10^-1 = 0.1.
    const float gain = static_cast<float>(std::pow(10.0, c.volume / 2000.0));
    for (int k = 1000; k < 1010; ++k) {
        EXPECT_NEAR(out[2 * k], decoded[k] / 32768.0f * gain, 1e-6f) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MusicVolumeTest,
                         testing::Values(VolumeCase{1.0f, 0}, VolumeCase{0.5f, -5000},
                                         VolumeCase{0.8f, -2000}, VolumeCase{0.0f, -10000},
                                         VolumeCase{0.25f, -7500}));

TEST_F(MusicTest, ThePreviousVolumeCarriesToTheNextTrack) {
    // Set before any track is loaded, so the level has to be kept and applied to the buffer made
    // later; 0.8 gives the factor 0.1 expected below.
    SetMusicVolume(0.8f);
    const std::vector<int16_t> decoded = WriteTrack(12, 1, 44100, 5000);
    PtrMusicObject->LoadAndPlayNewTrack(12);
    const std::vector<float> out = MixFrames(1000);
    EXPECT_NEAR(out[2 * 999], decoded[999] / 32768.0f * 0.1f, 1e-6f);
}

TEST(MusicWithoutDevice, StaysIdle) {
    ScratchDirectory scratch;
    // The track file exists and is valid, so staying idle can only come from the null device.
    ScratchDirectory::Write("track01.pcm", EncodeTrackFile(TestMusic(1, 22050, 100), 1, 22050));
    MusicObject music(nullptr);
    music.LoadAndPlayNewTrack(1);
    music.UpdateSoundBuffer();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Buffer(), nullptr);
}

// Every malformed or fuzz-found track kept beside the tests leaves the music idle with one line.
TEST(MusicInputs, MalformedAndFuzzFoundTracksLeaveTheMusicIdle) {
    // Taken before ScratchDirectory changes the working directory; afterwards the relative folder
    // would no longer be found.
    const std::filesystem::path inputs = std::filesystem::current_path() / "inputs";
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"malformed", "fuzz-found"}) {
        for (const auto& entry : std::filesystem::directory_iterator(inputs / folder)) {
            if (entry.path().filename().string()[0] != '.') {
                files.push_back(entry.path());
            }
        }
    }
    // Without this, empty folders would let the loop below pass having tested nothing.
    ASSERT_FALSE(files.empty());
    DetachedMixer detached;
    ScratchDirectory scratch;
    auto* device = new CImpIDirectSound();
    for (const std::filesystem::path& file : files) {
        std::filesystem::copy_file(file, "track01.pcm", std::filesystem::copy_options::overwrite_existing);
        // A fresh player for each file keeps one track's state from hiding another's failure. It
        // is destroyed at the end of each round, before the shared device is released.
        MusicObject music(device);
        testing::internal::CaptureStderr();
        music.LoadAndPlayNewTrack(1);
        music.UpdateSoundBuffer();
        const std::string errors = testing::internal::GetCapturedStderr();
        // EXPECT lets the loop go on to the remaining files and reach the device's release after a
        // failure.
        EXPECT_FALSE(music.IsPlaying()) << file;
        EXPECT_THAT(errors, testing::StartsWith("music: track01.pcm: ")) << file;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << file;
    }
    device->Release();
}

} // namespace
