// The game's window and display objects, made at start-up and released at shut-down.
#pragma once

#include "core/message_box.h"
#include "graphics/primary_surface.h"
#include "winshim/direct_draw.h"
#include "winshim/window_shim.h"

// The DirectDraw object; made by ValidateDirectXInstallation together with the primary surface
// (DirectDrawSurface, kept by the graphics layer), none before and after.
extern IDirectDraw* DirectDrawObject;

// Called once by MainFunction after the window exists: shows the window, creates the DirectDraw object,
// sets the 640x480x16 mode, creates the primary surface and derives the pixel-format globals from it.
// Every failure shows its message box and posts a quit message, which ends the message loop at its first
// pass.
void ValidateDirectXInstallation();

// Called once at shut-down: hides the window, releases the primary surface, restores the display mode and
// releases the DirectDraw object, skipping whatever does not exist.
void ReleaseDirectDraw();
