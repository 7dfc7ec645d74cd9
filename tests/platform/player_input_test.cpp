// What players do that the tick sampling alone would miss or that the game must never see: presses
// shorter than a tick, and Alt+Enter. Synthetic SDL events on the offscreen driver.
#include "platform/platform.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

class PlayerInput : public ::testing::Test {
protected:
    void SetUp() override { plat_init(); }
    void TearDown() override { plat_shutdown(); }

    static void Sample() {
        int x = 0;
        int y = 0;
        plat_cursor_pos(&x, &y);
    }
};

void PushKey(SDL_Scancode scanCode, bool down, SDL_Keymod mod = SDL_KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    event.key.scancode = scanCode;
    event.key.key = SDL_GetKeyFromScancode(scanCode, mod, false);
    event.key.mod = mod;
    event.key.down = down;
    ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
}

void PushButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.button = button;
    event.button.down = down;
    ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
}

// A press and its release both between two samples: the next sample shows the key down, the one after
// shows it up again, and no other key is touched. SDL's own keyboard state never saw these keys down.
TEST_F(PlayerInput, APressBetweenTwoSamplesIsSeenAtTheNextSample) {
    struct Case {
        const char* what;
        int virtualKey;
        SDL_Scancode scanCode; // SDL_SCANCODE_UNKNOWN for a mouse button
        Uint8 button;
    };
    const Case cases[] = {
        {"Escape", 27, SDL_SCANCODE_ESCAPE, 0},
        {"F11", 122, SDL_SCANCODE_F11, 0},
        {"digit 3", 51, SDL_SCANCODE_3, 0},
        {"right Control", 17, SDL_SCANCODE_RCTRL, 0},
        {"left button", 1, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LEFT},
        {"right button", 2, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sample();
        for (const bool down : {true, false}) {
            if (c.button != 0) {
                PushButton(c.button, down);
            } else {
                PushKey(c.scanCode, down);
            }
        }
        // Not yet: a press belongs to the sample after it.
        EXPECT_EQ(plat_key_down(c.virtualKey), 0);
        Sample();
        EXPECT_NE(plat_key_down(c.virtualKey), 0);
        EXPECT_NE(plat_key_down(c.virtualKey), 0) << "the whole sample shows it";
        for (const int other : {1, 2, 17, 27, 32, 51, 122}) {
            if (other != c.virtualKey) {
                EXPECT_EQ(plat_key_down(other), 0) << "virtual key " << other;
            }
        }
        Sample();
        EXPECT_EQ(plat_key_down(c.virtualKey), 0) << "released at the sample after";
    }
}

// Alt+Enter switches the main window to full screen and back at the next sample; the window keeps its
// windowed size, and no key the game can read is down at any point.
TEST_F(PlayerInput, AltEnterTogglesFullScreenAndTheGameSeesNoKey) {
    PlatWindow* window = plat_window_create("toggle", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr);
    plat_window_set_size(window, 800, 600);
    Sample();
    ASSERT_FALSE(plat_window_is_fullscreen(window));
    auto noGameKeyDown = [] {
        for (int virtualKey = 0; virtualKey < 256; ++virtualKey) {
            if (plat_key_down(virtualKey) != 0) {
                return false;
            }
        }
        return true;
    };
    for (const bool expectFull : {true, false, true, false}) {
        PushKey(SDL_SCANCODE_RETURN, true, SDL_KMOD_LALT);
        PushKey(SDL_SCANCODE_RETURN, false, SDL_KMOD_LALT);
        Sample();
        EXPECT_EQ(plat_window_is_fullscreen(window), expectFull);
        EXPECT_TRUE(noGameKeyDown());
        SDL_SyncWindow(reinterpret_cast<SDL_Window*>(window));
        if (!expectFull) {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(reinterpret_cast<SDL_Window*>(window), &w, &h);
            EXPECT_EQ(w, 800);
            EXPECT_EQ(h, 600);
        }
    }
    // Enter alone, and Alt alone, change nothing.
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_LALT, true, SDL_KMOD_LALT);
    Sample();
    EXPECT_FALSE(plat_window_is_fullscreen(window));
    plat_window_destroy(window);
}

// The game's window in window mode can be resized; a window made full screen is not.
TEST_F(PlayerInput, TheWindowedGameWindowIsResizable) {
    PlatWindow* window = plat_window_create("resizable", 0x80000001, 0x80000001, 640, 480, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(window)) & SDL_WINDOW_RESIZABLE, 0u);
    plat_window_destroy(window);
    window = plat_window_create("full", 0x80000001, 0x80000001, 640, 480, 4);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(window)) & SDL_WINDOW_RESIZABLE, 0u);
    plat_window_destroy(window);
}

} // namespace
