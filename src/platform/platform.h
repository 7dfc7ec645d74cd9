// The platform layer: the only code that talks to SDL3. One main window, presentation of the 16-bit frame,
// input events, keyboard and mouse state, the system cursor, the millisecond clock, user paths, message
// boxes and one stereo audio output fed by a mixing function. Its only caller is the compatibility layer;
// everything here runs on the main thread except the audio callback, which SDL runs on its own thread.
#pragma once

#include <cstdint>
#include <string>

struct PlatWindow; // an SDL window; the SDL pointer itself is the opaque handle
struct PlatTexture;

// Event types of PlatEvent::type.
enum PlatEventType : uint32_t {
    PlatEventOther = 0,
    PlatEventQuit = 1,
    PlatEventKeyDown = 2,
    PlatEventKeyUp = 3,
    PlatEventButtonDown = 4,
    PlatEventButtonUp = 5,
    PlatEventMotion = 6,
};

// One translated SDL event. key is the SDL key code of key events; button is 1 for the left button and
// 100 plus the SDL button number for every other one; x and y are window coordinates. Unused fields are 0.
struct PlatEvent {
    uint32_t type;
    uint32_t key;
    uint32_t button;
    float x;
    float y;
};

// 0 default arrow, 1 wait, 2 crosshair, 3 pointer (hand); any other value is treated as 0.
using PlatCursor = int;

enum PlatMessageKind {
    PlatMessagePlain = 0,
    PlatMessageError = 1,
    PlatMessageWarning = 2,
    PlatMessageInfo = 3
};

// flags: 1 = the button answers Return, 2 = it answers Escape; other bits are ignored.
struct PlatButton {
    int flags;
    int id;
    const char* text;
};

// Adds `frames` interleaved stereo float samples (-1..1) to the buffer; called on the audio thread with
// g_audioMutex held.
using PlatMixer = void (*)(float* buffer, int frames);

// Lifecycle. plat_init runs once per run (later calls do nothing) and is called lazily by the first window,
// display-size or message-box call and by the compatibility layer's start-up.
void plat_init();
void plat_shutdown();
bool plat_is_initialized();
const char* plat_last_error();
bool plat_has_touch_overlay();

// Windows. Flags: 1 borderless, 2 resizable, 4 full-screen. An x or y of 0x80000001 means centred. The
// main window in window mode is always resizable and opens (and is sized) at the player's --window-size
// when one was given; Alt+Enter switches it between full screen and a window (platform_window.cpp).
PlatWindow* plat_window_create(const char* title, int x, int y, int width, int height, uint32_t flags);
void plat_window_destroy(PlatWindow* window);
void plat_window_show(PlatWindow* window);
void plat_window_hide(PlatWindow* window);
void plat_window_raise(PlatWindow* window);
void plat_window_minimize(PlatWindow* window);
void plat_window_restore(PlatWindow* window);
void plat_window_set_grab(PlatWindow* window, bool grab);
void plat_window_set_size(PlatWindow* window, int width, int height);
bool plat_window_is_fullscreen(PlatWindow* window);
const char* plat_window_title(PlatWindow* window);
bool plat_display_size(int* w, int* h);

// Cursor and input.
void plat_cursor_show(bool show);
void plat_cursor_set(PlatCursor cursor);
// The pointer in the 640x480 logical frame. The pointer read starts a tick sample: the presses latched
// since the last one, a pending Alt+Enter and the game controllers are taken up here.
void plat_cursor_pos(int* x, int* y);
void plat_pump_events();
// Down while the key (as the player's key map gives it), a press latched for this sample, or a game
// controller's button holds it.
int plat_key_down(int virtualKey);
int plat_poll_event(PlatEvent* event, bool unused);
bool plat_wait_event(PlatEvent* event);

// Presentation.
PlatTexture* plat_texture_create(PlatWindow* window, int width, int height);
void plat_texture_destroy(PlatTexture* texture);
void plat_present(PlatTexture* texture, const void* pixels, int pitch);
unsigned long plat_frames_presented(); // frames presented since the start of the run

// Audio.
void plat_audio_set_mixer(PlatMixer mixer);
int plat_audio_rate();
void plat_audio_lock();
void plat_audio_unlock();

// Time and paths.
uint32_t plat_ticks_ms();
void plat_sleep_ms(uint32_t ms);

// A calendar time: year (full), month 1-12, day of week (0 Sunday), day of month, hour, minute, second.
struct PlatLocalTime {
    int year;
    int month;
    int dayOfWeek;
    int day;
    int hour;
    int minute;
    int second;
};
// Called by the shim's GetLocalTime: the local time of the current second. While replaying or recording
// it is the virtual clock counted from 2000-01-01 00:00:00 instead (reading it does not move that clock),
// so the dates a run shows are the same in its recording and in every replay.
void plat_local_time(PlatLocalTime* time);
std::string plat_base_path();
bool plat_pref_path(const char* organisation, const char* application, std::string* out);
bool plat_documents_path(std::string* out);

// Message box: returns the id of the chosen button, or 0 when no box could be shown.
int plat_message_box(PlatWindow* window, PlatMessageKind kind, const char* title, const char* message,
                     const PlatButton* buttons, int count);
