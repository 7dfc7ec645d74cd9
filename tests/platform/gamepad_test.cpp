// Game controllers through SDL's virtual joystick: the buttons and sticks give the keys and the pointer
// the game samples, controllers come and go, and a replay is not moved by one.
#include "platform/headless_runner.h"
#include "platform/platform.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A virtual gamepad with every standard button and axis.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.button_mask = (1u << SDL_GAMEPAD_BUTTON_COUNT) - 1;
        desc.axis_mask = (1u << SDL_GAMEPAD_AXIS_COUNT) - 1;
        desc.name = "Morvik test pad";
        id = SDL_AttachVirtualJoystick(&desc);
        joystick = id != 0 ? SDL_OpenJoystick(id) : nullptr;
    }
    ~VirtualPad() {
        if (joystick != nullptr) {
            SDL_CloseJoystick(joystick);
        }
        if (id != 0) {
            SDL_DetachVirtualJoystick(id);
        }
    }
    bool Ready() const { return joystick != nullptr; }
    void Button(SDL_GamepadButton button, bool down) { SDL_SetJoystickVirtualButton(joystick, button, down); }
    void Axis(SDL_GamepadAxis axis, int16_t value) { SDL_SetJoystickVirtualAxis(joystick, axis, value); }

private:
    SDL_JoystickID id = 0;
    SDL_Joystick* joystick = nullptr;
};

struct Pointer {
    int x = 0;
    int y = 0;
};

Pointer Sample() {
    Pointer p;
    plat_cursor_pos(&p.x, &p.y);
    return p;
}

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        plat_init();
        window = plat_window_create("pad", 0x80000001, 0x80000001, 640, 480, 0);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        plat_window_destroy(window);
        plat_shutdown();
    }
    PlatWindow* window = nullptr;
};

TEST_F(Gamepad, ButtonsGiveTheGameKeysWhileHeld) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    struct Case {
        SDL_GamepadButton button;
        int virtualKey;
    };
    const Case cases[] = {
        {SDL_GAMEPAD_BUTTON_SOUTH, 1},       {SDL_GAMEPAD_BUTTON_EAST, 2},
        {SDL_GAMEPAD_BUTTON_START, 27},      {SDL_GAMEPAD_BUTTON_BACK, 77},
        {SDL_GAMEPAD_BUTTON_DPAD_LEFT, 37},  {SDL_GAMEPAD_BUTTON_DPAD_UP, 38},
        {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, 39}, {SDL_GAMEPAD_BUTTON_DPAD_DOWN, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        pad.Button(c.button, true);
        Sample();
        for (const Case& other : cases) {
            EXPECT_EQ(plat_key_down(other.virtualKey) != 0, other.virtualKey == c.virtualKey)
                << other.virtualKey;
        }
        pad.Button(c.button, false);
        Sample();
        EXPECT_EQ(plat_key_down(c.virtualKey), 0);
    }
    // The right stick scrolls with the arrow keys.
    pad.Axis(SDL_GAMEPAD_AXIS_RIGHTX, -32768);
    pad.Axis(SDL_GAMEPAD_AXIS_RIGHTY, 30000);
    Sample();
    EXPECT_NE(plat_key_down(37), 0);
    EXPECT_NE(plat_key_down(40), 0);
    EXPECT_EQ(plat_key_down(39), 0);
    pad.Axis(SDL_GAMEPAD_AXIS_RIGHTX, 4000); // inside the dead zone
    pad.Axis(SDL_GAMEPAD_AXIS_RIGHTY, 0);
    Sample();
    EXPECT_EQ(plat_key_down(37) | plat_key_down(39) | plat_key_down(40), 0);
}

// Each shoulder press steps to the next (right) or previous (left) party member and gives its digit key
// for one sample.
TEST_F(Gamepad, ShouldersStepThroughTheParty) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Sample();
    auto press = [&](SDL_GamepadButton shoulder) {
        pad.Button(shoulder, true);
        Sample();
        int digit = 0;
        for (int key = '1'; key <= '5'; ++key) {
            if (plat_key_down(key) != 0) {
                digit = digit == 0 ? key - '0' : -1;
            }
        }
        Sample(); // still held: no new step
        for (int key = '1'; key <= '5'; ++key) {
            EXPECT_EQ(plat_key_down(key), 0) << "a held shoulder steps once";
        }
        pad.Button(shoulder, false);
        Sample();
        return digit;
    };
    const SDL_GamepadButton right = SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER;
    const SDL_GamepadButton left = SDL_GAMEPAD_BUTTON_LEFT_SHOULDER;
    std::vector<int> digits;
    for (const SDL_GamepadButton shoulder : {right, right, left, left, left, right}) {
        digits.push_back(press(shoulder));
    }
    EXPECT_EQ(digits, (std::vector<int>{1, 2, 1, 5, 4, 5}));
}

// The left stick moves the pointer, faster the longer it is held, and stops at the picture's edge.
TEST_F(Gamepad, TheLeftStickMovesThePointerWithAcceleration) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    SDL_WarpMouseInWindow(reinterpret_cast<SDL_Window*>(window), 100.0f, 240.0f);
    const Pointer start = Sample();
    pad.Axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
    std::vector<int> xs = {start.x};
    for (int i = 0; i < 60; ++i) {
        xs.push_back(Sample().x);
    }
    const int firstStep = xs[2] - xs[1];
    const int lateStep = xs[41] - xs[40];
    EXPECT_GT(firstStep, 0);
    EXPECT_GT(lateStep, firstStep * 3) << "the pointer speeds up while the stick is held";
    EXPECT_EQ(Sample().y, start.y) << "a stick pushed sideways moves only sideways";
    for (int i = 0; i < 100; ++i) {
        Sample();
    }
    EXPECT_EQ(Sample().x, 639);
    pad.Axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
    const int rest = Sample().x;
    EXPECT_EQ(Sample().x, rest) << "a centred stick leaves the pointer alone";
}

// A controller plugged in while the game runs is taken up at the next sample; one unplugged lets go of
// its keys.
TEST_F(Gamepad, ControllersCanComeAndGo) {
    Sample();
    EXPECT_EQ(plat_key_down(27), 0);
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.Ready()) << SDL_GetError();
        pad.Button(SDL_GAMEPAD_BUTTON_START, true);
        Sample();
        EXPECT_NE(plat_key_down(27), 0);
    }
    Sample();
    EXPECT_EQ(plat_key_down(27), 0);
    VirtualPad second;
    ASSERT_TRUE(second.Ready()) << SDL_GetError();
    second.Button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    Sample();
    EXPECT_NE(plat_key_down(1), 0);
}

// The child of AReplayIsNotMovedByAController: a controller holds A and Start and pushes the left stick
// while the replay says the pointer rests at (300, 200), Escape goes down at sample 1 and no button does.
[[noreturn]] void ReplayWithPad(const std::string& file) {
    const char* args[] = {"morvik", "--headless", "--replay", file.c_str()};
    if (plat_runner_start(4, const_cast<char**>(args)) != 0) {
        std::exit(1);
    }
    plat_init();
    PlatWindow* window = plat_window_create("pad", 0x80000001, 0x80000001, 640, 480, 0);
    VirtualPad pad;
    pad.Button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    pad.Button(SDL_GAMEPAD_BUTTON_START, true);
    pad.Axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
    bool same = true;
    for (int sample = 0; sample < 4; ++sample) {
        const Pointer p = Sample();
        same &=
            p.x == 300 && p.y == 200 && plat_key_down(1) == 0 && (plat_key_down(27) != 0) == (sample >= 1);
    }
    plat_window_destroy(window);
    std::exit(window != nullptr && pad.Ready() && same ? 0 : 3);
}

TEST(GamepadReplay, AReplayIsNotMovedByAController) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-pad.rpl");
    std::ofstream(file) << "0 mouse 300 200\n1 key 27 down\n9 quit\n";
    EXPECT_EXIT(ReplayWithPad(file.string()), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove(file);
}

} // namespace
