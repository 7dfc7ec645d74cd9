// The real program, headless, on the demo data with the start menu's or the cursor's sprites made
// unloadable: it names the file and the folders looked in on standard error and in a message box, and
// ends with exit code 1 before its first frame. The demo data as it is gets past the check.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LooseFile {
    std::string name;
    std::string bytes;
};

struct DataCase {
    const char* what;
    // "demo": a link to the demo's archive; "half": its first half; else the archive's bytes.
    const char* visualPak;
    std::vector<LooseFile> loose; // files beside the archives, which win over their entries
    const char* unloadable;       // the file reported, or null when the game starts
};

void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.what;
}

std::string DemoHalf() {
    std::ifstream in(fs::path(MORVIK_E2E_DEMO_DIR) / "visual.pak", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    return all.substr(0, all.size() / 2);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartUpData : public testing::TestWithParam<DataCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "morvik-start-up-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the folder with a time limit; its exit status (124 when it hung).
    int Run(const std::string& args) const {
        const std::string command = "cd '" + dir_.string() + "' && XDG_CONFIG_HOME='" + dir_.string() +
                                    "/config' timeout 60 '" + MORVIK_E2E_BINARY + "' --window --headless " +
                                    args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_P(StartUpData, UnloadableSpritesAreNamedInABoxAndEndTheProgram) {
    const DataCase& c = GetParam();
    for (const char* pak : {"morvik.pak", "music.pak"}) {
        fs::create_symlink(fs::path(MORVIK_E2E_DEMO_DIR) / pak, dir_ / pak);
    }
    if (std::string(c.visualPak) == "demo") {
        fs::create_symlink(fs::path(MORVIK_E2E_DEMO_DIR) / "visual.pak", dir_ / "visual.pak");
    } else {
        std::ofstream(dir_ / "visual.pak", std::ios::binary)
            << (std::string(c.visualPak) == "half" ? DemoHalf() : std::string(c.visualPak));
    }
    for (const LooseFile& file : c.loose) {
        std::ofstream(dir_ / file.name, std::ios::binary) << file.bytes;
    }
    // A short replay, so that a program that gets past the check ends by itself.
    std::ofstream(dir_ / "short.rpl") << "0 mouse 100 100\n20 mouse 101 100\n";
    const int status = Run("--replay short.rpl --trace trace.txt");
    const std::string err = ReadAll(dir_ / "err.txt");
    const std::string trace = ReadAll(dir_ / "trace.txt");
    if (c.unloadable == nullptr) {
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(err.find("Cannot load"), std::string::npos) << err;
        EXPECT_NE(trace, "") << "the game ran and drew frames";
        return;
    }
    const std::string problem =
        std::string("Cannot load the sprites of ") + c.unloadable + " (visual.pak is empty or damaged)";
    const std::string folder = fs::canonical(dir_).string();
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(problem + "\nLooked in:\n  " + folder + "\n"), std::string::npos) << err;
    // The headless runner answers the box and writes it on one line: caption, then the text.
    EXPECT_NE(err.find("Morvik: " + problem + " Looked in:   " + folder + "\n"), std::string::npos) << err;
    EXPECT_EQ(trace, "") << "no frame is drawn before the check";
}

const std::string kGarbage(4096, '\xA5');

INSTANTIATE_TEST_SUITE_P(
    VisualArchives, StartUpData,
    testing::Values(DataCase{"empty archive", "", {}, "mainmenu.act"},
                    DataCase{"archive of garbage", kGarbage.c_str(), {}, "mainmenu.act"},
                    DataCase{"archive cut in half", "half", {}, "mainmenu.act"},
                    DataCase{
                        "damaged menu sprite data", "demo", {{"mainmenu.spr", kGarbage}}, "mainmenu.act"},
                    DataCase{"damaged cursor descriptor", "demo", {{"cursor.act", kGarbage}}, "cursor.act"},
                    DataCase{"empty cursor sprite data", "demo", {{"cursor.spr", ""}}, "cursor.act"},
                    DataCase{"the demo data as it is", "demo", {}, nullptr}),
    [](const testing::TestParamInfo<DataCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

} // namespace
