// What the end-to-end replays share: reading a file whole, linking the demo's archives into a run's folder,
// checking that a run wrote nothing but the platform's start-up lines, and comparing a run's trace with the
// golden trace kept beside the test (MORVIK_UPDATE_GOLDEN=1 writes the run's trace there instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void LinkDemoArchives(const std::filesystem::path& demo, const std::filesystem::path& work) {
    for (const char* pak : {"visual.pak", "morvik.pak", "music.pak"}) {
        std::filesystem::create_symlink(demo / pak, work / pak);
    }
}

// Every line of a run's standard error is one of the platform's own.
inline void ExpectOnlyPlatformLines(const std::string& errors) {
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("platform: ", 0), 0u) << "unexpected diagnostic: " << line;
    }
}

inline void ExpectGoldenTrace(const std::string& trace, const std::filesystem::path& golden) {
    if (std::getenv("MORVIK_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << trace;
        GTEST_SKIP() << "wrote " << golden;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden trace yet: see the top of the test";
    EXPECT_TRUE(trace == ReadFile(golden)) << "the frames differ from " << golden;
}
