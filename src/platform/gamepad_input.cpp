#include "platform/gamepad_input.h"

#include "platform/display_options.h"
#include "platform/frame_math.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVirtualKeys = 256;
constexpr int kPartySize = 5;
constexpr int kDigitOne = 49;
// A stick inside this part of its travel is at rest (worn sticks do not centre exactly).
constexpr float kDeadZone = 8000.0f;
constexpr float kAxisMax = 32767.0f;
// Pointer speed in frame pixels per sample: from kSlowSpeed at once to kFastSpeed after the stick has
// been held for kAccelerationSamples samples, scaled by how far the stick is pushed.
constexpr float kSlowSpeed = 3.0f;
constexpr float kFastSpeed = 16.0f;
constexpr int kAccelerationSamples = 40;

struct ButtonKey {
    SDL_GamepadButton button;
    int virtualKey;
};
constexpr ButtonKey kDefaultButtons[] = {
    {SDL_GAMEPAD_BUTTON_SOUTH, 1},       {SDL_GAMEPAD_BUTTON_EAST, 2},       {SDL_GAMEPAD_BUTTON_START, 27},
    {SDL_GAMEPAD_BUTTON_BACK, 77},       {SDL_GAMEPAD_BUTTON_DPAD_LEFT, 37}, {SDL_GAMEPAD_BUTTON_DPAD_UP, 38},
    {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, 39}, {SDL_GAMEPAD_BUTTON_DPAD_DOWN, 40},
};

struct PadState {
    bool initialized = false;
    std::vector<SDL_Gamepad*> pads;
    std::array<bool, kVirtualKeys> keys{};
    bool previousLeftShoulder = false;
    bool previousRightShoulder = false;
    int partyMember = -1; // the member the shoulders stepped to last, 0..4
    int heldSamples = 0;  // samples the left stick has been out of its dead zone
    float pointerX = 0.0f;
    float pointerY = 0.0f;
};
PadState g_pad;

int KeyOfButton(SDL_GamepadButton button) {
    const auto& remapped = plat_player_settings().padButtons;
    if (const auto found = remapped.find(int(button)); found != remapped.end()) {
        return found->second;
    }
    for (const ButtonKey& entry : kDefaultButtons) {
        if (entry.button == button) {
            return entry.virtualKey;
        }
    }
    return 0;
}

float Axis(SDL_Gamepad* pad, SDL_GamepadAxis axis) {
    return float(SDL_GetGamepadAxis(pad, axis));
}

// How far a stick is pushed past its dead zone, -1..1.
float Push(float value) {
    const float magnitude = std::fabs(value);
    if (magnitude <= kDeadZone) {
        return 0.0f;
    }
    const float push = std::min(1.0f, (magnitude - kDeadZone) / (kAxisMax - kDeadZone));
    return value < 0 ? -push : push;
}

void Press(int virtualKey) {
    if (virtualKey > 0 && virtualKey < kVirtualKeys) {
        g_pad.keys[size_t(virtualKey)] = true;
    }
}

// Opens the controllers that are not open yet and drops those that were unplugged.
void FollowPlugging() {
    g_pad.pads.erase(std::remove_if(g_pad.pads.begin(), g_pad.pads.end(),
                                    [](SDL_Gamepad* pad) {
                                        if (SDL_GamepadConnected(pad)) {
                                            return false;
                                        }
                                        SDL_CloseGamepad(pad);
                                        return true;
                                    }),
                     g_pad.pads.end());
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    for (int i = 0; ids != nullptr && i < count; ++i) {
        const bool open = std::any_of(g_pad.pads.begin(), g_pad.pads.end(),
                                      [&](SDL_Gamepad* pad) { return SDL_GetGamepadID(pad) == ids[i]; });
        if (!open) {
            if (SDL_Gamepad* pad = SDL_OpenGamepad(ids[i])) {
                g_pad.pads.push_back(pad);
            }
        }
    }
    SDL_free(ids);
}

// The left stick moves the pointer in window coordinates, by frame pixels scaled to the picture's size.
void MovePointer(float pushX, float pushY) {
    if (pushX == 0.0f && pushY == 0.0f) {
        g_pad.heldSamples = 0;
        return;
    }
    if (g_mainWindow == nullptr) {
        return;
    }
    if (g_pad.heldSamples == 0) {
        SDL_GetMouseState(&g_pad.pointerX, &g_pad.pointerY);
    }
    const float ramp = float(std::min(g_pad.heldSamples, kAccelerationSamples)) / float(kAccelerationSamples);
    const float speed = kSlowSpeed + (kFastSpeed - kSlowSpeed) * ramp;
    ++g_pad.heldSamples;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(g_mainWindow, &w, &h);
    const Letterbox box = ComputeLetterbox(w, h, plat_display_options().scale);
    g_pad.pointerX = std::clamp(g_pad.pointerX + pushX * speed * box.scale, box.x, box.x + box.width - 1.0f);
    g_pad.pointerY = std::clamp(g_pad.pointerY + pushY * speed * box.scale, box.y, box.y + box.height - 1.0f);
    SDL_WarpMouseInWindow(g_mainWindow, g_pad.pointerX, g_pad.pointerY);
}

} // namespace

void OpenGamepads() {
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
        std::printf("WARNING: SDL gamepad init failed, running without controllers: %s\n", SDL_GetError());
        return;
    }
    // The state is read at each sample; events would only fill the queue the game polls.
    SDL_SetGamepadEventsEnabled(false);
    SDL_SetJoystickEventsEnabled(false);
    g_pad = PadState{};
    g_pad.initialized = true;
}

void CloseGamepads() {
    if (!g_pad.initialized) {
        return;
    }
    for (SDL_Gamepad* pad : g_pad.pads) {
        SDL_CloseGamepad(pad);
    }
    g_pad = PadState{};
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

void SampleGamepads() {
    g_pad.keys.fill(false);
    if (!g_pad.initialized) {
        return;
    }
    SDL_UpdateGamepads();
    FollowPlugging();
    bool leftShoulder = false;
    bool rightShoulder = false;
    float pushX = 0.0f;
    float pushY = 0.0f;
    for (SDL_Gamepad* pad : g_pad.pads) {
        for (int button = 0; button < SDL_GAMEPAD_BUTTON_COUNT; ++button) {
            if (SDL_GetGamepadButton(pad, SDL_GamepadButton(button))) {
                Press(KeyOfButton(SDL_GamepadButton(button)));
            }
        }
        leftShoulder |= SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
        rightShoulder |= SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
        const float scrollX = Push(Axis(pad, SDL_GAMEPAD_AXIS_RIGHTX));
        const float scrollY = Push(Axis(pad, SDL_GAMEPAD_AXIS_RIGHTY));
        Press(scrollX < 0 ? 37 : scrollX > 0 ? 39 : 0);
        Press(scrollY < 0 ? 38 : scrollY > 0 ? 40 : 0);
        pushX += Push(Axis(pad, SDL_GAMEPAD_AXIS_LEFTX));
        pushY += Push(Axis(pad, SDL_GAMEPAD_AXIS_LEFTY));
    }
    // A shoulder pressed in this sample steps to the next or previous member and gives its digit key
    // for this one sample.
    const int step = (rightShoulder && !g_pad.previousRightShoulder ? 1 : 0) -
                     (leftShoulder && !g_pad.previousLeftShoulder ? 1 : 0);
    if (step != 0) {
        g_pad.partyMember = g_pad.partyMember < 0 ? (step > 0 ? 0 : kPartySize - 1)
                                                  : (g_pad.partyMember + step + kPartySize) % kPartySize;
        Press(kDigitOne + g_pad.partyMember);
    }
    g_pad.previousLeftShoulder = leftShoulder;
    g_pad.previousRightShoulder = rightShoulder;
    MovePointer(std::clamp(pushX, -1.0f, 1.0f), std::clamp(pushY, -1.0f, 1.0f));
}

bool GamepadKeyDown(int virtualKey) {
    return virtualKey > 0 && virtualKey < kVirtualKeys && g_pad.keys[size_t(virtualKey)];
}
