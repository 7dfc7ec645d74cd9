/*
 * Holds the primary surface pointer and ties each successful Lock to an Unlock through
 * SurfaceLock's lifetime.
 */
#include "graphics/primary_surface.h"

IDirectDrawSurface* DirectDrawSurface = nullptr;

SurfaceLock::SurfaceLock(IDirectDrawSurface* surface, const RECT* rect) : surface(surface) {
    if (surface == nullptr) {
        return;
    }
    if (rect != nullptr) {
        // Copied so the destructor can pass Unlock the same rectangle after the caller's is gone.
        this->rect = *rect;
        withRect = true;
    }
    DDSURFACEDESC desc{};
    desc.dwSize = kSurfaceDescSize;
    if (surface->Lock(withRect ? &this->rect : nullptr, &desc, 0, nullptr) != S_OK) {
        return;
    }
    // Set only on success, so a failed Lock is never unlocked.
    locked = true;
    pixels = static_cast<uint16_t*>(desc.lpSurface);
    pitch = desc.lPitch;
}

SurfaceLock::~SurfaceLock() {
    if (locked) {
        surface->Unlock(withRect ? &rect : nullptr);
    }
}

bool RestoreIfLost(IDirectDrawSurface* surface) {
    if (surface == nullptr || surface->IsLost() == S_OK) {
        return false;
    }
    surface->Restore();
    return true;
}
