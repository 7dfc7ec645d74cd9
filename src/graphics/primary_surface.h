// The primary surface everything is drawn to, and a scoped lock on it. The program's start-up creates
// the surface and stores it here; the render layers, the fade and screenshots use it. Main thread only.
#pragma once

#include "winshim/direct_draw.h"

#include <cstdint>

// The 640 x 480 primary surface; null before start-up and after shut-down.
extern IDirectDrawSurface* DirectDrawSurface;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Locks a rectangle of a surface for as long as it lives and unlocks it (which presents the surface)
// when it goes. Pixels() is null when the surface is null or has no memory.
class SurfaceLock {
public:
    SurfaceLock(IDirectDrawSurface* surface, const RECT* rect);
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    uint16_t* Pixels() const { return pixels; }
    uint16_t* Row(int y) const {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                           static_cast<intptr_t>(pitch) * y);
    }
    int Pitch() const { return pitch; }

private:
    IDirectDrawSurface* surface;
    RECT rect{};
    bool withRect = false;
    bool locked = false;
    uint16_t* pixels = nullptr;
    int pitch = 0;
};

// Restores a surface that reports it was lost; returns true when it had to.
bool RestoreIfLost(IDirectDrawSurface* surface);
