/*
 * Checks the window shim by calling its window functions and reading the results back. A table of
 * cases feeds WindowGeometryFor directly and needs no running shim, while the ShimTest cases
 * create real windows on a freshly started shim in windowed mode. Most of those follow one path:
 * create a window, act on its handle, then confirm what the lookups by handle, by title or by
 * order now answer. The handle counter outlives a shutdown, so tests compare handles with each
 * other and not with fixed numbers.
 */
#include "shim_fixture.h"

#include "platform/platform.h"

namespace {

// One row of the geometry table: the arguments for WindowGeometryFor and the result it must give.
// The name becomes the suffix of the test's name, so it must be unique and made of letters and
// digits, or googletest rejects the suite.
struct GeometryCase {
    const char* name;
    DWORD style;
    int x;
    int y;
    int width;
    int height;
    // Passed in directly, so these cases do not depend on ARGV_PLAY_IN_FULLSCREEN.
    bool fullscreen;
    WindowGeometry expected;
};

class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Compares field by field with EXPECT, so one run reports every field that differs.
TEST_P(WindowGeometryTest, FollowsTheWindowMode) {
    const GeometryCase& c = GetParam();
    const WindowGeometry g = WindowGeometryFor(c.style, c.x, c.y, c.width, c.height, c.fullscreen);
    EXPECT_EQ(g.x, c.expected.x);
    EXPECT_EQ(g.y, c.expected.y);
    EXPECT_EQ(g.width, c.expected.width);
    EXPECT_EQ(g.height, c.expected.height);
    EXPECT_EQ(g.flags, c.expected.flags);
}

constexpr DWORD kGameStyle = 0x80880000; // pop-up, border, system menu
// In Win32 this is 0x80000000, whose low 31 bits are all zero, just like position 0. That is why
// cases at 0 and cases at kDefault both expect a centred window.
constexpr int kDefault = CW_USEDEFAULT;

// In windowed mode the requested size is dropped: both 1920x1080 and 800x600 give 640x480. Full
// screen keeps the request unless it is unusable, as with 0 by -3, which falls back to 640x480.
// Flag 1 is expected only for a pop-up in full screen, while flag 2 follows the sizing frame in
// both modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, WindowGeometryTest,
    ::testing::Values(
        GeometryCase{"WindowedIgnoresTheSize",
                     kGameStyle,
                     0,
                     0,
                     1920,
                     1080,
                     false,
                     {kPlatCentred, kPlatCentred, 640, 480, 0}},
        GeometryCase{"FullscreenPopupIsBorderless",
                     kGameStyle,
                     0,
                     0,
                     1920,
                     1080,
                     true,
                     {kPlatCentred, kPlatCentred, 1920, 1080, 4 | 1}},
        GeometryCase{"FullscreenWithoutSizeUses640x480",
                     WS_VISIBLE,
                     0,
                     0,
                     0,
                     -3,
                     true,
                     {kPlatCentred, kPlatCentred, 640, 480, 4}},
        GeometryCase{
            "SizingFrameIsResizableInBothModes", WS_THICKFRAME, 7, 9, 800, 600, false, {7, 9, 640, 480, 2}},
        GeometryCase{"SizingFrameFullscreen",
                     WS_THICKFRAME | WS_POPUP,
                     7,
                     9,
                     800,
                     600,
                     true,
                     {7, 9, 800, 600, 1 | 2 | 4}},
        GeometryCase{"DefaultPositionIsCentred",
                     0,
                     kDefault,
                     kDefault,
                     640,
                     480,
                     false,
                     {kPlatCentred, kPlatCentred, 640, 480, 0}},
        // Only the low 31 bits decide: 0x80000001 and negative positions are kept as given.
        GeometryCase{"OtherPositionsAreKept",
                     0,
                     int(0x80000001u),
                     -20,
                     640,
                     480,
                     false,
                     {int(0x80000001u), -20, 640, 480, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The third window gets second + 1 although the first handle is free by then, so a stale handle
// can never reach a newer window.
TEST_F(ShimTest, HandlesCountUpAndAreNeverReused) {
    const HWND first = MakeWindow("first");
    const HWND second = MakeWindow("second");
    ASSERT_NE(first, 0u);
    EXPECT_GE(first, kFirstHwnd);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(WinShimFirstWindow(), first);
    EXPECT_NE(WinShimWindow(first), nullptr);

    EXPECT_EQ(CloseWindow(first), 1);
    EXPECT_EQ(WinShimWindow(first), nullptr);
    EXPECT_EQ(WinShimFirstWindow(), second);
    EXPECT_EQ(MakeWindow("third"), second + 1);
    EXPECT_EQ(CloseWindow(first), 0) << "a closed handle is unknown";
}

// The window mode decides the platform window: full screen by default, a plain window with --window.
TEST_F(ShimTest, WindowModeDecidesFullscreen) {
    // SetUp left the flag at 0, so this window is a plain one. The flag is raised before the next
    // creation, and TearDown puts it back to 1 in any case.
    const HWND windowed = MakeWindow("windowed", kGameStyle);
    ARGV_PLAY_IN_FULLSCREEN = 1;
    const HWND fullscreen = CreateWindowExA(0, "Brimwold", "full", kGameStyle, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(windowed, 0u);
    ASSERT_NE(fullscreen, 0u);
    // Still windowed although the flag is now 1: the mode is taken when a window is created, and
    // later changes leave existing windows alone.
    EXPECT_FALSE(plat_window_is_fullscreen(WinShimWindow(windowed)));
    EXPECT_TRUE(plat_window_is_fullscreen(WinShimWindow(fullscreen)));
    EXPECT_EQ(ShowWindow(fullscreen, SW_SHOW), 1);
}

// The platform must be down before the last MakeWindow, which has to succeed without another
// WinShimInit. TearDown then shuts the shim down a second time.
TEST_F(ShimTest, ShutdownForgetsEveryWindow) {
    const HWND window = MakeWindow("short-lived");
    WinShimShutdown();
    EXPECT_EQ(WinShimWindow(window), nullptr);
    EXPECT_EQ(WinShimFirstWindow(), 0u);
    EXPECT_EQ(FindWindowA(nullptr, "short-lived"), 0u);
    EXPECT_FALSE(plat_is_initialized());
    EXPECT_EQ(MakeWindow("after"), window + 1) << "handles are not reused after a restart either";
}

// No window exists at this point, so any number is an unknown handle; each call must answer 0 or
// null.
TEST_F(ShimTest, UnknownHandlesDoNothing) {
    const HWND unknown = 0xDEAD;
    EXPECT_EQ(WinShimWindow(unknown), nullptr);
    EXPECT_EQ(ShowWindow(unknown, SW_SHOW), 0);
    EXPECT_EQ(CloseWindow(unknown), 0);
    EXPECT_EQ(SetForegroundWindow(unknown), 0);
    EXPECT_EQ(GetWindowLongA(unknown, GWL_STYLE), 0);
    EXPECT_EQ(WinShimFirstWindow(), 0u);
}

// The answer is 1 even for SW_SHOW straight after SW_HIDE, where Win32 would report the earlier
// hidden state with 0. Here it only says that the handle is known.
TEST_F(ShimTest, ShowCommandsAnswerForKnownHandles) {
    const HWND window = MakeWindow("show");
    for (int command : {SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_RESTORE, 3, 42}) {
        EXPECT_EQ(ShowWindow(window, command), 1) << command;
    }
    EXPECT_EQ(SetForegroundWindow(window), 1);
}

// kGameStyle has its top bit set, so it comes back as a negative LONG; the casts make both sides
// signed.
TEST_F(ShimTest, StyleIsStoredAtCreationAndChangedBySetWindowLong) {
    const HWND window = MakeWindow("styled", kGameStyle);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), LONG(kGameStyle));
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, 0x1234), LONG(kGameStyle));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0x1234);
}

// The stored value is pointer-sized. Without sign extension, -5 would be held as 4294967291 on a
// 64-bit build and the comparison with intptr_t(-5) would fail.
TEST_F(ShimTest, UserDataIsSignExtendedAndReturnsThePreviousValue) {
    const HWND window = MakeWindow("data");
    EXPECT_EQ(SetWindowLongA(window, GWL_USERDATA, -5), 0) << "the first set returns 0";
    EXPECT_EQ(g_windowUserData[window], intptr_t(-5));
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), -5);
    EXPECT_EQ(SetWindowLongA(window, GWL_USERDATA, 77), -5);
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 77);
}

// The second set at index -4 returns 0 and not 12, which shows that the first value was dropped.
TEST_F(ShimTest, SetWindowLongStoresEvenForUnknownHandlesButOnlyForKnownIndices) {
    const HWND unknown = 0xBEEF;
    EXPECT_EQ(SetWindowLongA(unknown, GWL_STYLE, 99), 0);
    EXPECT_EQ(GetWindowLongA(unknown, GWL_STYLE), 99);
    EXPECT_EQ(SetWindowLongA(unknown, -4, 12), 0);
    EXPECT_EQ(GetWindowLongA(unknown, -4), 0);
    EXPECT_EQ(SetWindowLongA(unknown, -4, 13), 0);
}

// Style and user data are both nonzero before the close, so reading 0 afterwards proves that they
// were removed.
TEST_F(ShimTest, CloseWindowForgetsEverythingOfTheHandle) {
    const HWND window = MakeWindow("closing", kGameStyle);
    SetWindowLongA(window, GWL_USERDATA, 5);
    ASSERT_EQ(CloseWindow(window), 1);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 0);
    EXPECT_EQ(FindWindowA(nullptr, "closing"), 0u);
}

// A null title is replaced by "Window", which can then be searched for. Two windows share a title
// to show that the lower handle wins until it is closed.
TEST_F(ShimTest, FindWindowMatchesTheTitleOnly) {
    const HWND game = MakeWindow("\"MORVIK\" Brimwold");
    const HWND twin = MakeWindow("\"MORVIK\" Brimwold");
    const HWND untitled = MakeWindow(nullptr);
    EXPECT_EQ(FindWindowA("Brimwold", nullptr), 0u) << "the class name is ignored";
    EXPECT_EQ(FindWindowA("Other", "\"MORVIK\" Brimwold"), game) << "first in handle order";
    EXPECT_EQ(FindWindowA(nullptr, "\"MORVIK\" brimwold"), 0u) << "byte for byte";
    EXPECT_EQ(FindWindowA(nullptr, "Window"), untitled);
    EXPECT_STREQ(plat_window_title(WinShimWindow(untitled)), "Window");
    CloseWindow(game);
    EXPECT_EQ(FindWindowA(nullptr, "\"MORVIK\" Brimwold"), twin);
}

// These are the raw arguments of the last call: a null title is remembered as null, not as the
// "Window" that the window itself receives.
TEST_F(ShimTest, LatestCreateWindowArgumentsAreRemembered) {
    MakeWindow("remembered");
    EXPECT_STREQ(WinShimLastWindowClassName(), "Brimwold");
    EXPECT_STREQ(WinShimLastWindowTitle(), "remembered");
    CreateWindowExA(0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(WinShimLastWindowClassName(), nullptr);
    EXPECT_EQ(WinShimLastWindowTitle(), nullptr);
}

TEST_F(ShimTest, SystemMetricsAndStockObjects) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    for (int index : {2, 3, -1, 80}) {
        EXPECT_EQ(GetSystemMetrics(index), 0) << index;
    }
    // The handle is the index plus one (BLACK_BRUSH is 4, giving 5), so index 0 still yields a
    // nonnull object.
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), HGDIOBJ(5));
    EXPECT_EQ(GetStockObject(0), HGDIOBJ(1));
    WNDCLASSA windowClass{};
    EXPECT_EQ(RegisterClassA(&windowClass), 1);
}

} // namespace
