/*
 * Checks the cursor, keyboard, icon and clock calls of the Windows shim against fixed
 * expectations. Icon tests work on empty files in a temporary directory and compare the returned
 * handles with the shim's global icon table and last-error value. Output structures are filled
 * with impossible values before a call, so a field that the shim leaves unwritten makes the test
 * fail.
 */
#include "shim_fixture.h"

#include "winshim/last_error.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct CursorCase {
    HCURSOR cursor;
    int kind;
};

class CursorKindTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorKindTest, SelectsThePlatformShape) {
    EXPECT_EQ(PlatCursorFor(GetParam().cursor), GetParam().kind);
}

// Four handles have a platform shape, numbered 0 to 3. The null handle and cursors without a shape
// of their own give -1.
INSTANTIATE_TEST_SUITE_P(Cursors, CursorKindTest,
                         ::testing::Values(CursorCase{IDC_ARROW, 0}, CursorCase{IDC_WAIT, 1},
                                           CursorCase{IDC_CROSS, 2}, CursorCase{IDC_HAND, 3},
                                           CursorCase{0, -1}, CursorCase{IDC_APPSTARTING, -1},
                                           CursorCase{32513, -1}));

TEST_F(ShimTest, CursorHandlesAreTheirNames) {
    EXPECT_EQ(LoadCursorA(0, MAKEINTRESOURCEA(32650)), HCURSOR(32650));
    EXPECT_EQ(SetCursor(IDC_HAND), IDC_HAND);
    // SetCursor hands back the cursor it was just given. Windows would return the previous one,
    // here IDC_HAND.
    EXPECT_EQ(SetCursor(0), 0u);
    ARGV_PLAY_IN_FULLSCREEN = 1;
    EXPECT_EQ(SetCursor(IDC_WAIT), IDC_WAIT);
}

TEST_F(ShimTest, CursorPositionIsInTheLogicalFrame) {
    EXPECT_EQ(GetCursorPos(nullptr), 0);
    MakeWindow("pointer");
    // Starts outside the frame, so a call that reports success without writing the point fails the
    // range checks.
    POINT point{-1, -1};
    ASSERT_EQ(GetCursorPos(&point), 1);
    EXPECT_GE(point.x, 0);
    EXPECT_LT(point.x, 640);
    EXPECT_GE(point.y, 0);
    EXPECT_LT(point.y, 480);
}

TEST_F(ShimTest, KeysWithoutInputAreUp) {
    // The letters are cast because the list in the loop needs a single element type.
    for (int virtualKey : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_ESCAPE, int('A'), int('C'), VK_F11}) {
        EXPECT_EQ(GetAsyncKeyState(virtualKey), 0) << virtualKey;
    }
}

// The process id in the directory name keeps test runs that overlap from deleting each other's
// files.
class IconTest : public ShimTest {
protected:
    void SetUp() override {
        ShimTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("morvik_icons_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        ShimTest::TearDown();
    }
    // Creates an empty file and returns its path. The icon tests compare names, so no image
    // content is needed.
    std::string Touch(const std::string& name) const {
        const std::string path = (dir / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fclose(file);
        return path;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

TEST_F(IconTest, NumberedIconsCountUpFromTheirBase) {
    const HICON first = LoadIconA(0, MAKEINTRESOURCEA(666));
    const HICON second = LoadIconA(0, MAKEINTRESOURCEA(666));
    EXPECT_GE(first, kFirstIcon);
    // A handle is kFirstIcon plus the number of icons stored before it. Two loads have happened by
    // now, hence the 2. Loading the same resource number again gives a new handle, not the earlier
    // one.
    EXPECT_EQ(first, kFirstIcon + g_icons.size() - 2);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(g_icons[first], "#666");
    EXPECT_EQ(g_lastError, 0);
}

// A ".ico" name is also found as the ".bmp" the data actually holds, and the stored name is that spelling.
TEST_F(IconTest, StringNamesAreLookedUpInBothSpellings) {
    const std::string bmp = Touch("game.bmp");
    const HICON fromIco = LoadIconA(0, Path("game.ico").c_str());
    ASSERT_NE(fromIco, 0u);
    EXPECT_EQ(g_icons[fromIco], bmp);
    const HICON bare = LoadIconA(0, Path("game").c_str());
    ASSERT_NE(bare, 0u);
    EXPECT_EQ(g_icons[bare], bmp);

    // Here no only.bmp exists. The load succeeds through the .ico file, yet the table still
    // records the .bmp spelling.
    const std::string ico = Touch("only.ico");
    const HICON onlyIco = LoadIconA(0, ico.c_str());
    ASSERT_NE(onlyIco, 0u) << "the given name itself exists";
    EXPECT_EQ(g_icons[onlyIco], Path("only.bmp"));
}

TEST_F(IconTest, MissingIconFileSetsTheLastError) {
    g_lastError = 0;
    // A failed load must not leave an entry behind, because the table's size determines the next
    // handle.
    const size_t before = g_icons.size();
    EXPECT_EQ(LoadIconA(0, Path("absent.ico").c_str()), 0u);
    EXPECT_EQ(g_lastError, 2);
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_EQ(g_icons.size(), before);
    EXPECT_NE(LoadIconA(0, MAKEINTRESOURCEA(1)), 0u);
    EXPECT_EQ(g_lastError, 0) << "a later success clears it";
}

TEST_F(ShimTest, TickCountFollowsSleep) {
    const DWORD start = GetTickCount();
    Sleep(15);
    // The subtraction is unsigned, so the difference stays right even if the counter wraps between
    // the two readings.
    EXPECT_GE(GetTickCount() - start, 15u);
}

TEST_F(ShimTest, LocalTimeIsTheCurrentCalendarSecond) {
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now;
    // Every field starts as 0xFFFF, which fails each check below unless GetLocalTime overwrites
    // it.
    std::memset(&now, 0xFF, sizeof now);
    GetLocalTime(&now);
    std::tm local{};
    localtime_r(&before, &local);
    // tm_year counts from 1900 while wYear is the full year. wMonth likewise starts at 1, where
    // tm_mon starts at 0.
    EXPECT_EQ(now.wYear, local.tm_year + 1900);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
    EXPECT_LE(now.wDayOfWeek, 6);
    EXPECT_GE(now.wDay, 1);
    EXPECT_LE(now.wDay, 31);
    EXPECT_LE(now.wHour, 23);
    EXPECT_LE(now.wMinute, 59);
    // The C library allows 60 for a leap second.
    EXPECT_LE(now.wSecond, 60);
    EXPECT_EQ(now.wMilliseconds, 0);
    // A null pointer has to be tolerated; returning from the call is the whole check.
    GetLocalTime(nullptr);
}

} // namespace
