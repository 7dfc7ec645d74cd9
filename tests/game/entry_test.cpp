/*
 * Drives the command-line parser and the game's entry function inside the test process and checks
 * the window-mode switch, the exit code and both output streams. An argument list becomes a
 * C-style argv, which goes either straight to ParseCommandLine or through Run, which captures the
 * output of MorvikMain. The mode switch and the working directory belong to the whole process, so
 * the fixtures set them before a test and restore them after it. The MorvikMain runs here are
 * expected to end early, on help, version or an unusable archive.
 */
#include "game/command_line.h"
#include "game/entry.h"
#include "winshim/window_shim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// argv for a list of arguments after the program name.
class Arguments {
public:
    // The program name goes in before any pointer is taken, because inserting moves the strings
    // and would leave earlier pointers dangling. For {"--window"} the result is argc 2 and the
    // pointers "morvik", "--window", null.
    explicit Arguments(std::vector<std::string> args) : strings_(std::move(args)) {
        strings_.insert(strings_.begin(), "morvik");
        for (std::string& s : strings_) {
            pointers_.push_back(s.data());
        }
        // C programs may rely on argv[argc] being null. The entry is not counted in argc, which
        // comes from strings_.
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(strings_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    // Points into the buffers of strings_, so the strings must not change after construction and
    // the object must outlive the use of argv.
    std::vector<char*> pointers_;
};

struct SwitchCase {
    std::vector<std::string> args;
    uint8_t fullscreen;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in readable
// form.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << arg << " ";
    }
}

class WindowModeSwitches : public testing::TestWithParam<SwitchCase> {
protected:
    // The switch is a global, so a case that ends in window mode would otherwise carry over into
    // later tests.
    void TearDown() override { ARGV_PLAY_IN_FULLSCREEN = 1; }
};

TEST_P(WindowModeSwitches, TheLastSwitchWins) {
    // Starting from 1 means that an expected 0 proves a write, and an expected 1 for an empty list
    // proves that nothing was touched.
    ARGV_PLAY_IN_FULLSCREEN = 1;
    Arguments args(GetParam().args);
    ParseCommandLine(args.argc(), args.argv());
    EXPECT_EQ(ARGV_PLAY_IN_FULLSCREEN, GetParam().fullscreen);
}

// Switches apply from left to right: "--window --fullscreen" goes 1, 0, 1. The last case holds
// near misses in dashes, capitals and endings; none may match, so the starting 1 remains.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WindowModeSwitches,
    testing::Values(SwitchCase{{}, 1}, SwitchCase{{"--window"}, 0}, SwitchCase{{"--windowed"}, 0},
                    SwitchCase{{"--window", "--fullscreen"}, 1},
                    SwitchCase{{"--fullscreen", "--windowed"}, 0},
                    SwitchCase{{"--window", "--full-screen"}, 1}, SwitchCase{{"--window", "--bogus", "x"}, 0},
                    SwitchCase{{"-window", "--Window", "window", "--window=1", "--windows"}, 1}));

// Runs each test in a fresh empty directory holding only the files it asks for.
class InScratchDirectory : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real directory name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvik-entry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        std::filesystem::current_path(scratch_);
        ARGV_PLAY_IN_FULLSCREEN = 1;
    }
    // The process leaves the scratch folder before deleting it, so that later tests do not run in
    // a directory that is gone.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(scratch_);
        ARGV_PLAY_IN_FULLSCREEN = 1;
    }
    // Writes one zero byte. The temporary stream closes at the end of the statement, so the file
    // is complete on return.
    static void Touch(const std::string& name) { std::ofstream(name, std::ios::binary).put('\0'); }

    // What standard error begins with when `name` is missing: the line every run has always written,
    // then the folders looked in, the working directory (the scratch folder) first.
    static std::string MissingReport(const std::string& name) {
        return "File is missing: " + name + "\nLooked in:\n  " + std::filesystem::current_path().string() +
               "\n";
    }

    struct Outcome {
        int exitCode;
        std::string out;
        std::string err;
    };
    // Both captures start before the call and both are fetched after it, since GoogleTest allows
    // one running capture per stream. The argument object stays alive throughout because argv
    // points into it.
    static Outcome Run(std::vector<std::string> argList) {
        Arguments args(std::move(argList));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int exitCode = MorvikMain(args.argc(), args.argv());
        std::string out = testing::internal::GetCapturedStdout();
        return {exitCode, out, testing::internal::GetCapturedStderr()};
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path scratch_;
};

struct MissingCase {
    std::vector<std::string> present;
    const char* reported;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.reported << " missing";
}

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the directory fixture.
class MissingArchive : public InScratchDirectory, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingArchive, NamesTheFirstMissingArchiveAndStopsBeforeAnyWindow) {
    for (const std::string& name : GetParam().present) {
        Touch(name);
    }
    // With "--window" given, a switch applied too early would show as 0 at the end of the test.
    Outcome outcome = Run({"--window"});
    EXPECT_EQ(outcome.exitCode, 1);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with"; the folders listed after the first are left open.
    EXPECT_EQ(outcome.err.rfind(MissingReport(GetParam().reported), 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(WinShimFirstWindow(), 0u);
    // The switches are applied only after the check.
    EXPECT_EQ(ARGV_PLAY_IN_FULLSCREEN, 1);
}

// The archives are checked in the order morvik.pak, visual.pak, music.pak.
INSTANTIATE_TEST_SUITE_P(
    Archives, MissingArchive,
    testing::Values(MissingCase{{}, "morvik.pak"}, MissingCase{{"visual.pak", "music.pak"}, "morvik.pak"},
                    MissingCase{{"morvik.pak"}, "visual.pak"},
                    MissingCase{{"morvik.pak", "music.pak"}, "visual.pak"},
                    MissingCase{{"visual.pak", "morvik.pak"}, "music.pak"},
                    MissingCase{{"visual.pak", "morvik.pak", "hpatch.001", "MUSIC.PAK"}, "music.pak"}));

TEST_F(InScratchDirectory, AnArchiveThatCannotBeOpenedCountsAsMissing) {
    Touch("morvik.pak");
    Touch("music.pak");
    // The link's target does not exist: the name is in the directory, yet opening it fails. A
    // check that merely listed names would pass it.
    std::filesystem::create_symlink("elsewhere/visual.pak", "visual.pak");
    Outcome outcome = Run({});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind(MissingReport("visual.pak"), 0), 0u) << outcome.err;
}

TEST_F(InScratchDirectory, HelpAndVersionAnswerWithoutData) {
    // Help must win even after another switch, and the empty scratch folder shows that the archive
    // check is not reached.
    Outcome help = Run({"--window", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: morvik", 0), 0u) << help.out;
    for (const char* word : {"--fullscreen", "--full-screen", "--window", "--windowed", "--version"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    // Saved games do not exist yet, so the help promises none.
    EXPECT_EQ(help.out.find("morvik.sav"), std::string::npos) << help.out;

    // With both requests present, the version is expected because it stands first.
    Outcome version = Run({"--version", "--help"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    // gmock's matcher rather than std::regex, whose headers trip GCC's uninitialised-use warning under the
    // sanitizers.
    EXPECT_THAT(version.out, testing::MatchesRegex("morvik [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(WinShimFirstWindow(), 0u);
}

// Unknown arguments are ignored with one warning line each; the values of the switches that take one are
// not arguments of their own.
TEST_F(InScratchDirectory, OtherArgumentsStillNeedTheArchives) {
    // "--scale" takes "integer" and "--trace" takes "--bogus", so neither value gets a warning,
    // even the one with dashes. "--helpme" and "-h" do not count as help, so the run goes on to
    // the archive check and ends with 1.
    Outcome outcome = Run({"--helpme", "-h", "--scale", "integer", "version", "--trace", "--bogus"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("morvik: ignoring unknown argument '--helpme'\n"
                                "morvik: ignoring unknown argument '-h'\n"
                                "morvik: ignoring unknown argument 'version'\n" +
                                    MissingReport("morvik.pak"),
                                0),
              0u)
        << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

} // namespace
