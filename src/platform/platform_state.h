// The module state of the platform layer, shared by its files and by no one else.
#pragma once

#include "platform/platform.h"
#include "platform/press_latch.h"

#include <SDL3/SDL.h>

#include <map>

extern bool g_initialized;
extern SDL_Window* g_mainWindow;                         // the first window created and not yet destroyed
extern bool g_fullscreen;                                // the main window was created full-screen
extern std::map<SDL_Window*, SDL_Renderer*> g_renderers; // one renderer per window, made on first use
extern std::map<PlatCursor, SDL_Cursor*> g_cursors;
extern SDL_AudioStream* g_audioStream;
extern SDL_Mutex* g_audioMutex; // held by the audio callback for the whole mixing step
extern SDL_AudioSpec g_audioSpec;
extern PlatMixer g_mixer;
extern PressLatch g_pressLatch; // presses since the last tick sample, filled by WatchEvent

// Sees every event as SDL queues it (installed by plat_init): latches key and button presses, notes
// Alt+Enter, and follows the main window in and out of full screen when the window manager changes it.
bool WatchEvent(void* unused, SDL_Event* event);

// Switches the main window between full screen and a window when Alt+Enter was pressed since the last
// call; called at every tick sample, outside SDL's event processing. The window keeps its last windowed
// size and place; a window that started full screen opens at the player's window size, centred.
void ApplyFullscreenToggle();
void RequestFullscreenToggle();

inline SDL_Window* ToSdlWindow(PlatWindow* window) {
    return reinterpret_cast<SDL_Window*>(window);
}

// The window's renderer, made on first use (null when SDL cannot make one, reported on standard error).
// Called by plat_texture_create.
SDL_Renderer* RendererFor(SDL_Window* window);

// The system cursor of a cursor kind: 1 wait, 2 crosshair, 3 pointing hand, the arrow for 0 and for every
// unknown kind. Called by plat_cursor_set.
SDL_SystemCursor SystemCursorFor(PlatCursor kind);

// Opens and starts the audio output (warnings only on failure); closes it again. Called by plat_init and
// plat_shutdown.
void OpenAudioOutput();
void CloseAudioOutput();
