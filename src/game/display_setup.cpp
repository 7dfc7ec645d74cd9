/*
 * Takes over the screen for the game and gives it back at the end. Set-up runs in a fixed order,
 * since each step uses what the one before it made, and needs GameFullscreenWindow to exist. A
 * reported failure returns early and leaves what was already made to ReleaseDirectDraw, which
 * tests both pointers.
 */
#include "game/display_setup.h"

#include "core/message_box.h"
#include "graphics/pixel_format.h"

IDirectDraw* DirectDrawObject = nullptr;

namespace {

constexpr const char* kStopCaption = "Time to Stop";
constexpr const char* kErrorCaption = "Time to error";
// The description size the game fills in when it asks for the primary surface.
constexpr DWORD kRequestedDescSize = 108;

} // namespace

void ValidateDirectXInstallation() {
    ShowWindow(GameFullscreenWindow, SW_RESTORE);

    if (DirectDrawCreate(nullptr, &DirectDrawObject, nullptr) != S_OK) {
        DirectDrawObject = nullptr;
        WrapperMessageBoxA("Direct X\nisn't\ninstalled", kStopCaption);
        PostQuitMessage(1);
        return;
    }
    // DirectDraw wants exclusive full-screen cooperation before a mode change or a flipping
    // primary surface.
    DirectDrawObject->SetCooperativeLevel(GameFullscreenWindow,
                                          DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
    if (DirectDrawObject->SetDisplayMode(640, 480, 16) != S_OK) {
        WrapperMessageBoxA("Your direct-draw device\ndoesn't\ninitialize 640x480xhicolor.", kStopCaption);
        PostQuitMessage(1);
        return;
    }

    DDSURFACEDESC desc{};
    desc.dwSize = kRequestedDescSize;
    // The flags name the fields that count; without DDSD_BACKBUFFERCOUNT the single back buffer
    // asked for below would be ignored.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (DirectDrawObject->CreateSurface(&desc, &DirectDrawSurface, nullptr) != S_OK) {
        DirectDrawSurface = nullptr;
        MessageBoxA(GameFullscreenWindow, "Your DirectDraw Device doesn't create a Primary Surface",
                    kErrorCaption, MB_OK);
        PostQuitMessage(1);
        return;
    }

    // The description is reused with its dwSize still set. The masks depend on the display: a
    // 5-6-5 layout gives 0xF800, 0x07E0 and 0x001F.
    desc.dwFlags = DDSD_PIXELFORMAT;
    if (DirectDrawSurface->GetSurfaceDesc(&desc) != S_OK) {
        MessageBoxA(GameFullscreenWindow, "Fail to get pixel-format", kErrorCaption, MB_OK);
        PostQuitMessage(0);
        return;
    }
    DerivePixelFormat(desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                      desc.ddpfPixelFormat.dwBBitMask);

    SetCursor(0);
}

void ReleaseDirectDraw() {
    ShowWindow(GameFullscreenWindow, SW_HIDE);
    // The surface goes before the object that created it, and the mode is restored while that
    // object still exists. Clearing the pointers makes a repeated call skip both.
    if (DirectDrawSurface != nullptr) {
        DirectDrawSurface->Release();
        DirectDrawSurface = nullptr;
    }
    if (DirectDrawObject != nullptr) {
        DirectDrawObject->RestoreDisplayMode();
        DirectDrawObject->Release();
        DirectDrawObject = nullptr;
    }
}
