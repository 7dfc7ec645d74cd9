// Replays and recordings at the platform's hooks: when replayed events take effect, how a replay ends and
// answers, what shots capture, and that a recording replays to exactly what the game saw, waits included.
#include "platform/runner_session.h"
#include "platform/shot_bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A fake real clock for recordings: sleeping moves it, nothing else does.
uint64_t g_fakeNs = 0;
uint64_t FakeNs() {
    return g_fakeNs;
}
void FakeSleep(uint64_t ns) {
    g_fakeNs += ns;
}
double NoCpu() {
    return 0;
}

std::vector<ReplayEvent> Parse(const std::string& text) {
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(text, "test.rpl", &events, &error)) << error;
    return events;
}

RunnerSetup ReplaySetup(const std::string& text) {
    RunnerSetup setup;
    setup.replay = true;
    setup.events = Parse(text);
    setup.realNs = FakeNs;
    setup.sleepNs = FakeSleep;
    setup.cpuMs = NoCpu;
    return setup;
}

std::string ReadAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    return text;
}

void Sample(RunnerSession& session) {
    int x = 0;
    int y = 0;
    session.CursorPos(&x, &y);
}

TEST(ReplayPlayer, AnEventAppliesFromItsSampleOn) {
    ReplayPlayer player(Parse("2 key 27 down\n2 mouse 100 200\n4 key 27 up\n9 quit\n"));
    std::vector<std::string> shots;
    const bool escapeAt[] = {false, false, true, true, false, false};
    for (int tick = 0; tick < 6; ++tick) {
        player.AdvanceTo(tick, &shots);
        EXPECT_EQ(player.KeyDown(27), escapeAt[tick]) << tick;
        EXPECT_EQ(player.CursorX(), tick >= 2 ? 100 : 0) << tick;
        EXPECT_EQ(player.CursorY(), tick >= 2 ? 200 : 0) << tick;
        EXPECT_FALSE(player.CloseDue()) << tick;
    }
    player.AdvanceTo(9, &shots);
    EXPECT_TRUE(player.CloseDue());
    EXPECT_TRUE(shots.empty());
}

TEST(ReplayPlayer, TheEndOfTheFileClosesAtTheLastEventsTick) {
    struct Case {
        const char* text;
        int64_t firstClosingTick;
    };
    const Case cases[] = {
        {"", 0},                             // nothing to play: the first sample ends it
        {"5 key 32 down\n", 5},              // no quit: the last event's sample
        {"3 key 32 down\n7 key 32 up\n", 7}, //
        {"2 quit\n8 key 32 down\n", 2},      // a quit ends it before later events
        {"0 mouse 1 1\n0 shot a.bmp\n", 0},  //
    };
    for (const Case& c : cases) {
        ReplayPlayer player(Parse(c.text));
        std::vector<std::string> shots;
        for (int64_t tick = 0; tick <= 10; ++tick) {
            player.AdvanceTo(tick, &shots);
            EXPECT_EQ(player.CloseDue(), tick >= c.firstClosingTick) << c.text << " at " << tick;
        }
    }
}

TEST(SampleCounter, ReadsBeyondATicksShareStandForSamplesOfTheirOwn) {
    SampleCounter counter;
    EXPECT_EQ(counter.Current(), -1);
    counter.Sample();
    for (int i = 0; i < SampleCounter::kReadsPerSample; ++i) {
        ASSERT_FALSE(counter.Read()) << i;
    }
    EXPECT_EQ(counter.Current(), 0);
    EXPECT_TRUE(counter.Read());
    EXPECT_TRUE(counter.Read());
    EXPECT_EQ(counter.Current(), 2);
    counter.Sample(); // a real sample starts a fresh share
    EXPECT_EQ(counter.Current(), 3);
    EXPECT_FALSE(counter.Read());
}

TEST(ReplaySession, TheQuitRequestIsDeliveredOncePerSampleFromTheClosingOne) {
    RunnerSession session(ReplaySetup("1 key 27 down\n2 key 27 up\n"));
    EXPECT_FALSE(session.TakeQuit());
    Sample(session); // 0
    Sample(session); // 1
    EXPECT_FALSE(session.TakeQuit());
    Sample(session); // 2: the last event
    EXPECT_TRUE(session.TakeQuit());
    EXPECT_FALSE(session.TakeQuit());
    Sample(session); // a game that goes on is asked again
    EXPECT_TRUE(session.TakeQuit());
}

TEST(ReplaySession, TheReplayDrivesKeysButtonsAndThePointerWhateverTheDevicesSay) {
    RunnerSession session(ReplaySetup("0 mouse 320 240\n0 button left down\n1 key 80 down\n3 quit\n"));
    int x = 7;
    int y = 9;
    session.CursorPos(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(session.KeyDown(kVirtualKeyLeftButton, 0), 1);
    EXPECT_EQ(session.KeyDown(kVirtualKeyRightButton, 1), 0);
    EXPECT_EQ(session.KeyDown(80, 1), 0);
    Sample(session);
    EXPECT_EQ(session.KeyDown(80, 0), 1);
}

TEST(ReplaySession, AWaitOnAKeySeesTheReplayAdvance) {
    // The game pauses at sample 1 and spins on P until it goes up, as the sidebar's pause does.
    RunnerSession session(ReplaySetup("1 key 80 down\n40 key 80 up\n50 key 27 down\n"));
    Sample(session);
    Sample(session);
    ASSERT_EQ(session.KeyDown(80, 0), 1);
    long reads = 0;
    while (session.KeyDown(80, 0) != 0) {
        ASSERT_LT(++reads, 100000) << "the wait never ended";
    }
    EXPECT_EQ(session.CurrentTick(), 40);
    Sample(session);
    EXPECT_EQ(session.CurrentTick(), 41);
}

TEST(ReplaySession, AnIdleLoopWithoutSamplesStillReachesTheEnd) {
    RunnerSession session(ReplaySetup("3 quit\n"));
    long polls = 0;
    while (!session.TakeQuit()) {
        session.EmptyPoll();
        ASSERT_LT(++polls, 100000) << "the replay never asked to close";
    }
    EXPECT_EQ(session.CurrentTick(), 3);
}

TEST(ReplaySession, TheVirtualClockNeverWaitsAndGivesTheSameTimesEveryRun) {
    std::vector<uint32_t> runs[2];
    for (std::vector<uint32_t>& times : runs) {
        g_fakeNs = 0;
        RunnerSession session(ReplaySetup("5 quit\n"));
        ASSERT_TRUE(session.OwnsClock());
        for (int i = 0; i < 5; ++i) {
            times.push_back(session.TicksMs());
        }
        session.SleepMs(20);
        times.push_back(session.TicksMs());
        EXPECT_EQ(g_fakeNs, 0u) << "a replay slept in real time";
    }
    EXPECT_EQ(runs[0], (std::vector<uint32_t>{0, 1, 2, 3, 4, 25}));
    EXPECT_EQ(runs[0], runs[1]);
}

class ReplayShots : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("morvik-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::filesystem::path previous;
};

TEST_F(ReplayShots, AShotWritesTheFramePresentedBeforeItsSample) {
    RunnerSession session(ReplaySetup("2 shot two.bmp\n2 shot again.bmp\n4 quit\n"));
    std::vector<uint16_t> first(640 * 480, 0xF800);
    std::vector<uint16_t> second(640 * 480, 0x07E0);
    second[0] = 0x001F;
    Sample(session); // 0
    session.Presented(first.data(), 640, 480, 640 * 2, 1);
    Sample(session); // 1
    session.Presented(second.data(), 640, 480, 640 * 2, 2);
    EXPECT_FALSE(std::filesystem::exists("two.bmp"));
    Sample(session); // 2: the shots fall due before this tick draws
    session.Presented(first.data(), 640, 480, 640 * 2, 3);

    std::vector<uint8_t> expected = EncodeShotBmp(second.data(), 640, 480);
    for (const char* name : {"two.bmp", "again.bmp"}) {
        std::ifstream in(name, std::ios::binary);
        std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got.size(), 921654u) << name;
        EXPECT_TRUE(got == expected) << name;
    }
}

TEST_F(ReplayShots, AShotBeforeAnyFrameWritesNothingAndTheRunGoesOn) {
    RunnerSession session(ReplaySetup("0 shot early.bmp\n1 quit\n"));
    Sample(session);
    EXPECT_FALSE(std::filesystem::exists("early.bmp"));
    Sample(session);
    EXPECT_TRUE(session.TakeQuit());
}

TEST(ReplaySession, MessageBoxesAreAnsweredByTheirReturnButton) {
    PlatButton okCancel[] = {{0, 2, "Cancel"}, {1, 1, "OK"}};
    PlatButton yesNo[] = {{1, 6, "Yes"}, {2, 7, "No"}};
    PlatButton noReturn[] = {{2, 7, "No"}, {0, 9, "Other"}};
    EXPECT_EQ(ReturnButtonId(okCancel, 2), 1);
    EXPECT_EQ(ReturnButtonId(yesNo, 2), 6);
    EXPECT_EQ(ReturnButtonId(noReturn, 2), 7);
    EXPECT_EQ(ReturnButtonId(nullptr, 0), 0);
}

TEST(ReplaySession, TheTraceHasOneLinePerFrameWithTheLatestSample) {
    FilePtr trace(std::tmpfile(), std::fclose);
    ASSERT_TRUE(trace);
    RunnerSetup setup = ReplaySetup("9 quit\n");
    setup.trace = trace.get();
    RunnerSession session(std::move(setup));
    std::vector<uint16_t> black(4 * 2, 0);
    session.Presented(black.data(), 4, 2, 8, 1); // before the first sample
    Sample(session);
    session.Presented(black.data(), 4, 2, 8, 2);
    session.Presented(black.data(), 4, 2, 8, 3);
    Sample(session);
    session.Presented(black.data(), 4, 2, 8, 4);
    session.Finish(1.0);
    // 16 zero bytes hashed from the FNV-1a offset basis.
    const uint64_t hash = Fnv1a64(reinterpret_cast<const uint8_t*>(black.data()), 16);
    const std::string h = FormatTraceLine(0, 0, hash).substr(4);
    EXPECT_EQ(ReadAll(trace.get()), "-1 1 " + h + "\n0 2 " + h + "\n0 3 " + h + "\n1 4 " + h + "\n");
}

// --- record, then replay the recording -------------------------------------------------------------

// The real devices of the recorded run, as functions of how often they have been read. Their changes fall
// between and inside samples, and P is held across a pause the game waits out.
struct FakeDevices {
    long reads = 0;
    bool Down(int vk) {
        long r = reads++;
        switch (vk) {
        case 80: // P: pressed at ~tick 30, released during the wait, pressed and released again
            return (r >= 760 && r < 9000) || (r >= 14000 && r < 14600);
        case 27:
            return r >= 200 && r < 262;
        case 87: // W flickers, so it often changes between two reads of the same sample
            return r >= 15013 && r < 15600 && r % 2 == 0;
        case kVirtualKeyLeftButton:
            return r >= 500 && r < 901;
        case kVirtualKeyRightButton:
            return r >= 17000 && r < 17100;
        default:
            return false;
        }
    }
    void Pointer(int* x, int* y) {
        long r = reads++;
        *x = static_cast<int>((r / 97) % 640);
        *y = static_cast<int>((r / 131) % 480);
    }
};

// What the game saw in one run: every clock value, pointer and key read in order.
struct Seen {
    std::vector<long> values;
    bool operator==(const Seen&) const = default;
};

// A stand-in for the game's ticks on the session's hooks: the paced wait on the clock, the pointer, both
// buttons and the sampled keys, direct reads of W and P, and the sidebar's pause, which waits on P and
// Escape.
Seen PlayGame(RunnerSession& session, FakeDevices& devices, int ticks) {
    Seen seen;
    const int keys[] = {27,  49,  50,  51,  52, 53, 32, 87, 73, 67,  80,
                        112, 113, 114, 115, 77, 38, 37, 39, 40, 122, 17};
    auto key = [&](int vk) {
        int down = session.KeyDown(vk, devices.Down(vk) ? 1 : 0);
        seen.values.push_back(vk * 2 + down);
        return down != 0;
    };
    float gated = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        uint32_t t = session.TicksMs();
        while (t < static_cast<uint32_t>(gated)) {
            t = session.TicksMs();
        }
        seen.values.push_back(t);
        gated += 1000.0f / 45;
        int x = 0;
        int y = 0;
        devices.Pointer(&x, &y);
        session.CursorPos(&x, &y);
        seen.values.push_back(x * 1000 + y);
        key(kVirtualKeyLeftButton);
        key(kVirtualKeyRightButton);
        for (int vk : keys) {
            key(vk);
        }
        key(87); // a window's direct read of a sampled key
        if (key(80)) {
            while (key(80)) {
            }
            while (!key(80) && !key(27)) {
            }
            while (key(80) || key(27)) {
            }
        }
        session.EmptyPoll();
    }
    return seen;
}

TEST(RecordThenReplay, TheRecordingReplaysToWhatTheGameSaw) {
    FilePtr recording(std::tmpfile(), std::fclose);
    ASSERT_TRUE(recording);
    Seen recorded;
    {
        g_fakeNs = 0;
        RunnerSetup setup;
        setup.record = recording.get();
        setup.realNs = FakeNs;
        setup.sleepNs = FakeSleep;
        setup.cpuMs = NoCpu;
        RunnerSession session(std::move(setup));
        FakeDevices devices;
        recorded = PlayGame(session, devices, 800);
        session.Finish(1.0);
        EXPECT_GT(g_fakeNs, 0u) << "a recording must run at the real pace";
    }
    std::string text = ReadAll(recording.get());
    EXPECT_NE(text.find(" button left down\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" key 80 down\n"), std::string::npos) << text;

    RunnerSession replay(ReplaySetup(text));
    FakeDevices nothing; // the devices of the replaying machine are ignored
    nothing.reads = -1000000;
    Seen replayed = PlayGame(replay, nothing, 800);
    ASSERT_EQ(replayed.values.size(), recorded.values.size());
    EXPECT_TRUE(replayed == recorded);
    EXPECT_TRUE(replay.TakeQuit()) << "the recording's quit ends the replay";
}

TEST(RecordThenReplay, TheRecordingEndsWithAQuitAtTheLatestSample) {
    FilePtr recording(std::tmpfile(), std::fclose);
    ASSERT_TRUE(recording);
    RunnerSetup setup;
    setup.record = recording.get();
    setup.realNs = FakeNs;
    setup.sleepNs = FakeSleep;
    setup.cpuMs = NoCpu;
    RunnerSession session(std::move(setup));
    for (int i = 0; i < 6; ++i) {
        int x = 5;
        int y = 6;
        session.CursorPos(&x, &y);
        EXPECT_EQ(session.KeyDown(32, i >= 3 ? 1 : 0), i >= 3 ? 1 : 0);
    }
    session.Finish(1.0);
    EXPECT_EQ(ReadAll(recording.get()), "0 mouse 5 6\n3 key 32 down\n5 quit\n");
}

} // namespace
