/*
 * Tests RandomBelow with a clock the fixture controls, because a draw depends on the current
 * second and on whether it mirrors the draw before it.
 */
#include <gtest/gtest.h>

#include "tests/util/test_support.h"
#include "util/random.h"

namespace {

class RandomBelowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetRandomClock([this] { return now; });
        ResetRandomMirror();
    }
    void TearDown() override {
        // The clock lambda captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        SetRandomClock(nullptr);
        ResetRandomMirror();
    }
    std::time_t now = 1700000000;
};

TEST_F(RandomBelowTest, TwoDrawsInTheSameSecondMirrorEachOther) {
    for (int n : {2, 10, 37, 30000}) {
        int first = RandomBelow(n);
        int second = RandomBelow(n);
        // With n = 10, a first draw of 3 must be followed by 6, since 10 - 1 - 3 = 6.
        EXPECT_EQ(second, n - 1 - first) << "n = " << n;
        // The alternation then starts over: the third draw repeats the first.
        EXPECT_EQ(RandomBelow(n), first) << "n = " << n;
        // The clock stands still in this loop, so without the reset the next n would begin in the
        // middle of a pair.
        ResetRandomMirror();
    }
}

TEST_F(RandomBelowTest, StaysInRangeAcrossSeconds) {
    for (int n : {1, 3, 10, 30000}) {
        for (int i = 0; i < 50; ++i) {
            now += 1;
            int value = RandomBelow(n);
            EXPECT_GE(value, 0);
            EXPECT_LT(value, n);
        }
    }
}

TEST_F(RandomBelowTest, OutOfRangeRequestsWarnOncePerCall) {
    struct Case {
        int n;
        int lowest;
        int highest;
    };
    // Zero and negative n give 0, while n above 30000 may still draw up to n - 1 and adds the
    // warning.
    const Case cases[] = {{0, 0, 0}, {-5, 0, 0}, {40000, 0, 39999}, {30001, 0, 30000}};
    for (const Case& c : cases) {
        LogCatcher log;
        int value = RandomBelow(c.n);
        EXPECT_GE(value, c.lowest) << c.n;
        EXPECT_LE(value, c.highest) << c.n;
        EXPECT_EQ(log.CountContaining("invalid random input"), 1) << c.n;
    }
}

TEST_F(RandomBelowTest, InRangeRequestsDoNotWarn) {
    LogCatcher log;
    RandomBelow(1);
    RandomBelow(30000);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
