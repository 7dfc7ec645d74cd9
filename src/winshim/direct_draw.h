// The DirectDraw object and surfaces the game draws with. A surface is a block of system memory plus a
// streaming texture of the same size; there is no page flipping, no blitting and no video memory, and
// every Unlock of any surface presents the whole surface through the platform layer. Main thread only.
#pragma once

#include "winshim/com_unknown.h"
#include "winshim/window_shim.h"

#include <cstdint>
#include <memory>

struct PlatWindow;
struct PlatTexture;

struct _DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
using DDPIXELFORMAT = _DDPIXELFORMAT;

struct _DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

// The surface description. Only the named fields are read or written by this layer; the rest keep the
// layout at the 112 bytes the layer writes into dwSize.
struct _DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwMipMapCount;
    DWORD dwAlphaBitDepth;
    void* lpSurface;
    _DDCOLORKEY ddckCKDestOverlay;
    _DDCOLORKEY ddckCKDestBlt;
    _DDCOLORKEY ddckCKSrcOverlay;
    _DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DWORD ddsCaps;
    DWORD dwReserved;
};
using DDSURFACEDESC = _DDSURFACEDESC;
constexpr DWORD kSurfaceDescSize = 112;
static_assert(sizeof(void*) != 8 || sizeof(DDSURFACEDESC) == kSurfaceDescSize);

// Description flags and capability bits.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;

// Cooperative-level flags the game passes (accepted and ignored).
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

class IDirectDrawSurface;

// Virtual operations after IUnknown's, in slot order.
class IDirectDraw : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, IUnknown* outer) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
};

class IDirectDrawSurface : public IUnknown {
public:
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(RECT* rect) = 0;
    virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                        void* effects) = 0;
};

// The DirectDraw object of one window. Release destroys it at once.
class CImpIDirectDraw : public IDirectDraw {
public:
    explicit CImpIDirectDraw(PlatWindow* window) : window_(window) {}

    HRESULT QueryInterface(REFIID iid, void** out) override; // always E_FAIL; *out untouched
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override;
    ~CImpIDirectDraw() override = default;
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return S_OK; }
    // Resizes a windowed window to the mode; the bit depth is ignored.
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
    // A primary surface is always 640x480; other surfaces take the described size (640x480 for fields
    // not given or 0). Succeeds even when the texture or the memory could not be made.
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, IUnknown* outer) override;
    HRESULT RestoreDisplayMode() override { return S_OK; }

    PlatWindow* Window() const { return window_; }

private:
    PlatWindow* window_;
};

// A 16-bit 5-6-5 surface in system memory. Rows are `pitch` bytes apart (the row length rounded up to 4).
class CImpIDirectDrawSurface : public IDirectDrawSurface {
public:
    CImpIDirectDrawSurface(PlatTexture* texture, int width, int height);

    HRESULT QueryInterface(REFIID iid, void** out) override; // always E_FAIL; *out untouched
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override;
    ~CImpIDirectDrawSurface() override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
    HRESULT IsLost() override { return S_OK; }
    HRESULT Restore() override { return S_OK; }
    // Hands out the memory directly (nothing blocks, nothing is copied); a rectangle moves the pointer and
    // narrows the reported size. Locking twice is allowed. A rectangle that is not inside the surface
    // fails with E_FAIL and no pointer.
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
    // Presents the whole surface, whatever rectangle was locked.
    HRESULT Unlock(RECT* rect) override;
    HRESULT Blt(RECT*, IDirectDrawSurface*, RECT*, DWORD, void*) override { return S_OK; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    uint16_t* Pixels() const { return pixels_.get(); }
    PlatTexture* Texture() const { return texture_; }
    RECT LockRect() const { return lockRect_; }
    bool LockedWithRect() const { return lockedWithRect_ != 0; }

private:
    PlatTexture* texture_;
    std::unique_ptr<uint16_t[]> pixels_;
    int pitch_;
    int width_;
    int height_;
    RECT lockRect_{};
    int lockedWithRect_ = 0;
};

// Runs WinShimInit and creates the DirectDraw object for the first window of the layer, creating a visible
// 640x480 window (with the latest CreateWindowExA class and title) when there is none. Called once at
// start-up. E_FAIL for a missing out pointer or when no window can be made.
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, IUnknown* outer);
