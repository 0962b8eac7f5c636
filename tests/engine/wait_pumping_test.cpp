/*
 * Runs WaitPump on a fake clock that moves only when a test's callbacks move it, so the waits take
 * no real time and their lengths can be checked exactly. The tests cover the loop of short sleeps
 * and pumps, a toolkit wait that replaces that loop, and a pump built without a message callback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/wait_pumping.h"

namespace {

struct FakeTime {
    std::uint32_t nowMs = 0;
    int sleeps = 0;
    int pumps = 0;
    std::uint32_t pumpCostMs = 0; // time an event handler takes
};

// The callbacks hold t by reference, so t must outlive the returned pump.
WaitPump MakePump(FakeTime& t) {
    return WaitPump([&t] { return t.nowMs; },
                    [&t](int ms) {
                        ++t.sleeps;
                        t.nowMs += static_cast<std::uint32_t>(ms);
                    },
                    [&t] {
                        ++t.pumps;
                        t.nowMs += t.pumpCostMs;
                    });
}

TEST(WaitPumping, PumpsUntilTheDelayHasPassed) {
    struct Case {
        const char* name;
        std::uint32_t startMs;
        std::uint32_t delayMs;
        std::uint32_t pumpCostMs;
        std::uint32_t elapsedMs;
        int pumps;
    };
    // The loop sleeps 1 ms and pumps once per round, hence 602 rounds for 602 ms. From 0xFFFFFFF0
    // the clock wraps to 0 after 16 ms and ends at 24, yet 40 ms must be counted. With the slow
    // handler one round takes 1 + 250 ms, and the time really passed, 251, is returned rather than
    // the 100 asked for.
    const Case cases[] = {
        {"zero returns at once", 500, 0, 0, 0, 0},
        {"one millisecond", 500, 1, 0, 1, 1},
        {"a pause", 500, 602, 0, 602, 602},
        {"across the tick wrap", 0xFFFFFFF0u, 40, 0, 40, 40},
        {"a slow handler inside the wait", 500, 100, 250, 251, 1},
    };
    for (const Case& c : cases) {
        FakeTime t;
        t.nowMs = c.startMs;
        t.pumpCostMs = c.pumpCostMs;
        WaitPump pump = MakePump(t);
        EXPECT_EQ(pump.WaitPumping(c.delayMs), c.elapsedMs) << c.name;
        EXPECT_EQ(t.pumps, c.pumps) << c.name;
        EXPECT_EQ(t.sleeps, c.pumps) << c.name;
    }
}

TEST(WaitPumping, AToolkitWaitIsAskedForWhatIsLeft) {
    FakeTime t;
    t.nowMs = 500;
    WaitPump pump = MakePump(t);
    std::vector<std::uint32_t> asked;
    // Events wake the wait early twice, after 100 and 300 ms.
    std::vector<std::uint32_t> wakeAfterMs = {100, 300};
    pump.SetWaitEvents([&](std::uint32_t maxMs) {
        asked.push_back(maxMs);
        // Once the early wakes are used up, the wait sleeps for all it was asked.
        std::uint32_t slept = maxMs;
        if (!wakeAfterMs.empty()) {
            slept = wakeAfterMs.front();
            wakeAfterMs.erase(wakeAfterMs.begin());
        }
        t.nowMs += slept;
    });
    EXPECT_EQ(pump.WaitPumping(0), 0u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(pump.WaitPumping(602), 602u);
    // After each early wake only the rest is asked for: 602 - 100 = 502, then 502 - 300 = 202.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{602, 502, 202}));
    EXPECT_EQ(t.pumps + t.sleeps, 0); // no busy pumping beside the toolkit's wait
}

TEST(WaitPumping, WithoutAPumpStillWaits) {
    FakeTime t;
    WaitPump pump([&t] { return t.nowMs; },
                  [&t](int ms) { t.nowMs += static_cast<std::uint32_t>(ms); });
    // Must be harmless without a message callback.
    pump.PumpMessages();
    EXPECT_EQ(pump.WaitPumping(30), 30u);
}

} // namespace
