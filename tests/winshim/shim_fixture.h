// A window shim started in window mode on SDL's offscreen driver, and shut down (queue and quit state
// included) after each test, so tests do not see each other's windows or messages.
#pragma once

#include "winshim/window_shim.h"
#include "winshim/window_shim_state.h"

#include <gtest/gtest.h>

class ShimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ARGV_PLAY_IN_FULLSCREEN = 0;
        WinShimInit();
    }
    void TearDown() override {
        WinShimShutdown();
        g_messageQueue.clear();
        g_quitPosted = false;
        ARGV_PLAY_IN_FULLSCREEN = 1;
    }

    static HWND MakeWindow(const char* title, DWORD style = WS_VISIBLE) {
        return CreateWindowExA(0, "Brimwold", title, style, 0, 0, 1920, 1080, 0, 0, 0, nullptr);
    }
};
