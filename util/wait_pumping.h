#pragma once
// Waiting without freezing the user interface: a wait keeps dispatching the
// dialog's pending events, so its timers and buttons run in the middle of it.
// The event pump is injected: the dialog installs its toolkit's, tests their own.

#include <cstdint>
#include <functional>

class WaitPump {
  public:
    using Pump = std::function<void()>;
    using TickMs = std::function<std::uint32_t()>;
    using SleepMs = std::function<void(int)>;
    // Blocks until events arrive or maxMs pass, dispatching what arrives.
    using WaitEvents = std::function<void(std::uint32_t maxMs)>;

    WaitPump(TickMs tickMs, SleepMs sleepMs, Pump pump = {});

    // Replaces the event pump; an empty one dispatches nothing.
    void SetPump(Pump pump) { pump_ = std::move(pump); }
    // A toolkit that can sleep until its next event makes a wait cost
    // nothing while nothing happens; empty: pump and sleep 1 ms at a time.
    void SetWaitEvents(WaitEvents waitEvents) { waitEvents_ = std::move(waitEvents); }

    // Dispatches every event waiting for the calling thread.
    void PumpMessages();

    // Pumps and sleeps 1 ms at a time (or waits on the toolkit's events) until
    // at least delayMs have passed since the call began; answers the
    // milliseconds that passed. Tick differences
    // use unsigned arithmetic, so a wrap of the tick count is harmless. A zero
    // wait returns at once without pumping.
    std::uint32_t WaitPumping(std::uint32_t delayMs);

  private:
    TickMs tickMs_;
    SleepMs sleepMs_;
    Pump pump_;
    WaitEvents waitEvents_;
};
