// Cursor, keyboard and mouse state, and the translation of SDL events into PlatEvent records.
#include "platform/display_options.h"
#include "platform/frame_math.h"
#include "platform/gamepad_input.h"
#include "platform/headless_runner.h"
#include "platform/input_source.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"

namespace {

constexpr uint32_t kOtherButtonBase = 100; // every button but the left one is reported as 100 + SDL number

// The record is cleared first, so event types without a case come out as PlatEventOther with all
// fields 0.
void TranslateEvent(const SDL_Event& sdl, PlatEvent* event) {
    *event = PlatEvent{};
    switch (sdl.type) {
    case SDL_EVENT_QUIT:
        event->type = PlatEventQuit;
        break;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
        event->type = sdl.type == SDL_EVENT_KEY_DOWN ? PlatEventKeyDown : PlatEventKeyUp;
        event->key = sdl.key.key;
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
        event->type = sdl.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? PlatEventButtonDown : PlatEventButtonUp;
        // The left button becomes 1, while the right one, SDL number 3, becomes 103.
        event->button = sdl.button.button == SDL_BUTTON_LEFT ? 1 : kOtherButtonBase + sdl.button.button;
        event->x = sdl.button.x;
        event->y = sdl.button.y;
        break;
    case SDL_EVENT_MOUSE_MOTION:
        event->type = PlatEventMotion;
        event->x = sdl.motion.x;
        event->y = sdl.motion.y;
        break;
    default:
        break;
    }
}

// Key repeats are refused, so holding the keys down asks for one toggle and not a stream of them.
bool IsAltEnter(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.mod & SDL_KMOD_ALT) != 0 &&
           (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER);
}

} // namespace

// SDL calls this as events enter its queue, whether or not the game ever polls them. It only notes
// what happened: the toggle requested here is carried out later by plat_cursor_pos. SDL ignores
// the result of an event watch, so returning true filters nothing.
bool WatchEvent(void* /*unused*/, SDL_Event* event) {
    switch (event->type) {
    case SDL_EVENT_KEY_DOWN:
        if (IsAltEnter(event->key)) {
            RequestFullscreenToggle();
        }
        g_pressLatch.PressKey(int(event->key.scancode));
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        g_pressLatch.PressButton(int(event->button.button));
        break;
    case SDL_EVENT_WINDOW_ENTER_FULLSCREEN:
    case SDL_EVENT_WINDOW_LEAVE_FULLSCREEN:
        // The flag follows what SDL reports for the main window, not what was requested, and
        // events of other windows leave it alone.
        if (g_mainWindow != nullptr && SDL_GetWindowID(g_mainWindow) == event->window.windowID) {
            g_fullscreen = event->type == SDL_EVENT_WINDOW_ENTER_FULLSCREEN;
        }
        break;
    default:
        break;
    }
    return true;
}

SDL_SystemCursor SystemCursorFor(PlatCursor kind) {
    switch (kind) {
    case 1:
        return SDL_SYSTEM_CURSOR_WAIT;
    case 2:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 3:
        return SDL_SYSTEM_CURSOR_POINTER;
    default:
        return SDL_SYSTEM_CURSOR_DEFAULT;
    }
}

void plat_cursor_show(bool show) {
    if (show) {
        SDL_ShowCursor();
    } else {
        SDL_HideCursor();
    }
}

void plat_cursor_set(PlatCursor cursor) {
    if (g_fullscreen) {
        SDL_HideCursor();
    }
    // Folding unknown kinds into 0 before the lookup keeps them from adding cache entries of their
    // own.
    if (cursor < 0 || cursor > 3) {
        cursor = 0;
    }
    // Each cursor is created on first use and kept until plat_shutdown destroys it. A failed
    // creation is stored as null too, so it is not tried again and the current cursor stays.
    auto found = g_cursors.find(cursor);
    if (found == g_cursors.end()) {
        found = g_cursors.emplace(cursor, SDL_CreateSystemCursor(SystemCursorFor(cursor))).first;
    }
    if (found->second != nullptr) {
        SDL_SetCursor(found->second);
    }
}

void plat_cursor_pos(int* x, int* y) {
    if (g_fullscreen) {
        SDL_HideCursor();
    }
    // The pointer read starts a tick sample: the presses that arrived since the last one (this pump's
    // included) are shown by the key reads that follow.
    SourcePumpEvents();
    // This has to follow the pump, which runs WatchEvent and so fills the latch.
    g_pressLatch.StartSample();
    ApplyFullscreenToggle();
    SampleGamepads();
    float mx = 0.0f;
    float my = 0.0f;
    SourceMouseState(&mx, &my);
    int w = 0;
    int h = 0;
    // The size is read afresh at each sample, so the mapping follows a resized window; without a
    // main window it stays 0 by 0.
    if (g_mainWindow != nullptr) {
        SDL_GetWindowSize(g_mainWindow, &w, &h);
    }
    int fx = 0;
    int fy = 0;
    MapPointerToFrame(mx, my, ComputeLetterbox(w, h, plat_display_options().scale), &fx, &fy);
    // Called even when both output pointers are null, because the runner counts its samples by
    // this call.
    RunnerCursorPos(&fx, &fy);
    if (x != nullptr) {
        *x = fx;
    }
    if (y != nullptr) {
        *y = fy;
    }
}

void plat_pump_events() {
    SourcePumpEvents();
}

// Combines three sources: the live device state, the presses latched for this sample, and the game
// controllers. The latch matters for short taps: a key pressed and released between two samples is
// already up in the live state, yet still reads as down here. Both keyboard passes go through the
// player's map, and the runner has the last word on the result.
int plat_key_down(int virtualKey) {
    SourcePumpEvents();
    int keyCount = 0;
    const bool* keys = SourceKeyboardState(&keyCount);
    const SDL_MouseButtonFlags buttons = SourceMouseState(nullptr, nullptr);
    const KeyRemap& map = plat_player_settings().keys;
    const bool down = map.Down(virtualKey, keys, keyCount, (buttons & SDL_BUTTON_LMASK) != 0,
                               (buttons & SDL_BUTTON_RMASK) != 0) ||
                      map.Down(virtualKey, g_pressLatch.Keys(), PressLatch::kKeyCount, g_pressLatch.Left(),
                               g_pressLatch.Right()) ||
                      GamepadKeyDown(virtualKey);
    return RunnerKeyDown(virtualKey, down ? 1 : 0);
}

int plat_poll_event(PlatEvent* event, bool /*unused*/) {
    // Zero counts as an answer as well: the runner has no event, and SDL's queue must not be asked
    // instead. Only a negative value goes on to SDL.
    if (const int taken = RunnerPollEvent(event); taken >= 0) {
        return taken;
    }
    SDL_Event sdl;
    if (!SourcePollEvent(&sdl)) {
        return 0;
    }
    // With a null event the SDL event is still taken off the queue, and its translation is
    // dropped.
    PlatEvent ignored;
    TranslateEvent(sdl, event != nullptr ? event : &ignored);
    return 2;
}

bool plat_wait_event(PlatEvent* event) {
    // Two separate answers: the call's result says whether the runner handled the wait, and waited
    // holds what to return if it did.
    if (bool waited = false; RunnerWaitEvent(event, &waited)) {
        return waited;
    }
    SDL_Event sdl;
    if (!SourceWaitEvent(&sdl)) {
        return false;
    }
    PlatEvent ignored;
    TranslateEvent(sdl, event != nullptr ? event : &ignored);
    return true;
}
