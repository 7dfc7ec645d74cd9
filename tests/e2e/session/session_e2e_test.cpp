// A new game in the demo village, replayed on the real program headless (see session.rpl): the loading
// bar, the camera scrolled by keys and by the screen edge, the cursor over an item and over the ground, an
// F11 screenshot and the end of the run. The trace is compared with the golden trace beside this file;
// after an intended change of the demo's village, its art or the session's drawing, write it anew with
//   MORVIK_UPDATE_GOLDEN=1 ctest --test-dir build -R SessionReplay
// and look at the shots it leaves in build/tests/e2e/session/run/<test name>/ before committing it.
#include "../golden_trace.h"
#include "../shot_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MORVIK_SESSION_E2E_SOURCE_DIR;
const fs::path kRunRoot = MORVIK_SESSION_E2E_WORK_DIR;

constexpr long kScreenshotTick = 490; // F11 goes down at this sample
constexpr long kQuitTick = 505;

// Each test replays the program in a folder of its own under run/, so that tests may run side by side.
fs::path Work() {
    return kRunRoot / ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Runs a shell command in the work folder; returns its exit code, or -1 when it did not exit.
int RunInWork(const std::string& command) {
    const int status = std::system(("cd '" + Work().string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Image ReadImage(const std::string& name) {
    return ReadImageIn(Work(), name);
}

// The trace's hash of a frame: 64-bit FNV-1a over its 16-bit pixels, low byte first, rows top-down.
uint64_t FrameHash(const Image& screen) {
    uint64_t state = 0xcbf29ce484222325ull;
    for (size_t at = 0; at < screen.rgba.size(); at += 4) {
        const uint16_t pixel = To565(&screen.rgba[at]);
        state = (state ^ (pixel & 0xFFu)) * 0x100000001b3ull;
        state = (state ^ (pixel >> 8)) * 0x100000001b3ull;
    }
    return state;
}

struct TraceLine {
    long tick = 0;
    long frame = 0;
    uint64_t hash = 0;
};

std::vector<TraceLine> ParseTrace(const std::string& trace) {
    std::vector<TraceLine> lines;
    std::istringstream in(trace);
    TraceLine line;
    std::string hash;
    while (in >> line.tick >> line.frame >> hash) {
        line.hash = std::stoull(hash, nullptr, 16);
        lines.push_back(line);
    }
    return lines;
}

// One image of a cursor action, as the content tool renders it, with its reference point, which the
// game puts on the pointer.
struct CursorImage {
    Image image;
    int refX = 0;
    int refY = 0;
};

std::vector<CursorImage> RenderCursorAction(const std::string& action) {
    std::vector<CursorImage> images;
    for (int frame = 0; frame < 4; ++frame) {
        const std::string png = "cursor-" + action + "-" + std::to_string(frame) + ".png";
        const std::string ref = png + ".ref";
        if (RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL + "' act render cursor/cursor.act " +
                      action + " " + std::to_string(frame) + " 0 -o '" + png + "' --ref >'" + ref + "'") !=
            0) {
            continue;
        }
        CursorImage image{ReadImage(png), 0, 0};
        std::istringstream text(ReadFile(Work() / ref));
        std::string reference;
        std::string point;
        text >> reference >> point >> image.refX >> image.refY;
        if (!image.image.rgba.empty()) {
            images.push_back(std::move(image));
        }
    }
    return images;
}

// Whether every opaque pixel of the cursor image is on the screen, in its colour as the 16-bit frame
// holds it, with the reference point at (x, y).
bool CursorDrawnAt(const Image& screen, const CursorImage& cursor, int x, int y) {
    int opaque = 0;
    for (int cy = 0; cy < cursor.image.height; ++cy) {
        for (int cx = 0; cx < cursor.image.width; ++cx) {
            const uint8_t* pixel = cursor.image.At(cx, cy);
            if (pixel[3] != 255) {
                continue;
            }
            const int sx = x - cursor.refX + cx;
            const int sy = y - cursor.refY + cy;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height ||
                To565(pixel) != To565(screen.At(sx, sy))) {
                return false;
            }
            ++opaque;
        }
    }
    return opaque > 0;
}

// A frame of an action of a sprite in the visual archive, rendered by the content tool.
CursorImage RenderArchiveSprite(const std::string& sprite, const std::string& action, int frame = 0) {
    const std::string png = sprite + "-" + action + "-" + std::to_string(frame) + ".png";
    const std::string ref = png + ".ref";
    CursorImage image{};
    if (RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL + "' pak extract visual.pak -C fixtures " +
                  sprite + ".act " + sprite + ".spr >/dev/null") != 0 ||
        RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL + "' act render fixtures/" + sprite +
                  ".act " + action + " " + std::to_string(frame) + " 0 -o '" + png + "' --ref >'" + ref +
                  "'") != 0) {
        return image;
    }
    image.image = ReadImage(png);
    std::istringstream text(ReadFile(Work() / ref));
    std::string reference;
    std::string point;
    text >> reference >> point >> image.refX >> image.refY;
    return image;
}

class SessionReplay : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(Work());
        fs::create_directories(Work() / "cursor");
        for (const char* pak : {"visual.pak", "morvik.pak", "music.pak"}) {
            fs::create_symlink(fs::path(MORVIK_SESSION_E2E_DEMO_DIR) / pak, Work() / pak);
        }
        fs::copy_file(kSource / "session.rpl", Work() / "session.rpl");
        exitCode =
            RunInWork(std::string("timeout 120 '") + MORVIK_SESSION_E2E_BINARY +
                      "' --window --headless --replay session.rpl --trace trace.txt >out.txt 2>err.txt");
        // The cursor sprites the game draws, taken from the archive it read them from.
        RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL +
                  "' pak extract visual.pak -C cursor cursor.act cursor.spr >/dev/null");
    }

    int exitCode = -1;
};

TEST_F(SessionReplay, RunsWithoutComplaintToTheQuitTick) {
    const std::string errors = ReadFile(Work() / "err.txt");
    ASSERT_EQ(exitCode, 0) << errors;
    ExpectOnlyPlatformLines(errors);
    const std::vector<TraceLine> trace = ParseTrace(ReadFile(Work() / "trace.txt"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().tick, kQuitTick) << "the quit event ends the run in its own tick";
}

TEST_F(SessionReplay, LoadingBarComesBeforeTheVillage) {
    const Image loading = ReadImage("loading.bmp");
    const Image village = ReadImage("village.bmp");
    ASSERT_EQ(loading.width, 640);
    ASSERT_EQ(village.width, 640);
    int litWhileLoading = 0;
    int litInBarArea = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool lit = To565(loading.At(x, y)) != 0;
            litWhileLoading += lit ? 1 : 0;
            litInBarArea += lit && x >= 500 && y >= 450 ? 1 : 0;
        }
    }
    EXPECT_GT(litInBarArea, 50) << "the bar fills from the bottom right corner";
    EXPECT_LT(litWhileLoading, 640 * 480 / 50) << "no map is drawn while the scene loads";
    EXPECT_GT(DifferingPixels(loading, village), 640 * 480 / 2);
}

TEST_F(SessionReplay, CameraScrollsByKeysAndByTheScreenEdge) {
    struct Case {
        const char* before;
        const char* after;
        bool moved;
        const char* what;
    };
    const Case cases[] = {
        {"village.bmp", "keys.bmp", true, "right and down arrows"},
        {"keys.bmp", "edge.bmp", true, "the pointer on the right screen edge"},
        // The same pointer position and cursor frame after left and up ran into the map's corner; only the
        // characters standing and walking in the view have changed.
        {"village.bmp", "on-ground.bmp", false, "left and up back to the top left corner"},
    };
    for (const Case& c : cases) {
        const Image before = ReadImage(c.before);
        const Image after = ReadImage(c.after);
        ASSERT_EQ(before.width, 640) << c.before;
        ASSERT_EQ(after.width, 640) << c.after;
        const int differing = DifferingPixels(before, after);
        if (c.moved) {
            EXPECT_GT(differing, 640 * 480 / 4) << c.what;
        } else {
            EXPECT_LT(differing, 640 * 480 / 40) << c.what;
        }
    }
}

TEST_F(SessionReplay, CursorShowsWhatLiesUnderThePointer) {
    const std::vector<CursorImage> get = RenderCursorAction("get");
    const std::vector<CursorImage> go = RenderCursorAction("go");
    ASSERT_EQ(get.size(), 4u);
    ASSERT_EQ(go.size(), 4u);
    struct Case {
        const char* shot;
        int x;
        int y;
        const std::vector<CursorImage>* shown;
        const std::vector<CursorImage>* notShown;
    };
    const Case cases[] = {
        {"on-item.bmp", 345, 183, &get, &go},
        {"on-ground.bmp", 400, 300, &go, &get},
    };
    for (const Case& c : cases) {
        const Image screen = ReadImage(c.shot);
        ASSERT_EQ(screen.width, 640) << c.shot;
        int shownFrames = 0;
        for (const CursorImage& image : *c.shown) {
            shownFrames += CursorDrawnAt(screen, image, c.x, c.y) ? 1 : 0;
        }
        for (const CursorImage& image : *c.notShown) {
            EXPECT_FALSE(CursorDrawnAt(screen, image, c.x, c.y)) << c.shot;
        }
        EXPECT_EQ(shownFrames, 1) << c.shot << ": one frame of the expected cursor at the pointer";
    }
}

TEST_F(SessionReplay, F11WritesTheTracedFrame) {
    ASSERT_TRUE(fs::exists(Work() / "morvik#0.bmp"));
    EXPECT_FALSE(fs::exists(Work() / "morvik#1.bmp")) << "one key press, one screenshot";
    const Image screenshot = ReadImage("morvik#0.bmp");
    ASSERT_EQ(screenshot.width, 640);
    ASSERT_EQ(screenshot.height, 480);
    uint64_t lastOfTick = 0;
    bool found = false;
    for (const TraceLine& line : ParseTrace(ReadFile(Work() / "trace.txt"))) {
        if (line.tick == kScreenshotTick) {
            lastOfTick = line.hash;
            found = true;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(FrameHash(screenshot), lastOfTick) << "the screenshot holds the frame shown in its tick";
}

TEST_F(SessionReplay, TraceMatchesTheGoldenTrace) {
    const std::string trace = ReadFile(Work() / "trace.txt");
    ASSERT_FALSE(trace.empty());
    ExpectGoldenTrace(trace, kSource / "session.trace");
}

} // namespace

TEST_F(SessionReplay, FixturesStandWhereTheSceneFilePutsThem) {
    fs::create_directories(Work() / "fixtures");
    struct Case {
        const char* sprite;
        int cellX; // the fixture's top-left cell in "scene.txt"
        int cellY;
    };
    // Drawn at the middle of their 2 x 2 cells: map pixel ((x + 1) x 16, (y + 1) x 16), with the camera at
    // 16, 16 and the play area 145 pixels from the screen's left edge.
    for (const Case& c : {Case{"chest", 10, 10}, Case{"plate", 14, 18}}) {
        const CursorImage image = RenderArchiveSprite(c.sprite, "fstand");
        ASSERT_FALSE(image.image.rgba.empty()) << c.sprite;
        const int x = 145 + (c.cellX + 1) * 16 - 16;
        const int y = (c.cellY + 1) * 16 - 16;
        for (const char* shot : {"village.bmp", "on-ground.bmp"}) {
            EXPECT_TRUE(CursorDrawnAt(ReadImage(shot), image, x, y)) << c.sprite << " in " << shot;
            EXPECT_FALSE(CursorDrawnAt(ReadImage(shot), image, x + 1, y)) << c.sprite << " in " << shot;
        }
    }
}

namespace {

// A talk with the farmer on the green, replayed twice (talk-yes.rpl, talk-no.rpl): the greeting, his
// question with its buttons, and the answer's own text. Each run's trace is compared with its golden
// trace (MORVIK_UPDATE_GOLDEN=1 ctest --test-dir build -R DialogueReplay writes them anew); beside it the
// talk box on the screen is compared with the one the content tool draws from the archive's font and
// talk-box picture for the text the story gives.
class DialogueReplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        fs::remove_all(Work());
        fs::create_directories(Work() / "fixtures");
        for (const char* pak : {"visual.pak", "morvik.pak", "music.pak"}) {
            fs::create_symlink(fs::path(MORVIK_SESSION_E2E_DEMO_DIR) / pak, Work() / pak);
        }
        replay = std::string("talk-") + GetParam() + ".rpl";
        fs::copy_file(kSource / replay, Work() / replay);
        exitCode =
            RunInWork(std::string("timeout 120 '") + MORVIK_SESSION_E2E_BINARY +
                      "' --window --headless --replay " + replay + " --trace trace.txt >out.txt 2>err.txt");
        RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL +
                  "' pak extract visual.pak -C fixtures efont.fnt talkbox.bmp >/dev/null");
    }

    // Pixels of the talk box right of the face (from its column 80 on) that differ from the box the tool
    // draws for text; -1 when either picture is missing.
    int TalkboxDifferences(const std::string& shot, const std::string& text, bool highlight) {
        const std::string png = "expected-" + shot + ".png";
        if (RunInWork(std::string("'") + MORVIK_SESSION_E2E_DATA_TOOL +
                      "' talkbox fixtures/efont.fnt fixtures/talkbox.bmp \"" + text + "\"" +
                      (highlight ? " --highlight" : "") + " -o " + png) != 0) {
            return -1;
        }
        const Image expected = ReadImage(png);
        const Image screen = ReadImage(shot + ".bmp");
        if (expected.width != 495 || expected.height != 95 || screen.width != 640) {
            return -1;
        }
        int differences = 0;
        for (int y = 0; y < 95; ++y) {
            for (int x = 80; x < 495; ++x) {
                differences += To565(expected.At(x, y)) != To565(screen.At(145 + x, 385 + y)) ? 1 : 0;
            }
        }
        return differences;
    }

    std::string replay;
    int exitCode = -1;
};

TEST_P(DialogueReplay, TraceMatchesItsGoldenTrace) {
    ASSERT_EQ(exitCode, 0) << ReadFile(Work() / "err.txt");
    const std::string trace = ReadFile(Work() / "trace.txt");
    ASSERT_FALSE(trace.empty());
    ExpectGoldenTrace(trace, kSource / (std::string("talk-") + GetParam() + ".trace"));
}

TEST_P(DialogueReplay, TheTalkBoxShowsEachTextOfTheStory) {
    ASSERT_EQ(exitCode, 0) << ReadFile(Work() / "err.txt");
    const bool yes = std::string(GetParam()) == "yes";
    EXPECT_EQ(TalkboxDifferences("greeting",
                                 "Good day, travellers. The weaver's|lamp went out, and her oil with it.",
                                 false),
              0);
    if (yes) {
        EXPECT_EQ(TalkboxDifferences("answer", "Bless you! She sits by the well,|south of the green.", true),
                  0);
    } else {
        EXPECT_EQ(TalkboxDifferences("answer", "Then may the road be kind to you.", false), 0);
    }
    // The other answer's text is not what the screen shows.
    EXPECT_GT(TalkboxDifferences("answer", yes ? "Then may the road be kind to you." : "Bless you!", yes), 0);
}

TEST_P(DialogueReplay, TheQuestionShowsItsButtons) {
    ASSERT_EQ(exitCode, 0) << ReadFile(Work() / "err.txt");
    // The buttons' reference points carry their screen positions: drawn at play-area (-145, 0), they
    // land with the reference point on the screen's corner. The pointer hovers over the button it is
    // about to click, which is drawn lit; the other one is drawn plain.
    const Image question = ReadImage("question.bmp");
    const bool yes = std::string(GetParam()) == "yes";
    const CursorImage other = RenderArchiveSprite("win4", "yesno", yes ? 1 : 0);
    ASSERT_FALSE(other.image.rgba.empty());
    EXPECT_TRUE(CursorDrawnAt(question, other, 0, 0));
    EXPECT_FALSE(CursorDrawnAt(ReadImage("answer.bmp"), other, 0, 0)) << "the buttons stay after the answer";
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogueReplay, ::testing::Values("yes", "no"));

} // namespace
