#include "core/pseudo_rng.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RngCase {
    int seed;
    std::vector<int> expected;
};

void PrintTo(const RngCase& c, std::ostream* os) {
    *os << "seed " << c.seed;
}

class PseudoRngSequence : public testing::TestWithParam<RngCase> {};

TEST_P(PseudoRngSequence, FollowsTheGeneratorFromTheSeed) {
    SetRngSeed(GetParam().seed);
    for (int expected : GetParam().expected) {
        EXPECT_EQ(PseudoRng(), expected);
    }
}

// Seeds 10100 and -1 and 0x7FFFFFFF push the product past 32 bits and into the sign bit: the result must
// come from the wrapped unsigned value, masked to 15 bits.
INSTANTIATE_TEST_SUITE_P(Seeds, PseudoRngSequence,
                         testing::Values(RngCase{1, {41, 18467, 6334}}, RngCase{10100, {252}},
                                         RngCase{-1, {35}}, RngCase{0x7FFFFFFF, {35, 29739}}));

TEST(PseudoRng, ResultsStayWithinFifteenBitsAndReseedingRepeatsTheSequence) {
    SetRngSeed(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int value = PseudoRng();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        first.push_back(value);
    }
    SetRngSeed(12345);
    for (int value : first) {
        ASSERT_EQ(PseudoRng(), value);
    }
}

} // namespace
