/*
 * Checks how the data and save folders are chosen from flags, environment values and the folders
 * that hold the archives, and how the save folder is then used. The choice runs on invented paths,
 * with a lookup that answers from a set instead of the disk; the last test works in a real
 * temporary directory. The save folder is global state, so that test resets it before it ends.
 */
#include "game/data_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folders that hold the three archives in the case being run.
std::set<std::string> g_withArchives;

// Stands in for the disk check and reads the global set, so a case has to fill g_withArchives
// before ChooseFolders runs.
bool HoldsArchivesInCase(const std::string& folder) {
    return g_withArchives.count(folder) != 0;
}

struct FolderCase {
    const char* what;
    std::set<std::string> withArchives;
    const char* dataFlag;
    const char* saveFlag;
    const char* envData; // MORVIK_DATA_DIR
    const char* xdgData; // XDG_DATA_HOME
    const char* home;
    const char* dataDir;
    const char* saveDir;
    std::vector<std::string> lookedIn;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.what;
}

class FolderChoiceTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderChoiceTest, PicksTheDataAndSaveFolders) {
    const FolderCase& c = GetParam();
    g_withArchives = c.withArchives;
    FolderInputs inputs;
    inputs.workingDir = "/play";
    inputs.dataDirFlag = c.dataFlag;
    inputs.saveDirFlag = c.saveFlag;
    inputs.envDataDir = c.envData;
    inputs.xdgDataHome = c.xdgData;
    inputs.home = c.home;
    inputs.installedDataDir = "/usr/share/morvik";
    inputs.holdsArchives = HoldsArchivesInCase;
    // With --data-dir only that folder is looked in. Otherwise the search goes through the working
    // directory, envDataDir and installedDataDir, stops at the first with archives, and falls back
    // to the working directory if none has them. Saves go to --save-dir, else stay in the working
    // directory when the data are there, else go below XDG_DATA_HOME, then HOME, then to the
    // working directory.
    const FolderChoice choice = ChooseFolders(inputs);
    EXPECT_EQ(choice.dataDir, c.dataDir);
    EXPECT_EQ(choice.saveDir, c.saveDir);
    // Order and length count: with archives in both /play and the installed folder, the list is
    // just /play, as the search stops there.
    EXPECT_EQ(choice.lookedIn, c.lookedIn);
}

// The working directory is /play and the installed data /usr/share/morvik. Columns: the folders that
// hold the archives; --data-dir, --save-dir, MORVIK_DATA_DIR, XDG_DATA_HOME, HOME; the data folder, the
// save folder and the folders looked in.
// clang-format off
const FolderCase kFolderCases[] = {
    {"the archives in the working directory: as the game always ran", {"/play", "/usr/share/morvik"},
     "", "", "/env", "/xdg", "/home/p", "/play", "/play", {"/play"}},
    {"an installed game started from a menu", {"/usr/share/morvik"},
     "", "", "", "/xdg", "/home/p", "/usr/share/morvik", "/xdg/morvik", {"/play", "/usr/share/morvik"}},
    {"no XDG_DATA_HOME: the home's .local/share", {"/usr/share/morvik"},
     "", "", "", "", "/home/p", "/usr/share/morvik", "/home/p/.local/share/morvik", {"/play", "/usr/share/morvik"}},
    {"neither XDG_DATA_HOME nor HOME: the working directory", {"/usr/share/morvik"},
     "", "", "", "", "", "/usr/share/morvik", "/play", {"/play", "/usr/share/morvik"}},
    {"MORVIK_DATA_DIR before the installed data", {"/env", "/usr/share/morvik"},
     "", "", "/env", "/xdg", "", "/env", "/xdg/morvik", {"/play", "/env"}},
    {"MORVIK_DATA_DIR without the archives is passed over", {"/usr/share/morvik"},
     "", "", "/env", "/xdg", "", "/usr/share/morvik", "/xdg/morvik", {"/play", "/env", "/usr/share/morvik"}},
    {"nothing anywhere: the working directory, which the check then reports", {},
     "", "", "/env", "/xdg", "/home/p", "/play", "/play", {"/play", "/env", "/usr/share/morvik"}},
    {"--data-dir wins over a working directory with archives", {"/play", "/mine"},
     "/mine", "", "/env", "/xdg", "", "/mine", "/xdg/morvik", {"/mine"}},
    {"--data-dir is the only folder looked in, even without archives", {"/play"},
     "/empty", "", "", "/xdg", "", "/empty", "/xdg/morvik", {"/empty"}},
    {"--data-dir naming the working directory keeps saves there", {"/play"},
     "/play", "", "", "/xdg", "", "/play", "/play", {"/play"}},
    {"--save-dir wins in every case", {"/usr/share/morvik"},
     "", "/saves", "", "/xdg", "/home/p", "/usr/share/morvik", "/saves", {"/play", "/usr/share/morvik"}},
    {"--save-dir with the data in the working directory", {"/play"},
     "", "/saves", "", "/xdg", "", "/play", "/saves", {"/play"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Folders, FolderChoiceTest, ::testing::ValuesIn(kFolderCases));

TEST(MissingArchiveText, NamesTheFileAndEveryFolderLookedIn) {
    FolderChoice choice;
    choice.lookedIn = {"/play", "/usr/share/morvik"};
    // Each folder gets its own line, indented by two spaces, and no line break follows the last.
    EXPECT_EQ(MissingArchiveText("visual.pak", choice),
              "File is missing: visual.pak\nLooked in:\n  /play\n  /usr/share/morvik");
}

// The save folder is made the first time something is written to it, with its parents.
TEST(SaveFolder, IsCreatedOnFirstUseAndBareNamesStayInTheWorkingDirectory) {
    SetSaveFolder("");
    EXPECT_EQ(SaveFolderPath("morvik#0.bmp"), "morvik#0.bmp");
    // The process id keeps simultaneous test runs apart. A directory left under a reused id is
    // removed next, or the check for absence could fail.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("morvik-saves-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // Two levels below a root that does not exist, so making it needs the parents as well.
    const std::filesystem::path folder = root / "xdg" / "morvik";
    SetSaveFolder(folder.string());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Asking for a path is what creates the folder, so the absence check has to come before this
    // call.
    EXPECT_EQ(SaveFolderPath("morvik.sav"), (folder / "morvik.sav").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    SetSaveFolder("");
    std::filesystem::remove_all(root);
}

} // namespace
