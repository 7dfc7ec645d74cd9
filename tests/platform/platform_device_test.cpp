// The platform layer on SDL's offscreen video and dummy audio drivers.
#include "platform/frame_math.h"
#include "platform/plat_texture.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { plat_init(); }
    void TearDown() override { plat_shutdown(); }
};

TEST_F(PlatformTest, InitIsIdempotentAndShutdownUndoesIt) {
    EXPECT_TRUE(plat_is_initialized());
    plat_init();
    EXPECT_TRUE(plat_is_initialized());
    plat_shutdown();
    EXPECT_FALSE(plat_is_initialized());
    plat_shutdown(); // a second shut-down does nothing
    plat_init();     // and the layer can start again
    EXPECT_TRUE(plat_is_initialized());
    EXPECT_EQ(plat_audio_rate(), 44100);
    EXPECT_FALSE(plat_has_touch_overlay());
}

TEST_F(PlatformTest, WindowKeepsItsTitleAndFullscreenFlag) {
    PlatWindow* window = plat_window_create("Brimwold test", 0x80000001, 0x80000001, 640, 480, 2);
    ASSERT_NE(window, nullptr) << plat_last_error();
    EXPECT_STREQ(plat_window_title(window), "Brimwold test");
    EXPECT_FALSE(plat_window_is_fullscreen(window));
    plat_window_destroy(window);

    PlatWindow* untitled = plat_window_create(nullptr, 10, 20, 320, 200, 0);
    ASSERT_NE(untitled, nullptr);
    EXPECT_STREQ(plat_window_title(untitled), "Window");
    plat_window_destroy(untitled);
    plat_window_destroy(nullptr);
}

// The texture's staging array receives the converted frame, row by row without gaps, whatever the
// source pitch; each present counts one frame.
TEST_F(PlatformTest, PresentConvertsTheWholeFrameIntoTheStagingArray) {
    PlatWindow* window = plat_window_create("present", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr);
    PlatTexture* texture = plat_texture_create(window, 4, 3);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->texture, nullptr);
    ASSERT_EQ(texture->pixels.size(), 12u);
    for (uint32_t word : texture->pixels) {
        EXPECT_EQ(word, 0u);
    }
    constexpr int kPitch = 12; // 4 pixels and 2 of padding per row
    std::vector<uint16_t> frame(6 * 3, 0xAAAA);
    frame[0] = 0xF800;
    frame[3] = 0x001F;
    frame[6 + 1] = 0x07E0;
    frame[12 + 3] = 0xFFFF;
    frame[12 + 2] = 0x0000;
    const unsigned long before = plat_frames_presented();
    testing::internal::CaptureStderr();
    plat_present(texture, frame.data(), kPitch);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(plat_frames_presented(), before + 1);
    EXPECT_EQ(texture->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(texture->pixels[3], 0xFF0000FFu);
    EXPECT_EQ(texture->pixels[4 + 1], 0xFF00FF00u);
    EXPECT_EQ(texture->pixels[8 + 2], 0xFF000000u);
    EXPECT_EQ(texture->pixels[8 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(texture->pixels[1], 0xFFAD5552u); // 0xAAAA
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    plat_texture_destroy(texture);
    plat_window_destroy(window);
}

// Later frames convert only the rows that changed, yet the staging array always holds the whole frame
// last presented, and the texture keeps its own copy of that frame.
TEST_F(PlatformTest, LaterPresentsKeepTheWholeFrameConverted) {
    PlatWindow* window = plat_window_create("present", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr);
    PlatTexture* texture = plat_texture_create(window, 3, 4);
    ASSERT_NE(texture, nullptr);
    constexpr int kPitch = 8; // 3 pixels and 1 of padding per row
    const std::vector<uint16_t> first = {0xF800, 0xF800, 0xF800, 0xAAAA, 0x07E0, 0x07E0, 0x07E0, 0xAAAA,
                                         0x001F, 0x001F, 0x001F, 0xAAAA, 0xFFFF, 0xFFFF, 0xFFFF, 0xAAAA};
    std::vector<uint16_t> second = first;
    second[4 + 1] = 0x0000;  // row 1 changes
    second[12 + 2] = 0x001F; // and row 3
    const auto expectStaged = [&](const std::vector<uint16_t>& frame, const char* what) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 3; ++x) {
                const uint16_t p = frame[size_t(y) * 4 + size_t(x)];
                EXPECT_EQ(texture->pixels[size_t(y) * 3 + size_t(x)], Convert565To8888(p))
                    << what << " at " << x << "," << y;
                ASSERT_EQ(texture->shown.size(), 12u);
                EXPECT_EQ(texture->shown[size_t(y) * 3 + size_t(x)], p) << what << " at " << x << "," << y;
            }
        }
    };
    testing::internal::CaptureStderr();
    int x = 0;
    int y = 0;
    const std::vector<uint16_t>* frames[] = {&first, &second, &second, &first};
    for (const std::vector<uint16_t>* frame : frames) {
        plat_cursor_pos(&x, &y); // each present a tick of its own, so none is skipped
        plat_present(texture, frame->data(), kPitch);
        expectStaged(*frame, frame == &first ? "first" : "second");
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "") << "a normal present writes nothing";
    plat_texture_destroy(texture);
    plat_window_destroy(window);
}

TEST_F(PlatformTest, TextureNeedsAWindow) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat_texture_create(nullptr, 640, 480), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("platform: SDL_CreateRenderer failed", 0), 0u) << log;
    plat_present(nullptr, nullptr, 0); // nothing to present, nothing to crash
}

TEST_F(PlatformTest, CursorPositionStaysInsideTheFrame) {
    PlatWindow* window = plat_window_create("cursor", 0x80000001, 0x80000001, 1280, 720, 0);
    ASSERT_NE(window, nullptr);
    int x = -1;
    int y = -1;
    plat_cursor_pos(&x, &y);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 639);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 479);
    plat_window_destroy(window);
}

// Kinds 1 to 3 are the wait cursor, the crosshair and the pointing hand; 0 and unknown kinds are the arrow,
// and plat_cursor_set makes no cursor of its own for an unknown kind.
TEST_F(PlatformTest, UnknownCursorKindsFallBackToTheArrow) {
    struct Case {
        PlatCursor kind;
        SDL_SystemCursor cursor;
    };
    const Case cases[] = {
        {0, SDL_SYSTEM_CURSOR_DEFAULT},  {1, SDL_SYSTEM_CURSOR_WAIT},     {2, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {3, SDL_SYSTEM_CURSOR_POINTER},  {4, SDL_SYSTEM_CURSOR_DEFAULT},  {9, SDL_SYSTEM_CURSOR_DEFAULT},
        {-1, SDL_SYSTEM_CURSOR_DEFAULT}, {-4, SDL_SYSTEM_CURSOR_DEFAULT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemCursorFor(c.kind), c.cursor) << c.kind;
    }
    PlatWindow* window = plat_window_create("cursor", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        plat_cursor_set(c.kind);
    }
    for (const auto& [kind, cursor] : g_cursors) {
        EXPECT_GE(kind, 0);
        EXPECT_LE(kind, 3) << "an unknown kind is kept as the arrow";
    }
    plat_window_destroy(window);
}

TEST_F(PlatformTest, NoKeyIsDownWithoutInput) {
    for (int virtualKey : {1, 2, 16, 17, 27, 32, 65, 122}) {
        EXPECT_EQ(plat_key_down(virtualKey), 0) << virtualKey;
    }
}

TEST_F(PlatformTest, ClockAdvances) {
    const uint32_t start = plat_ticks_ms();
    plat_sleep_ms(20);
    EXPECT_GE(plat_ticks_ms() - start, 20u);
}

std::atomic<int> g_mixCalls{0};
std::atomic<int> g_lastFrames{0};

void CountingMixer(float* buffer, int frames) {
    // The buffer arrives zeroed; the mixer only adds.
    for (int i = 0; i < frames * 2; ++i) {
        if (buffer[i] != 0.0f) {
            g_lastFrames = -1;
            return;
        }
        buffer[i] += 2.0f;
    }
    g_lastFrames = frames;
    ++g_mixCalls;
}

// The dummy audio device pulls data on its own thread; the mixer set here must be the one it runs.
TEST_F(PlatformTest, AudioCallbackRunsTheMixerWithAZeroedBuffer) {
    // The dummy driver unless the environment already names one: a machine without a sound card still has it.
    plat_shutdown();
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    plat_init();
    g_mixCalls = 0;
    plat_audio_set_mixer(CountingMixer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_mixCalls == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    plat_audio_set_mixer(nullptr);
    EXPECT_GT(g_mixCalls.load(), 0);
    EXPECT_GT(g_lastFrames.load(), 0);
    plat_audio_lock();
    plat_audio_unlock();
}

TEST_F(PlatformTest, PathsAreReported) {
    EXPECT_FALSE(plat_base_path().empty());
    std::string pref;
    if (plat_pref_path("MorvikTests", "platform", &pref)) {
        EXPECT_FALSE(pref.empty());
    }
}

// Saves environment variables, clears them, and puts them back afterwards.
class ClearedEnvironment {
public:
    explicit ClearedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
            unsetenv(name);
        }
    }
    ~ClearedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set) {
                setenv(s.name, s.value.c_str(), 1);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// With no display and no driver named, the layer starts on the offscreen driver instead of aborting.
TEST(PlatformStartUp, WithoutAnyDisplayTheOffscreenDriverIsChosen) {
    ClearedEnvironment cleared({"SDL_VIDEO_DRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    testing::internal::CaptureStdout();
    plat_init();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(plat_is_initialized());
    EXPECT_NE(out.find("WARNING: no display found"), std::string::npos) << out;
    PlatWindow* window = plat_window_create("headless", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr) << plat_last_error();
    testing::internal::CaptureStderr();
    PlatTexture* texture = plat_texture_create(window, 640, 480);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("platform: video=offscreen "), std::string::npos) << log;
    plat_texture_destroy(texture);
    plat_shutdown();
}

// Without any display the box cannot be shown: the call answers 0 and the caption and text still reach
// standard error on one line.
TEST(PlatformMessageBox, UnshownBoxIsWrittenToStandardError) {
    ClearedEnvironment cleared({"DISPLAY", "WAYLAND_DISPLAY"});
    plat_init();
    const PlatButton ok{1, 1, "OK"};
    testing::internal::CaptureStderr();
    const int chosen =
        plat_message_box(nullptr, PlatMessageError, "Time to Stop", "Direct X\nisn't\ninstalled", &ok, 1);
    const std::string log = testing::internal::GetCapturedStderr();
    plat_shutdown();
    EXPECT_EQ(chosen, 0);
    EXPECT_NE(log.find("Time to Stop: Direct X isn't installed\n"), std::string::npos) << log;
}

} // namespace
