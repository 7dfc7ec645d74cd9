#include "core/pseudo_rng.h"
#include "core/tick_input.h"
#include "fake_tick_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

int Tick() {
    int x = 0;
    int y = 0;
    int buttons = 0;
    return GetTickCountsAndAsyncStates(&x, &y, &buttons);
}

class TickPacing : public testing::Test {
protected:
    FakeTickSource source;
    FakeDevices& devices = source.devices();
};

TEST_F(TickPacing, AnEarlyTickSleepsThenSpinsAndStartsExactlyOnSchedule) {
    GatedTick = 1000.0f;
    devices.now = 970;
    devices.readStep = 1;

    EXPECT_EQ(Tick(), 1);

    // 30 ms early: one sleep leaves the last millisecond to the spin, which ends at the scheduled one.
    EXPECT_EQ(devices.sleeps, (std::vector<uint32_t>{29}));
    EXPECT_EQ(devices.reads.back(), 1000u);
    EXPECT_FLOAT_EQ(GatedTick, 1000.0f + 1000.0f / 45.0f);
}

TEST_F(TickPacing, TheFractionOfThePeriodAccumulates) {
    devices.readStep = 1;
    std::vector<uint32_t> starts;
    for (int i = 0; i <= 45; ++i) {
        Tick();
        starts.push_back(devices.reads.back());
    }
    // Tick k starts at k * 1000 / 45 ms, truncated: an integer period of 22 ms would start tick 5 at 110
    // and tick 45 at 990.
    EXPECT_EQ(starts[1], 22u);
    EXPECT_EQ(starts[5], 111u);
    EXPECT_EQ(starts[9], 200u);
    EXPECT_EQ(starts[45], 1000u);
    EXPECT_NEAR(GatedTick, 46 * 1000.0 / 45.0, 0.01);
}

TEST_F(TickPacing, MovieRateSpacesTicksByAFifteenth) {
    TimeResolution_45or15 = 15;
    devices.readStep = 1;
    std::vector<uint32_t> starts;
    for (int i = 0; i < 4; ++i) {
        Tick();
        starts.push_back(devices.reads.back());
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 66, 133, 200}));
}

TEST_F(TickPacing, ALateTickSkipsDrawingUntilTheScheduleCatchesUp) {
    // 100 ms late, and the logic takes no time: the schedule gains 22.2 ms per tick and passes the clock
    // at the fifth tick.
    GatedTick = 1000.0f;
    devices.now = 1100;
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(Tick());
    }
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(devices.sleeps.empty());
}

struct LateCase {
    uint32_t start;
    int draw;
    float gateAfter;
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << "tick at " << c.start << " ms";
}

class LateTick : public testing::TestWithParam<LateCase> {
protected:
    FakeTickSource source;
};

// The schedule restarts at the present once the tick starts 500 ms or more behind the next scheduled
// time (1022.2 ms here): 1522 ms is still caught up on, 1523 ms restarts it.
TEST_P(LateTick, RestartsTheScheduleOnlyWhenHalfASecondBehind) {
    GatedTick = 1000.0f;
    source.devices().now = GetParam().start;
    EXPECT_EQ(Tick(), GetParam().draw);
    EXPECT_FLOAT_EQ(GatedTick, GetParam().gateAfter);
}

INSTANTIATE_TEST_SUITE_P(Lateness, LateTick,
                         testing::Values(LateCase{1000, 1, 1000.0f + 1000.0f / 45.0f},
                                         LateCase{1022, 1, 1000.0f + 1000.0f / 45.0f},
                                         LateCase{1023, 0, 1000.0f + 1000.0f / 45.0f},
                                         LateCase{1522, 0, 1000.0f + 1000.0f / 45.0f},
                                         LateCase{1523, 1, 1523.0f}, LateCase{1600, 1, 1600.0f}));

// Sampling over consecutive ticks: the clock moves on while a tick waits for its start.
class TickSampling : public testing::Test {
protected:
    TickSampling() { devices.readStep = 1; }

    FakeTickSource source;
    FakeDevices& devices = source.devices();
};

TEST_F(TickSampling, KeySlotsKeepTwoSamples) {
    struct Step {
        bool escapeDown;
        bool spaceDown;
        uint8_t escapeSlot;
        uint8_t spaceSlot;
    };
    // Escape is held for three ticks; Space is tapped for one tick, then again after a gap.
    const Step steps[] = {
        {true, true, 0x01, 0x01},  {true, false, 0x11, 0x10}, {true, false, 0x11, 0x00},
        {false, true, 0x10, 0x01}, {false, true, 0x00, 0x11}, {false, false, 0x00, 0x10},
    };
    for (const Step& step : steps) {
        devices.keysDown.clear();
        if (step.escapeDown) {
            devices.keysDown.insert(27);
        }
        if (step.spaceDown) {
            devices.keysDown.insert(32);
        }
        Tick();
        EXPECT_EQ(InputStates128[kSlotEscape], step.escapeSlot);
        EXPECT_EQ(InputStates128[kSlotSpace], step.spaceSlot);
    }
}

struct KeyCase {
    int virtualKey;
    int slot;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << c.virtualKey << " to slot " << c.slot;
}

class KeyToSlot : public testing::TestWithParam<KeyCase> {
protected:
    FakeTickSource source;
};

TEST_P(KeyToSlot, EachKeyFeedsItsScanCodeSlotAndNoOther) {
    source.devices().keysDown = {GetParam().virtualKey};
    Tick();
    for (int slot = 0; slot < 128; ++slot) {
        EXPECT_EQ(InputStates128[slot], slot == GetParam().slot ? 0x01 : 0x00) << "slot " << slot;
    }
    EXPECT_TRUE(KeyJustPressed(GetParam().slot));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyToSlot,
                         testing::Values(KeyCase{27, 1}, KeyCase{'1', 2}, KeyCase{'5', 6}, KeyCase{32, 57},
                                         KeyCase{'W', 17}, KeyCase{'P', 50}, KeyCase{'M', 68},
                                         KeyCase{112, 59}, KeyCase{115, 62}, KeyCase{38, 72}, KeyCase{37, 75},
                                         KeyCase{39, 77}, KeyCase{40, 80}, KeyCase{122, 87},
                                         KeyCase{17, 29}));

TEST_F(TickSampling, AKeyThatIsNotSampledChangesNoSlot) {
    devices.keysDown = {'A', 16};
    Tick();
    for (int slot = 0; slot < 128; ++slot) {
        EXPECT_EQ(InputStates128[slot], 0) << "slot " << slot;
    }
}

TEST_F(TickSampling, MouseHistoryShiftsFourBitsPerSampleAndReportsTheCursor) {
    struct Step {
        std::set<int> down;
        int cursorX;
        int cursorY;
        int history;
        bool click;
    };
    const Step steps[] = {
        {{1}, 10, 20, 0x1, true},   {{1, 2}, 639, 479, 0x13, false}, {{}, 0, 0, 0x130, false},
        {{2}, 5, 5, 0x1302, false}, {{1}, 5, 5, 0x13021, true},
    };
    for (const Step& step : steps) {
        devices.keysDown = step.down;
        devices.cursorX = step.cursorX;
        devices.cursorY = step.cursorY;
        int x = -1;
        int y = -1;
        int buttons = -1;
        GetTickCountsAndAsyncStates(&x, &y, &buttons);
        EXPECT_EQ(x, step.cursorX);
        EXPECT_EQ(y, step.cursorY);
        EXPECT_EQ(buttons, step.history);
        EXPECT_EQ(MouseInput, step.history);
        EXPECT_EQ((buttons & 0x11) == 1, step.click);
    }
}

TEST_F(TickSampling, OldMouseSamplesFallOffTheTopOfTheWord) {
    devices.keysDown = {1, 2};
    for (int i = 0; i < 8; ++i) {
        Tick();
    }
    EXPECT_EQ(static_cast<uint32_t>(MouseInput), 0x33333333u);
    devices.keysDown = {};
    Tick();
    EXPECT_EQ(static_cast<uint32_t>(MouseInput), 0x33333330u);
}

TEST_F(TickSampling, ResetRestartsTheScheduleReseedsAndClearsKeysButKeepsTheMouse) {
    devices.keysDown = {27, 1};
    Tick();
    ASSERT_EQ(InputStates128[kSlotEscape], 0x01);
    GatedTick = 90000.0f;
    devices.now = 4321;

    ResetRngAndAsyncKeys();

    EXPECT_FLOAT_EQ(GatedTick, 4321.0f);
    EXPECT_EQ(RngSeed, 4321);
    for (int slot = 0; slot < 128; ++slot) {
        EXPECT_EQ(InputStates128[slot], 0) << "slot " << slot;
    }
    EXPECT_EQ(MouseInput, 0x1);
    // The next tick starts at once and may draw.
    EXPECT_EQ(Tick(), 1);
    EXPECT_TRUE(devices.sleeps.empty());
}

// The schedule of one session started at `start` on the tick clock: ticks whose logic takes 5 ms, a stall
// of 200 ms that the schedule catches up on, a stall of 800 ms that restarts it, and a long stretch past
// the point where the schedule moves its base on. Each tick is (draw answer, start - start of the session).
std::vector<std::pair<int, uint32_t>> PlaySession(uint32_t start) {
    FakeTickSource source;
    FakeDevices& devices = source.devices();
    devices.now = start;
    devices.readStep = 1;
    ResetRngAndAsyncKeys();
    std::vector<std::pair<int, uint32_t>> ticks;
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int draw = Tick();
            ticks.emplace_back(draw, devices.reads.back() - start);
            devices.now += 5;
        }
    };
    run(60);
    devices.now += 200;
    run(30);
    devices.now += 800;
    run(13000); // 289 s, past the 2^16 ms at which the schedule's base moves
    return ticks;
}

// The clock at 0, at 2^24 ms (where a float stops holding odd milliseconds), at 2^31 ms (where an int count
// turns negative) and just before 2^32 ms (where the 32-bit count wraps during the session).
TEST(TickScheduleOverTime, EveryInstantGivesTheSameAnswersAndTickLengthsAsTheStart) {
    const auto reference = PlaySession(0);
    // The reference itself: ticks start on the 1000/45 ms schedule, the first stall is caught up on with
    // skipped draws, the second restarts the schedule, and no tick is ever 24 ms or longer apart unless a
    // stall made it so.
    ASSERT_EQ(reference[1].second, 22u);
    ASSERT_EQ(reference[5].second, 111u);
    ASSERT_EQ(reference[45].second, 1000u);
    int skipped = 0;
    for (size_t i = 60; i < 90; ++i) {
        skipped += reference[i].first == 0 ? 1 : 0;
    }
    EXPECT_GT(skipped, 0);
    // The restart: the tick after the stall starts the schedule anew and draws; the next one starts at once.
    EXPECT_EQ(reference[90].first, 1);
    for (size_t i = 93; i < reference.size(); ++i) {
        const uint32_t length = reference[i].second - reference[i - 1].second;
        ASSERT_TRUE(length == 22 || length == 23) << "tick " << i << " lasted " << length << " ms";
        ASSERT_EQ(reference[i].first, 1) << "tick " << i;
    }
    const double span = reference.back().second - reference[92].second;
    // The float step rounds a little at every tick: under 10 ms over these five minutes.
    EXPECT_NEAR(span, double(reference.size() - 93) * 1000.0 / 45.0, 10.0) << "the schedule drifted";

    for (const uint64_t instant : {uint64_t(1) << 24, uint64_t(1) << 31, (uint64_t(1) << 32) - 1000}) {
        const auto ticks = PlaySession(uint32_t(instant));
        ASSERT_EQ(ticks.size(), reference.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            ASSERT_EQ(ticks[i], reference[i]) << "tick " << i << " of the session at " << instant << " ms";
        }
    }
}

} // namespace
