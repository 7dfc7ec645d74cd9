// The headless runner: replays, recordings, frame traces and timedemo runs of the real program.
//
//   --replay FILE   keyboard, mouse and window events come from FILE (see replay_script.h), the clock is
//                   virtual and never waits, message boxes are answered on standard error
//   --record FILE   the player's input, as the game samples it, is written to FILE in the same format
//   --trace FILE    one line "<tick> <frame> <hash>" per presented frame
//   --timedemo      with --replay: one line of figures on standard output at the end
//   --headless      SDL's offscreen video and dummy audio drivers even when a display exists; frames are
//                   traced and shot but not drawn into the offscreen window
//
// Everything lives behind the plat_ functions: the game never learns whether it is replayed. The runner
// takes the game's tick samples from the pointer reads (the game reads the pointer exactly once per
// sample, before the buttons and keys), and numbers them from 0.
#pragma once

#include "platform/platform.h"

#include <cstdint>

// Called by main() with the program's arguments before anything else runs. Takes the runner's switches
// (the game ignores them) and prepares the run; returns 0 to go on, or the exit code 2 after one line on
// standard error when a switch or the replay file is bad ("replay: FILE:LINE: reason").
int plat_runner_start(int argc, char** argv);

// Called by main() with the game's exit code when the game returns. Finishes the run (the recording's last
// line, the trace's flush, the timedemo's figures) and returns the exit code, or 1 when a recording or a
// trace could not be written completely, which is said on standard error. Without a runner switch it
// returns exitCode.
int plat_runner_finish(int exitCode);

// The hooks below are called by the platform functions named with them. In a plain run (no runner
// switch) each one returns at once and leaves the platform's own behaviour alone.

// plat_ticks_ms and plat_sleep_ms: while replaying or recording, the virtual clock replaces SDL's.
bool RunnerOwnsClock();
uint32_t RunnerTicksMs();
// plat_local_time: the virtual millisecond without moving the clock on.
uint32_t RunnerClockNowMs();
void RunnerSleepMs(uint32_t ms);

// plat_poll_event, first thing: returns -1 to let the platform poll SDL, otherwise the value
// plat_poll_event returns (0 nothing, 2 an event in *event). While replaying or recording, SDL's events
// are dropped except a request to close, and the replay's own close request arrives here as a quit event.
int RunnerPollEvent(PlatEvent* event);

// plat_wait_event, first thing: returns false to let the platform wait on SDL. While replaying or
// recording it never waits: it sets *waited to what plat_wait_event returns and fills *event.
bool RunnerWaitEvent(PlatEvent* event, bool* waited);

// plat_key_down, on its result: returns the value plat_key_down is to return for the virtual key.
int RunnerKeyDown(int virtualKey, int realDown);

// plat_cursor_pos, on its result: starts the next tick sample and, while replaying, replaces the
// position with the replay's.
void RunnerCursorPos(int* x, int* y);

// plat_present: the number of tick samples taken so far (pointer reads), in every run, replayed or not;
// presents between two samples belong to one drawn tick.
uint64_t RunnerSampleSerial();

// plat_present, after counting the frame, with the frame it presents (height rows of width 16-bit
// pixels, pitch bytes apart) and its number, counted from 1.
void RunnerPresented(const void* pixels, int width, int height, int pitch, unsigned long frame);

// plat_present, after RunnerPresented: false under --headless, where nobody can see the window, so the
// frame goes no further than the trace, the shots and the timedemo's count.
bool RunnerShowsFrames();

// plat_message_box, first thing: returns false to let the platform show the box. While replaying, sets
// *chosen to the button that answers Return (else the first button, else 0) and returns true, so no run
// can hang on a box; plat_message_box then writes "title: message" to standard error instead.
bool RunnerMessageBox(const PlatButton* buttons, int count, int* chosen);

// The renderer's vertical sync: off while replaying, so a replay is never held to the display's rate.
int RunnerVSync();
