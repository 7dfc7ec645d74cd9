/*
 * Tests the DirectDraw shim from creation through surface sizes, locking and presentation to
 * release. A surface is 16-bit memory in 565 format: Lock hands out a pointer into it, and Unlock
 * converts the memory into a 32-bit texture and presents a frame. Tests reach through the
 * interface to the implementing class to compare that memory, the texture and the recorded lock
 * state. The fixture opens a window before creating the DirectDraw object, since creation would
 * otherwise open one itself.
 */
#include "shim_fixture.h"

#include "platform/plat_texture.h"
#include "platform/platform.h"
#include "winshim/direct_draw.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Surfaces are given up through Release, as COM objects are, so the smart pointer must not use
// delete. A null pointer never reaches this deleter.
struct ReleaseSurface {
    void operator()(IDirectDrawSurface* surface) const { surface->Release(); }
};
using SurfacePtr = std::unique_ptr<IDirectDrawSurface, ReleaseSurface>;

class DirectDrawTest : public ShimTest {
protected:
    void SetUp() override {
        ShimTest::SetUp();
        // Must come before DirectDrawCreate, so that the object takes this window;
        // DisplayCallsSucceed relies on the two being the same.
        window = MakeWindow("\"MORVIK\" Brimwold");
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), S_OK);
        ASSERT_NE(directDraw, nullptr);
    }
    void TearDown() override {
        // The pointer is still null if SetUp stopped at a failed assertion. Surfaces held by a
        // test body are already released by now, before the object that created them.
        if (directDraw != nullptr) {
            directDraw->Release();
        }
        ShimTest::TearDown();
    }

    // Takes the description by value, so the call works on a copy and a test can go on using its
    // own. If creation fails, the expectation is recorded and the result may be null, which is why
    // tests that go on to use it assert first.
    SurfacePtr Create(DDSURFACEDESC desc) {
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), S_OK);
        return SurfacePtr(surface);
    }
    // Gives no width or height; a primary surface is 640x480 whatever the description says.
    SurfacePtr CreatePrimary() {
        DDSURFACEDESC desc{};
        desc.dwSize = 108;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        return Create(desc);
    }
    // The cast is unchecked and relies on the surface coming from this shim. The returned pointer
    // owns nothing and is valid while the SurfacePtr lives.
    static CImpIDirectDrawSurface* Impl(const SurfacePtr& surface) {
        return static_cast<CImpIDirectDrawSurface*>(surface.get());
    }

    HWND window = 0;
    IDirectDraw* directDraw = nullptr;
};

struct SizeCase {
    const char* name;
    DWORD flags;
    DWORD caps;
    DWORD width;
    DWORD height;
    int expectedWidth;
    int expectedHeight;
    int expectedPitch;
};

class SurfaceSizeTest : public DirectDrawTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SurfaceSizeTest, TakesTheDescribedSize) {
    const SizeCase& c = GetParam();
    DDSURFACEDESC desc{};
    desc.dwFlags = c.flags;
    desc.ddsCaps = c.caps;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    SurfacePtr surface = Create(desc);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Impl(surface)->Width(), c.expectedWidth);
    EXPECT_EQ(Impl(surface)->Height(), c.expectedHeight);
    EXPECT_EQ(Impl(surface)->Pitch(), c.expectedPitch);
    ASSERT_NE(Impl(surface)->Pixels(), nullptr);
    // Goes through the whole pitch of each row, so padding bytes must be zero as well.
    const auto* bytes = reinterpret_cast<const unsigned char*>(Impl(surface)->Pixels());
    for (int i = 0; i < c.expectedPitch * c.expectedHeight; ++i) {
        ASSERT_EQ(bytes[i], 0) << "memory starts zeroed, byte " << i;
    }
}

constexpr DWORD kWH = DDSD_WIDTH | DDSD_HEIGHT;
constexpr DWORD kPrimaryCaps = DDSCAPS_PRIMARYSURFACE;

// The pitch is two bytes per pixel rounded up to a multiple of four: width 101 gives 202, then
// 204, and width 3 gives 6, then 8. A field counts when its flag is set, and each dimension falls
// back on its own, so a lone height of 60 gives 640x60. Primary caps without DDSD_CAPS are ignored
// too, which leaves the described 320x200 in force.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, SurfaceSizeTest,
    ::testing::Values(SizeCase{"PrimaryIgnoresWidth", DDSD_CAPS | kWH, kPrimaryCaps, 320, 200, 640, 480,
                               1280},
                      SizeCase{"PrimaryCapsNeedTheCapsFlag", kWH, kPrimaryCaps, 320, 200, 320, 200, 640},
                      SizeCase{"ZeroWidthGives640", kWH, 0, 0, 10, 640, 10, 1280},
                      SizeCase{"OddWidthPadsThePitch", kWH, 0, 101, 3, 101, 3, 204},
                      SizeCase{"OnePixel", kWH, 0, 1, 1, 1, 1, 4},
                      SizeCase{"ThreePixels", kWH, 0, 3, 1, 3, 1, 8},
                      SizeCase{"UnflaggedSizesAreIgnored", DDSD_CAPS, 0, 50, 60, 640, 480, 1280},
                      SizeCase{"OnlyHeightFlagged", DDSD_HEIGHT, 0, 50, 60, 640, 60, 1280}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectDrawTest, CreateSurfaceWithoutDescriptionIs640x480) {
    IDirectDrawSurface* raw = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(nullptr, &raw, nullptr), S_OK);
    SurfacePtr surface(raw);
    EXPECT_EQ(Impl(surface)->Width(), 640);
    EXPECT_EQ(Impl(surface)->Height(), 480);
    // With nowhere to put the result the call still reports success.
    EXPECT_EQ(directDraw->CreateSurface(nullptr, nullptr, nullptr), S_OK)
        << "nothing to store, nothing leaks";
}

// A size no display has would need gigabytes: such a surface has no memory and locks with no pointer.
TEST_F(DirectDrawTest, ImpossibleSizeGivesASurfaceWithoutMemory) {
    // Creation itself succeeds, so callers learn of the missing memory from a null pointer at the
    // lock and not from an error code.
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 0xFFFFFFFF;
    desc.dwHeight = 100000;
    SurfacePtr surface = Create(desc);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Impl(surface)->Pixels(), nullptr);
    EXPECT_EQ(Impl(surface)->Texture(), nullptr);
    DDSURFACEDESC lock{};
    // Set to something other than null first, so the check below proves that Lock wrote the null.
    lock.lpSurface = &lock;
    EXPECT_EQ(surface->Lock(nullptr, &lock, 0, nullptr), S_OK);
    EXPECT_EQ(lock.lpSurface, nullptr);
    // The frame counter is global and earlier tests may have raised it, so the test compares
    // against a reading taken just before the unlock.
    const unsigned long before = plat_frames_presented();
    EXPECT_EQ(surface->Unlock(nullptr), S_OK);
    EXPECT_EQ(plat_frames_presented(), before) << "nothing to present";
}

TEST_F(DirectDrawTest, SurfaceDescriptionReportsThe565Format) {
    SurfacePtr surface = CreatePrimary();
    DDSURFACEDESC desc;
    // Filling with 0xFF makes the zeros expected below meaningful: each has to be written by the
    // call.
    std::memset(&desc, 0xFF, sizeof desc);
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), S_OK);
    EXPECT_EQ(desc.dwSize, 112u);
    EXPECT_EQ(desc.dwFlags, 0u);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.dwHeight, 480u);
    // Pitch and pointer are reported as zero and null here. A caller gets the real values from
    // Lock.
    EXPECT_EQ(desc.lPitch, 0);
    EXPECT_EQ(desc.lpSurface, nullptr);
    EXPECT_EQ(desc.ddsCaps, 0u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwSize, 32u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, 0x001Fu);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0u);
    EXPECT_EQ(surface->GetSurfaceDesc(nullptr), S_OK);
}

TEST_F(DirectDrawTest, LockWithARectangleMovesThePointerAndNarrowsTheSize) {
    SurfacePtr surface = CreatePrimary();
    RECT rect{10, 20, 110, 70};
    DDSURFACEDESC desc{};
    ASSERT_EQ(surface->Lock(&rect, &desc, 1, nullptr), S_OK);
    const auto* base = reinterpret_cast<unsigned char*>(Impl(surface)->Pixels());
    // Row 20 starts 20 * 1280 bytes in, and 10 pixels of two bytes add 20 more, 25620 in all.
    EXPECT_EQ(static_cast<unsigned char*>(desc.lpSurface) - base, 20 * 1280 + 20);
    // Right and bottom are exclusive: 70 - 20 = 50 rows and 110 - 10 = 100 columns. The pitch
    // stays that of the full surface, because stepping down a row still crosses its whole width.
    EXPECT_EQ(desc.dwHeight, 50u);
    EXPECT_EQ(desc.dwWidth, 100u);
    EXPECT_EQ(desc.lPitch, 1280);
    EXPECT_EQ(desc.dwSize, 112u);
    EXPECT_EQ(desc.dwFlags, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_TRUE(Impl(surface)->LockedWithRect());
    EXPECT_EQ(Impl(surface)->LockRect().bottom, 70);

    // Locking again without a rectangle is allowed and gives the whole surface.
    ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), S_OK);
    // The second lock replaces the first one's rectangle. Without a rectangle the recorded area is
    // the full surface, so LockRect can be used in either case.
    EXPECT_EQ(desc.lpSurface, base);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.dwHeight, 480u);
    EXPECT_FALSE(Impl(surface)->LockedWithRect());
    const RECT whole = Impl(surface)->LockRect();
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, 640);
    EXPECT_EQ(whole.bottom, 480);
    EXPECT_EQ(surface->Lock(nullptr, nullptr, 0, nullptr), S_OK);
}

struct BadRectCase {
    const char* name;
    RECT rect;
};

class LockRectangleTest : public DirectDrawTest, public ::testing::WithParamInterface<BadRectCase> {};

// A rectangle reaching outside the memory would hand out a pointer past it; the lock is refused.
TEST_P(LockRectangleTest, OutsideTheSurfaceIsRefused) {
    SurfacePtr surface = CreatePrimary();
    RECT rect = GetParam().rect;
    DDSURFACEDESC desc{};
    // Points at something real beforehand, so the null below shows that a refused lock clears the
    // pointer instead of leaving an old one for the caller to write through.
    desc.lpSurface = &desc;
    EXPECT_EQ(surface->Lock(&rect, &desc, 0, nullptr), E_FAIL);
    EXPECT_EQ(desc.lpSurface, nullptr);
}

// Each rectangle breaks one bound or more. An edge at 641 or 481 is one past the limit, since 640
// and 480 are the highest exclusive edges. The inverted one lies inside the surface but has its
// left edge, 20, beyond its right edge, 10.
INSTANTIATE_TEST_SUITE_P(Rectangles, LockRectangleTest,
                         ::testing::Values(BadRectCase{"NegativeLeft", {-1, 0, 10, 10}},
                                           BadRectCase{"NegativeTop", {0, -1, 10, 10}},
                                           BadRectCase{"PastTheRight", {600, 0, 641, 10}},
                                           BadRectCase{"PastTheBottom", {0, 400, 10, 481}},
                                           BadRectCase{"Inverted", {20, 20, 10, 30}},
                                           BadRectCase{"FarAway", {100000, 100000, 100001, 100001}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectDrawTest, RectangleCoveringTheWholeSurfaceIsAccepted) {
    SurfacePtr surface = CreatePrimary();
    RECT rect{0, 0, 640, 480};
    DDSURFACEDESC desc{};
    EXPECT_EQ(surface->Lock(&rect, &desc, 0, nullptr), S_OK);
    EXPECT_EQ(desc.lpSurface, Impl(surface)->Pixels());
    // An empty rectangle at the far corner passes too: its edges equal the limits and are not
    // inverted.
    RECT empty{640, 480, 640, 480};
    EXPECT_EQ(surface->Lock(&empty, &desc, 0, nullptr), S_OK);
}

// Whatever rectangle was locked, the unlock presents every pixel of the surface, once.
TEST_F(DirectDrawTest, EveryUnlockPresentsTheWholeSurface) {
    SurfacePtr surface = CreatePrimary();
    PlatTexture* texture = Impl(surface)->Texture();
    ASSERT_NE(texture, nullptr);
    // The texture holds one 32-bit value per pixel without row padding, so it is indexed by y *
    // 640 + x. The surface memory uses the same index here, as 1280 bytes are exactly 640 words.
    ASSERT_EQ(texture->pixels.size(), 640u * 480u);

    uint16_t* memory = Impl(surface)->Pixels();
    memory[0] = 0xF800;               // outside the locked rectangle, top-left
    memory[479 * 640 + 639] = 0x001F; // outside, bottom-right
    RECT rect{10, 20, 110, 70};
    DDSURFACEDESC desc{};
    ASSERT_EQ(surface->Lock(&rect, &desc, 0, nullptr), S_OK);
    // The pointer already includes the rectangle's offset, so element 0 is pixel (10, 20).
    static_cast<uint16_t*>(desc.lpSurface)[0] = 0x07E0; // (10, 20)

    const unsigned long before = plat_frames_presented();
    ASSERT_EQ(surface->Unlock(&rect), S_OK);
    EXPECT_EQ(plat_frames_presented(), before + 1);
    // Unlock also forgets the locked rectangle.
    EXPECT_FALSE(Impl(surface)->LockedWithRect());
    // A full 565 channel widens to 0xFF and alpha is always opaque: 0xF800 becomes 0xFFFF0000. An
    // untouched zero pixel therefore turns into opaque black, 0xFF000000, not into a transparent
    // one.
    EXPECT_EQ(texture->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(texture->pixels[479 * 640 + 639], 0xFF0000FFu);
    EXPECT_EQ(texture->pixels[20 * 640 + 10], 0xFF00FF00u);
    EXPECT_EQ(texture->pixels[1], 0xFF000000u);

    ASSERT_EQ(surface->Unlock(nullptr), S_OK) << "an unlock without a lock still presents";
    EXPECT_EQ(plat_frames_presented(), before + 2);
}

TEST_F(DirectDrawTest, OddWidthSurfacePresentsThroughItsPitch) {
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 101;
    desc.dwHeight = 2;
    SurfacePtr surface = Create(desc);
    uint16_t* memory = Impl(surface)->Pixels();
    // The two rows are 102 words apart in surface memory but 101 pixels apart in the texture, so
    // word 102 must arrive at texture index 101. Copying the memory straight through would put the
    // red padding word there instead.
    memory[102] = 0xFFFF; // first pixel of the second row, 204 bytes in
    memory[101] = 0xF800; // the padding word of the first row is not a pixel
    ASSERT_EQ(surface->Unlock(nullptr), S_OK);
    const PlatTexture* texture = Impl(surface)->Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels[101], 0xFFFFFFFFu);
    EXPECT_EQ(texture->pixels[100], 0xFF000000u);
}

TEST_F(DirectDrawTest, QueryInterfaceFailsAndLeavesTheOutPointer) {
    SurfacePtr surface = CreatePrimary();
    const IID iid{};
    int marker = 0;
    // The marker's address shows whether the out pointer was touched, which a null start value
    // could not tell apart from being cleared.
    void* out = &marker;
    EXPECT_EQ(directDraw->QueryInterface(iid, &out), E_FAIL);
    EXPECT_EQ(out, &marker);
    EXPECT_EQ(surface->QueryInterface(iid, &out), E_FAIL);
    EXPECT_EQ(out, &marker);
    // AddRef answers 1 even though the test already holds the object. The fixture still releases
    // each object once after these calls.
    EXPECT_EQ(directDraw->AddRef(), 1u);
    EXPECT_EQ(surface->AddRef(), 1u);
}

TEST_F(DirectDrawTest, BltChangesNoPixelAndSurfacesAreNeverLost) {
    SurfacePtr target = CreatePrimary();
    SurfacePtr source = CreatePrimary();
    // Fills the source with a non-zero pattern, so any copied byte would show up in the target,
    // which starts zeroed.
    std::memset(Impl(source)->Pixels(), 0x5A, 1280 * 480);
    RECT rect{0, 0, 640, 480};
    // Blt reports success without copying. Pixels reach the screen by being written into locked
    // memory and presented by Unlock.
    EXPECT_EQ(target->Blt(&rect, source.get(), &rect, 0, nullptr), S_OK);
    const auto* bytes = reinterpret_cast<const unsigned char*>(Impl(target)->Pixels());
    for (int i = 0; i < 1280 * 480; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(target->IsLost(), S_OK);
    EXPECT_EQ(target->Restore(), S_OK);
}

TEST_F(DirectDrawTest, DisplayCallsSucceed) {
    EXPECT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT),
              S_OK);
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), S_OK);
    EXPECT_EQ(directDraw->RestoreDisplayMode(), S_OK);
    // The object took over the window opened in SetUp and did not make another.
    EXPECT_EQ(static_cast<CImpIDirectDraw*>(directDraw)->Window(), WinShimWindow(window));
}

TEST_F(ShimTest, DirectDrawCreateNeedsAnOutPointer) {
    // There would be nowhere to return the object, so this fails, unlike CreateSurface, which
    // accepts a null out pointer.
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), E_FAIL);
}

// Without a window of the game's own, DirectDrawCreate makes one with the latest class and title.
TEST_F(ShimTest, DirectDrawCreateMakesAWindowWhenThereIsNone) {
    // Uses the plain ShimTest fixture because DirectDrawTest would already have a window open.
    // Opening and closing one first leaves a latest class and title to be reused.
    const HWND closed = MakeWindow("latest title");
    CloseWindow(closed);
    ASSERT_EQ(WinShimFirstWindow(), 0u);
    IDirectDraw* directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), S_OK);
    const HWND made = WinShimFirstWindow();
    // Handles keep counting up, so the closed window's number is not given out again.
    EXPECT_EQ(made, closed + 1);
    EXPECT_EQ(FindWindowA(nullptr, "latest title"), made);
    EXPECT_EQ(static_cast<CImpIDirectDraw*>(directDraw)->Window(), WinShimWindow(made));
    EXPECT_EQ(GetWindowLongA(made, GWL_STYLE), LONG(WS_VISIBLE));
    // No fixture cleans up this object, so the test releases it. The returned zero says that no
    // reference is left.
    EXPECT_EQ(directDraw->Release(), 0u);
}

} // namespace
