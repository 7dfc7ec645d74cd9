/*
 * Checks the Win32 message calls that the shim builds on a queue of its own and on platform
 * events. PostQuitMessage appends to g_messageQueue and sets g_quitPosted; PeekMessageA and
 * GetMessageA then hand the message out. TranslatePlatEvent turns one platform event into a MSG
 * and, for a quit request, posts the quit as well. Since queue, flag and platform events are
 * global, tests that need a known start drain the events first.
 */
#include "shim_fixture.h"

#include "platform/platform.h"

#include <cstring>
#include <string>

namespace {

// Takes every pending platform event, so a test starts with only what it queues itself.
void DrainPlatformEvents() {
    PlatEvent event;
    // The limit of 1000 ends the loop even if the platform keeps delivering events.
    for (int i = 0; i < 1000 && plat_poll_event(&event, false) != 0; ++i) {
    }
}

TEST_F(ShimTest, QuitStaysQueuedUntilRemoved) {
    DrainPlatformEvents();
    PostQuitMessage(3);
    EXPECT_TRUE(g_quitPosted);
    for (int i = 0; i < 3; ++i) {
        MSG msg{};
        // Flags of 0 only look at the message, so all three rounds see the same quit.
        ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, 0), 1);
        EXPECT_EQ(msg.message, WM_QUIT);
        EXPECT_EQ(msg.wParam, 3u);
        EXPECT_EQ(msg.hwnd, 0u);
        EXPECT_EQ(msg.time, 0u);
    }
    MSG msg{};
    ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, 7), 1) << "any non-zero flags remove";
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_TRUE(g_messageQueue.empty());
    EXPECT_TRUE(g_quitPosted) << "once posted, the quit stays posted";
    // The flag that stays set doesn't produce a second quit; only a queued message does.
    EXPECT_EQ(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE), 0);
}

TEST_F(ShimTest, QuitMessagesKeepTheirOrder) {
    PostQuitMessage(1);
    PostQuitMessage(2);
    MSG msg{};
    ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 2u);
}

// A platform quit request comes back first as message 0; the quit itself follows at the next call.
TEST_F(ShimTest, PlatformQuitRequestPostsTheQuitMessage) {
    DrainPlatformEvents();
    PlatEvent quit{PlatEventQuit, 0, 0, 0, 0};
    MSG msg{};
    // A junk value, so the 0 checked below must have been written by the translation.
    msg.message = 999;
    TranslatePlatEvent(quit, &msg);
    EXPECT_EQ(msg.message, 0u);
    EXPECT_TRUE(g_quitPosted);
    ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(ShimTest, GetMessageReturnsZeroForAPostedQuitWithoutWaiting) {
    PostQuitMessage(4);
    MSG msg{};
    // The result 0 is what ends a Win32 message loop, yet the message is still filled in and taken
    // off the queue.
    EXPECT_EQ(GetMessageA(&msg, 0, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_TRUE(g_messageQueue.empty());
}

struct TranslationCase {
    const char* name;
    PlatEvent event;
    UINT message;
    DWORD wParam;
    LONG x;
    LONG y;
};

class EventTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(EventTranslationTest, BecomesTheWin32Message) {
    const TranslationCase& c = GetParam();
    MSG msg;
    // Filled with junk so that every field checked below has to be set by the translation, the
    // zero ones included.
    std::memset(&msg, 0xAB, sizeof msg);
    // Read before the translation, so the message's time stamp can't be earlier. The flag check at
    // the end needs g_quitPosted to be clear when the test starts.
    const uint32_t before = plat_ticks_ms();
    TranslatePlatEvent(c.event, &msg);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.wParam);
    EXPECT_EQ(msg.pt.x, c.x);
    EXPECT_EQ(msg.pt.y, c.y);
    EXPECT_EQ(msg.hwnd, 0u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_GE(msg.time, before);
    EXPECT_FALSE(g_quitPosted);
}

// Only button and motion events carry a point. The rows Other and Unknown hold 5.0, 5.0 and still
// expect 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTranslationTest,
    ::testing::Values(
        TranslationCase{"KeyDown", {PlatEventKeyDown, 0x1B, 0, 0, 0}, WM_KEYDOWN, 0x1B, 0, 0},
        TranslationCase{"KeyUp", {PlatEventKeyUp, 0x40000045, 0, 0, 0}, WM_KEYUP, 0x40000045, 0, 0},
        TranslationCase{"LeftDown", {PlatEventButtonDown, 0, 1, 12.9f, 7.2f}, WM_LBUTTONDOWN, 0, 12, 7},
        TranslationCase{"LeftUp", {PlatEventButtonUp, 0, 1, 3.5f, 480.99f}, WM_LBUTTONUP, 0, 3, 480},
        // Other buttons have no message but keep the point.
        TranslationCase{"RightDown", {PlatEventButtonDown, 0, 103, 5.0f, 6.0f}, 0, 0, 5, 6},
        TranslationCase{"MiddleUp", {PlatEventButtonUp, 0, 102, 8.0f, 9.0f}, 0, 0, 8, 9},
        // Truncation goes toward zero for positions left of or above the window.
        TranslationCase{"Motion", {PlatEventMotion, 0, 0, -3.7f, 100.5f}, WM_MOUSEMOVE, 0, -3, 100},
        TranslationCase{"Other", {PlatEventOther, 5, 5, 5.0f, 5.0f}, 0, 0, 0, 0},
        TranslationCase{"Unknown", {77, 5, 5, 5.0f, 5.0f}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShimTest, TranslationAndDispatchDoNothing) {
    MSG msg{};
    EXPECT_EQ(TranslateMessage(&msg), 1);
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_EQ(DefWindowProcA(0, WM_CLOSE, 0, 0), 0);
    // A null message pointer is tolerated and reported as no message.
    EXPECT_EQ(PeekMessageA(nullptr, 0, 0, 0, PM_REMOVE), 0);
}

} // namespace
