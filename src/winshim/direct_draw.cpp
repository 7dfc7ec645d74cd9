// The DirectDraw object and its surfaces. Surfaces live in system memory; each unlock converts and shows
// the whole surface through the platform's presentation.
#include "winshim/direct_draw.h"

#include "platform/platform.h"

#include <cstring>
#include <new>

namespace {

constexpr int kPrimaryWidth = 640;
constexpr int kPrimaryHeight = 480;
constexpr DWORD kPixelFormatSize = 32;
constexpr DWORD kBitsPerPixel = 16;
constexpr DWORD kRedMask = 0xF800;
constexpr DWORD kGreenMask = 0x07E0;
constexpr DWORD kBlueMask = 0x001F;
constexpr DWORD kLockFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
constexpr DWORD kLargestSide = 4096; // per side; the game itself only makes 640x480

void Write565Format(DDPIXELFORMAT* format) {
    format->dwSize = kPixelFormatSize;
    format->dwRGBBitCount = kBitsPerPixel;
    format->dwRBitMask = kRedMask;
    format->dwGBitMask = kGreenMask;
    format->dwBBitMask = kBlueMask;
}

bool InsideSurface(const RECT& rect, int width, int height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right <= width && rect.bottom <= height;
}

// The row length in bytes rounded up to a multiple of 4.
int PitchFor(int width) {
    return (width * 2 + 3) & ~3;
}

} // namespace

HRESULT CImpIDirectDraw::QueryInterface(REFIID, void**) {
    return E_FAIL;
}

uint32_t CImpIDirectDraw::Release() {
    delete this;
    return 0;
}

HRESULT CImpIDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD /*bitsPerPixel*/) {
    if (window_ != nullptr && !plat_window_is_fullscreen(window_)) {
        plat_window_set_size(window_, int(width), int(height));
    }
    return S_OK;
}

HRESULT CImpIDirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, IUnknown* /*outer*/) {
    DWORD width = kPrimaryWidth;
    DWORD height = kPrimaryHeight;
    const bool primary =
        desc != nullptr && (desc->dwFlags & DDSD_CAPS) != 0 && (desc->ddsCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    if (desc != nullptr && !primary) {
        if ((desc->dwFlags & DDSD_WIDTH) != 0 && desc->dwWidth != 0) {
            width = desc->dwWidth;
        }
        if ((desc->dwFlags & DDSD_HEIGHT) != 0 && desc->dwHeight != 0) {
            height = desc->dwHeight;
        }
    }
    // A size beyond any display gets neither texture nor memory (it locks with no pointer) instead of an
    // allocation that cannot succeed.
    const bool drawable = width <= kLargestSide && height <= kLargestSide;
    PlatTexture* texture = drawable ? plat_texture_create(window_, int(width), int(height)) : nullptr;
    auto* surface =
        new CImpIDirectDrawSurface(texture, drawable ? int(width) : 0, drawable ? int(height) : 0);
    if (out != nullptr) {
        *out = surface;
    } else {
        surface->Release();
    }
    return S_OK;
}

CImpIDirectDrawSurface::CImpIDirectDrawSurface(PlatTexture* texture, int width, int height)
    : texture_(texture), pitch_(PitchFor(width)), width_(width), height_(height) {
    // Zero-filled memory, or none when it cannot be had: the surface then locks with no pointer.
    const size_t bytes = size_t(pitch_) * size_t(height_);
    if (bytes > 0) {
        pixels_.reset(new (std::nothrow) uint16_t[bytes / 2]());
    }
}

CImpIDirectDrawSurface::~CImpIDirectDrawSurface() {
    plat_texture_destroy(texture_);
}

HRESULT CImpIDirectDrawSurface::QueryInterface(REFIID, void**) {
    return E_FAIL;
}

uint32_t CImpIDirectDrawSurface::Release() {
    delete this;
    return 0;
}

HRESULT CImpIDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
    if (desc == nullptr) {
        return S_OK;
    }
    std::memset(desc, 0, kSurfaceDescSize);
    desc->dwSize = kSurfaceDescSize;
    desc->dwHeight = DWORD(height_);
    desc->dwWidth = DWORD(width_);
    Write565Format(&desc->ddpfPixelFormat);
    return S_OK;
}

HRESULT CImpIDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD /*flags*/, HANDLE /*event*/) {
    if (desc == nullptr) {
        return S_OK;
    }
    desc->dwSize = kSurfaceDescSize;
    desc->dwFlags = kLockFlags;
    desc->dwHeight = DWORD(height_);
    desc->dwWidth = DWORD(width_);
    desc->lPitch = pitch_;
    auto* memory = reinterpret_cast<unsigned char*>(pixels_.get());
    if (rect != nullptr && !InsideSurface(*rect, width_, height_)) {
        // A pointer outside the memory would let the caller write past it: refuse the lock instead.
        desc->lpSurface = nullptr;
        return E_FAIL;
    }
    if (rect != nullptr) {
        lockRect_ = *rect;
        lockedWithRect_ = 1;
        if (memory != nullptr) {
            memory += ptrdiff_t(pitch_) * rect->top + 2 * ptrdiff_t(rect->left);
            desc->dwHeight = DWORD(rect->bottom - rect->top);
            desc->dwWidth = DWORD(rect->right - rect->left);
        }
    } else {
        lockRect_ = {0, 0, width_, height_};
        lockedWithRect_ = 0;
    }
    desc->lpSurface = memory;
    Write565Format(&desc->ddpfPixelFormat);
    return S_OK;
}

HRESULT CImpIDirectDrawSurface::Unlock(RECT* /*rect*/) {
    lockedWithRect_ = 0;
    if (pixels_ != nullptr && texture_ != nullptr) {
        plat_present(texture_, pixels_.get(), pitch_);
    }
    return S_OK;
}

HRESULT DirectDrawCreate(GUID* /*driver*/, IDirectDraw** out, IUnknown* /*outer*/) {
    WinShimInit();
    if (out == nullptr) {
        return E_FAIL;
    }
    HWND window = WinShimFirstWindow();
    if (window == 0) {
        window = CreateWindowExA(0, WinShimLastWindowClassName(), WinShimLastWindowTitle(), WS_VISIBLE,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, 0, 0, 0, nullptr);
        if (window == 0) {
            return E_FAIL;
        }
    }
    *out = new CImpIDirectDraw(WinShimWindow(window));
    return S_OK;
}
