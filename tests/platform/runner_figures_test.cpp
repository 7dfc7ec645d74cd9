// The headless runner's switches, the paced virtual clock of recordings, and the timedemo figures.
#include "platform/runner_options.h"
#include "platform/timedemo_stats.h"
#include "platform/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command line and the outcome expected of it. The defaults let a refused row stop after args,
// ok and error, since nothing else is compared for it.
struct OptionsCase {
    std::vector<const char*> args; // after the program name
    bool ok = true;
    const char* error = "";
    const char* replay = "";
    const char* record = "";
    const char* trace = "";
    bool timedemo = false;
    bool headless = false;
};

class RunnerSwitches : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(RunnerSwitches, AreReadAndCheckedTogether) {
    const OptionsCase& c = GetParam();
    // The parser gets the same shape as main's argc and argv, so a program name must come first;
    // the row without switches still passes a count of 1.
    std::vector<const char*> argv = {"morvik"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunnerOptions options;
    std::string error;
    ASSERT_EQ(ParseRunnerOptions(static_cast<int>(argv.size()), argv.data(), &options, &error), c.ok)
        << error;
    // A refused command line is judged by its message alone; what the parser left in options is
    // not looked at.
    if (!c.ok) {
        EXPECT_EQ(error, c.error);
        return;
    }
    EXPECT_EQ(options.replayFile, c.replay);
    EXPECT_EQ(options.recordFile, c.record);
    EXPECT_EQ(options.traceFile, c.trace);
    EXPECT_EQ(options.timedemo, c.timedemo);
    EXPECT_EQ(options.headless, c.headless);
}

// The rows pin down that unknown words are skipped, that a repeated --trace keeps the last name
// (t2 over t1), that an empty name counts as missing, and that --record does not satisfy
// --timedemo.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerSwitches,
    ::testing::Values(
        OptionsCase{{}, true, "", "", "", "", false, false},
        OptionsCase{{"--window", "--fullscreen", "extra"}, true, "", "", "", "", false, false},
        OptionsCase{{"--window", "--replay", "a.rpl", "--trace", "t.txt", "--timedemo", "--headless"},
                    true,
                    "",
                    "a.rpl",
                    "",
                    "t.txt",
                    true,
                    true},
        OptionsCase{{"--record", "r.rpl", "--trace", "t1", "--trace", "t2"},
                    true,
                    "",
                    "",
                    "r.rpl",
                    "t2",
                    false,
                    false},
        OptionsCase{{"--headless"}, true, "", "", "", "", false, true},
        OptionsCase{{"--replay"}, false, "platform: --replay needs a file name"},
        OptionsCase{{"--replay", ""}, false, "platform: --replay needs a file name"},
        OptionsCase{{"--trace"}, false, "platform: --trace needs a file name"},
        OptionsCase{
            {"--replay", "a", "--record", "b"}, false, "platform: --replay and --record cannot be combined"},
        OptionsCase{{"--timedemo"}, false, "platform: --timedemo needs --replay FILE"},
        OptionsCase{{"--record", "r", "--timedemo"}, false, "platform: --timedemo needs --replay FILE"}));

// A fake real clock that only sleeping or the test moves.
uint64_t g_realNs = 0;
std::vector<uint64_t> g_sleeps;
uint64_t FakeNs() {
    return g_realNs;
}
// Advances the fake time by exactly the amount asked for, so a sleeping clock is back on schedule
// at once and the recorded lengths can be compared exactly.
void FakeSleep(uint64_t ns) {
    g_sleeps.push_back(ns);
    g_realNs += ns;
}

constexpr uint64_t kMs = 1000000;

TEST(VirtualClock, APacedClockWaitsForTheRealTimeOfEachValue) {
    // A start other than zero shows that pacing counts from the first Read, not from real time
    // zero.
    g_realNs = 5 * kMs;
    g_sleeps.clear();
    VirtualClock clock(true, FakeNs, FakeSleep);
    EXPECT_EQ(clock.Read(), 0u); // starts the real reference
    EXPECT_EQ(clock.Read(), 1u);
    EXPECT_EQ(clock.Read(), 2u);
    EXPECT_EQ(g_sleeps, (std::vector<uint64_t>{1 * kMs, 1 * kMs}));
    // Real time is now 12 ms past the start, so values 3 to 12 are already due. The Sleep(30)
    // below counts from the next value, 13, to 43, hence 43 - 12 = 31 ms.
    g_realNs += 10 * kMs; // the game was busy: no wait until the clock has caught up
    g_sleeps.clear();
    for (uint32_t expected = 3; expected < 13; ++expected) {
        EXPECT_EQ(clock.Read(), expected);
    }
    EXPECT_TRUE(g_sleeps.empty());
    clock.Sleep(30);
    EXPECT_EQ(g_sleeps, (std::vector<uint64_t>{31 * kMs})); // from real 12 ms after start to virtual 43
}

TEST(VirtualClock, AfterAStallTheValuesGoOnButTheLagIsCapped) {
    g_realNs = 0;
    g_sleeps.clear();
    VirtualClock clock(true, FakeNs, FakeSleep);
    EXPECT_EQ(clock.Read(), 0u);
    g_realNs += 5000 * kMs; // a five-second stall
    EXPECT_EQ(clock.Read(), 1u);
    // Without the cap the next 5000 reads would run unpaced; with it only the allowed lag is caught up.
    uint32_t value = 0;
    // Value 1 was read after the stall, so kMaxLagMs + 10 more reads end at kMaxLagMs + 11. That
    // is more than the allowed lag covers, so the last ones have to sleep.
    for (uint64_t i = 0; i < VirtualClock::kMaxLagMs + 10; ++i) {
        value = clock.Read();
    }
    EXPECT_EQ(value, VirtualClock::kMaxLagMs + 11);
    EXPECT_FALSE(g_sleeps.empty());
}

TEST(VirtualClock, AnUnpacedClockNeverTouchesTheRealOne) {
    VirtualClock clock(false, nullptr, nullptr); // would crash if called
    EXPECT_EQ(clock.Read(), 0u);
    clock.Sleep(1000);
    EXPECT_EQ(clock.Read(), 1001u);
}

TEST(TimedemoStats, CountsOnlyDrawnTicksInThePercentiles) {
    TimedemoStats stats;
    // Tick i lasts i + 1 ms of CPU time; every third tick draws nothing.
    double cpu = 0;
    // Sample starts a tick and thereby ends the one before it; the last tick gets its length from
    // Finish. The 20 drawn ticks present twice each, which makes 40 frames.
    for (int i = 0; i < 30; ++i) {
        stats.Sample(cpu);
        if (i % 3 != 2) {
            stats.Presented();
            stats.Presented();
        }
        cpu += i + 1;
    }
    stats.Finish(cpu);
    EXPECT_EQ(stats.Ticks(), 30u);
    EXPECT_EQ(stats.Frames(), 40u);
    // Drawn durations: 1, 2, 4, 5, 7, 8, ... 28, 29 (20 values).
    EXPECT_DOUBLE_EQ(stats.Percentile(50), 14);
    // Rank 19.8 of 20 is taken as the 20th value; the median above is the 10th, 14.
    EXPECT_DOUBLE_EQ(stats.Percentile(99), 29);
    EXPECT_DOUBLE_EQ(stats.Percentile(100), 29);
    // The rate uses the seconds passed in, 30 / 2.0 = 15.0, while the frame times come from the
    // samples.
    EXPECT_EQ(
        stats.Line(2.0),
        "timedemo: 30 ticks, 40 frames, 2.000 s, 15.0 ticks/s, frame ms p50 14.000 p99 29.000 max 29.000");
}

TEST(TimedemoStats, ARunWithoutFramesReportsZeros) {
    TimedemoStats stats;
    // The single tick of 3 ms draws nothing, so no duration reaches the percentiles and they must
    // print as zero.
    stats.Sample(0);
    stats.Finish(3);
    EXPECT_EQ(stats.Line(0.5),
              "timedemo: 1 ticks, 0 frames, 0.500 s, 2.0 ticks/s, frame ms p50 0.000 p99 0.000 max 0.000");
}

} // namespace
