#pragma once
// A clock for tests on a real display: real waits, and a tick count the test
// sets by hand to stand in for seconds that have passed.

#include <cstdint>

#include "platform/input.h"

class HandTickClock : public platform::Clock {
  public:
    HandTickClock(platform::Clock& real, std::uint32_t startTick) : tick(startTick), real_(real) {}
    void SleepMs(int delayMs) override { real_.SleepMs(delayMs); }
    std::uint32_t TickMs() override { return tick; }

    std::uint32_t tick;

  private:
    platform::Clock& real_;
};
