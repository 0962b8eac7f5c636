/*
 * Repeats a short wait step until the tick count shows that the delay has passed; event handlers
 * may run inside a step, so the answer can exceed delayMs.
 */
#include "util/wait_pumping.h"

#include <utility>

WaitPump::WaitPump(TickMs tickMs, SleepMs sleepMs, Pump pump)
    : tickMs_(std::move(tickMs)), sleepMs_(std::move(sleepMs)), pump_(std::move(pump)) {}

void WaitPump::PumpMessages() {
    if (pump_) {
        pump_();
    }
}

std::uint32_t WaitPump::WaitPumping(std::uint32_t delayMs) {
    const std::uint32_t begin = tickMs_();
    std::uint32_t elapsed = 0;
    while (elapsed < delayMs) {
        if (waitEvents_) {
            waitEvents_(delayMs - elapsed);
        } else {
            PumpMessages();
            sleepMs_(1);
        }
        // Wrapping example: begin 0xFFFFFFF0 and a tick of 0x10 give 32.
        elapsed = tickMs_() - begin;
    }
    return elapsed;
}
