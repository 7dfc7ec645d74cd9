// The kernel file calls over C streams: their results and the error number each leaves behind.
#include "winshim/kernel_services.h"
#include "winshim/last_error.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh directory holding one file of 60 bytes. The process id in its name keeps
// test processes that run at the same time apart, and TearDown removes the directory with all that
// a test made in it.
class KernelServicesTest : public testing::Test {
protected:
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() / ("morvik-kernel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        sixty = (directory / "sixty.bin").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(sixty, std::ios::binary) << std::string(60, 's');
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    HANDLE Open(const std::string& path, DWORD disposition = OPEN_EXISTING, DWORD access = GENERIC_READ) {
        return CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    std::filesystem::path directory;
    std::string sixty;
};

TEST_F(KernelServicesTest, OpeningSetsAndClearsTheErrorNumber) {
    EXPECT_EQ(Open((directory / "missing").string()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 2u);
    HANDLE file = Open(sixty);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A successful open resets the number to 0, so the 2 from the failed open doesn't linger.
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(CloseHandle(file), 1);
    // A null path is answered with error 6, not with the 2 of a file that can't be found.
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 6u);
    // On Linux a C stream can be opened for reading on a directory, so this refusal doesn't come
    // from fopen by itself.
    EXPECT_EQ(Open(directory.string()), INVALID_HANDLE_VALUE) << "a directory";
    EXPECT_EQ(GetLastError(), 2u);
}

TEST_F(KernelServicesTest, FileTypeTellsDiskFilesFromFifosAndDevices) {
    const std::string fifo = (directory / "fifo").string();
    // An ordinary open of a fifo for reading waits for a writer. None ever comes here, so a
    // blocking open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        DWORD type;
    };
    const Case kCases[] = {
        {sixty, FILE_TYPE_DISK},
        {fifo, FILE_TYPE_PIPE}, // opens at once although no writer is there
        {"/dev/null", FILE_TYPE_CHAR},
    };
    for (const Case& c : kCases) {
        HANDLE file = Open(c.path);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(GetFileType(file), c.type) << c.path;
        EXPECT_EQ(CloseHandle(file), 1);
    }
}

TEST_F(KernelServicesTest, DispositionsChooseTheStreamMode) {
    std::string path = (directory / "made.bin").string();
    // The steps work on one path in this order, each starting from the content the step before it
    // left.
    struct Step {
        DWORD disposition;
        DWORD access;
        bool opens;
        const char* write; // written through the handle, when it opens
        const char* after; // the file's content after closing
    };
    // The access matters as well as the disposition. TRUNCATE_EXISTING with GENERIC_READ still
    // yields a stream that can be written, so "t" arrives. "r+b" starts at offset 0 and replaces
    // one byte, turning "new+more" into "New+more".
    const Step kSteps[] = {
        {OPEN_EXISTING, GENERIC_READ, false, "", ""},            // no file yet
        {CREATE_NEW, GENERIC_WRITE, true, "new", "new"},         // "w+bx"
        {CREATE_NEW, GENERIC_READ, false, "", "new"},            // "wbx" refuses an existing file
        {OPEN_ALWAYS, GENERIC_WRITE, true, "+more", "new+more"}, // "a+b" appends
        {OPEN_EXISTING, GENERIC_READ | GENERIC_WRITE, true, "N", "New+more"}, // "r+b" overwrites in place
        {TRUNCATE_EXISTING, GENERIC_READ, true, "t", "t"},                    // "wb"
        {CREATE_ALWAYS, GENERIC_WRITE, true, "", ""},                         // "w+b"
    };
    for (const Step& step : kSteps) {
        HANDLE file = Open(path, step.disposition, step.access);
        ASSERT_EQ(file != INVALID_HANDLE_VALUE, step.opens) << step.disposition;
        if (file != INVALID_HANDLE_VALUE) {
            // Starts at 99 so that the empty write of the last step has to store its 0.
            DWORD written = 99;
            std::string text = step.write;
            EXPECT_EQ(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr), 1);
            EXPECT_EQ(written, text.size());
            // Closing flushes the stream's buffer; the content is read back only after that.
            EXPECT_EQ(CloseHandle(file), 1);
        }
        // If the file doesn't exist, as after the first step, the stream fails to open and the
        // content stays empty, which is what the step expects.
        std::ifstream in(path, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, step.after) << step.disposition;
    }
}

TEST_F(KernelServicesTest, ReadingStopsCleanlyAtTheEnd) {
    HANDLE file = Open(sixty);
    char buffer[100];
    DWORD got = 0;
    // Asking for 100 of 60 bytes is a success with a short count. At the end the result is still 1
    // with a count of 0, so callers must detect the end by the count and not by the return value.
    EXPECT_EQ(ReadFile(file, buffer, 100, &got, nullptr), 1);
    EXPECT_EQ(got, 60u);
    EXPECT_EQ(ReadFile(file, buffer, 100, &got, nullptr), 1);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(ReadFile(file, buffer, 10, nullptr, nullptr), 1);
    CloseHandle(file);
}

TEST_F(KernelServicesTest, ShortWritesAndReadsOfTheWrongKindAreErrors) {
    HANDLE readOnly = Open(sixty);
    DWORD count = 99;
    // Cleared by hand so that the 29 below can only come from the write.
    g_lastError = 0;
    EXPECT_EQ(WriteFile(readOnly, "x", 1, &count, nullptr), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetLastError(), 29u);
    CloseHandle(readOnly);
    // CREATE_ALWAYS with GENERIC_READ gives a stream that can only be written, so despite the
    // requested access the read fails, with 30 where the failed write left 29.
    HANDLE writeOnly = Open((directory / "w.bin").string(), CREATE_ALWAYS, GENERIC_READ);
    char buffer[4];
    EXPECT_EQ(ReadFile(writeOnly, buffer, 4, &count, nullptr), 0);
    EXPECT_EQ(GetLastError(), 30u);
    CloseHandle(writeOnly);
}

TEST_F(KernelServicesTest, SeeksReportTheNewPositionOrTheirError) {
    HANDLE file = Open(sixty);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 60u);
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_CURRENT), 50u);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    g_lastError = 0;
    // The move method 3 is none of FILE_BEGIN, FILE_CURRENT and FILE_END (0 to 2), so it is
    // refused with 87 before anything moves.
    EXPECT_EQ(SetFilePointer(file, 1, nullptr, 3), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u) << "left where it was";
    // 5 - 6 = -1 lies before the start of the file. The seek fails with a different number, 1117,
    // and the position stays 5.
    EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), 1117u);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u);
    CloseHandle(file);
}

TEST_F(KernelServicesTest, SetEndOfFileCutsAndExtends) {
    std::string path = (directory / "cut.bin").string();
    std::ofstream(path, std::ios::binary) << "0123456789";
    HANDLE file = Open(path, OPEN_EXISTING, GENERIC_READ | GENERIC_WRITE);
    // SetEndOfFile uses the current position as the new size: at 4 it drops the last six bytes,
    // and later at 8, past the end, it makes the file longer.
    SetFilePointer(file, 4, nullptr, FILE_BEGIN);
    EXPECT_EQ(SetEndOfFile(file), 1);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 4u);
    SetFilePointer(file, 8, nullptr, FILE_BEGIN);
    EXPECT_EQ(SetEndOfFile(file), 1);
    EXPECT_EQ(FlushFileBuffers(file), 1);
    EXPECT_EQ(CloseHandle(file), 1);
    // Measured on disk after closing, independently of the handle.
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
}

TEST_F(KernelServicesTest, UnusableHandlesGiveErrorSix) {
    // Null and INVALID_HANDLE_VALUE are different values, and each call has to refuse both without
    // touching a stream.
    for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        char buffer[4];
        DWORD count = 99;
        g_lastError = 0;
        EXPECT_EQ(ReadFile(bad, buffer, 4, &count, nullptr), 0);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(GetLastError(), 6u);
        // Each call fails on its own and leaves error 6 behind.
        struct Call {
            const char* name;
            // True when the call fails in its own way, because the functions signal failure
            // differently. The lambdas capture nothing, so they convert to this plain function
            // pointer.
            bool (*fails)(HANDLE);
        };
        const Call kCalls[] = {
            {"WriteFile",
             [](HANDLE h) {
                 DWORD written = 99;
                 return WriteFile(h, "data", 4, &written, nullptr) == 0 && written == 0;
             }},
            {"CloseHandle", [](HANDLE h) { return CloseHandle(h) == 0; }},
            {"SetFilePointer",
             [](HANDLE h) { return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER; }},
            {"SetEndOfFile", [](HANDLE h) { return SetEndOfFile(h) == 0; }},
            {"FlushFileBuffers", [](HANDLE h) { return FlushFileBuffers(h) == 0; }},
        };
        for (const Call& call : kCalls) {
            // Reset before each call; otherwise the 6 left by the previous one would satisfy the
            // check.
            g_lastError = 0;
            EXPECT_TRUE(call.fails(bad)) << call.name;
            EXPECT_EQ(GetLastError(), 6u) << call.name;
        }
        EXPECT_EQ(GetFileType(bad), FILE_TYPE_UNKNOWN);
    }
}

TEST(KernelServices, StandardHandles) {
    EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), static_cast<HANDLE>(stdout));
    EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), static_cast<HANDLE>(stderr));
    // An arbitrary value that is only stored and handed back, never used as a stream.
    HANDLE recorded = reinterpret_cast<HANDLE>(0x1234);
    EXPECT_EQ(SetStdHandle(STD_INPUT_HANDLE, recorded), 1);
    EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), recorded);
    // Null drops the recorded handle and brings stdin back. This also leaves the process-wide
    // setting as it was for later tests.
    EXPECT_EQ(SetStdHandle(STD_INPUT_HANDLE, nullptr), 1);
    EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), static_cast<HANDLE>(stdin));
    g_lastError = 0;
    // The three standard handles are numbered -10 to -12, so -13 is the first value past them.
    EXPECT_EQ(SetStdHandle(static_cast<DWORD>(-13), recorded), 0);
    EXPECT_EQ(GetLastError(), 6u);
    g_lastError = 0;
    EXPECT_EQ(GetStdHandle(7), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 6u);
    // Only the null name, meaning the program itself, has a module handle here, and it is a fixed
    // number. Even a program's file name gives 0.
    EXPECT_EQ(GetModuleHandleA(nullptr), 0x400000u);
    EXPECT_EQ(GetModuleHandleA("morvik.exe"), 0u);
}

TEST(KernelServices, CaseInsensitiveCompareFoldsOnlyCapitalLetters) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The exact difference of the first unequal bytes after folding is expected, not just its
    // sign: "a" against "B" gives 'a' - 'b' = -1, and "abc" against "ab" gives 'c' minus the
    // terminating zero.
    const Case kCases[] = {
        {"Visual.PAK", "visual.pak", 0}, {"a", "B", 'a' - 'b'}, {"abc", "ab", 'c'}, {"", "", 0},
        {"[", "{", '[' - '{'},         // only A-Z fold: '[' follows 'Z' and stays
        {"\xC4", "\xE4", 0xC4 - 0xE4}, // bytes above 127 are unsigned and unfolded
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(_strcmpi(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

} // namespace
