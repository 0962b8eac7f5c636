#pragma once
// The local wall-clock time behind the elapsed-time line, injectable so that
// tests move it by hand. Tick counts come from platform::Clock instead.

#include <cstdint>
#include <string>

namespace play {

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    // The local date and time as milliseconds since 1970-01-01 00:00 local
    // time (time-zone offset included).
    virtual std::int64_t LocalMs() = 0;
};

// The system's local time. Call it from the dialog's thread only.
class SystemLocalClock : public LocalClock {
  public:
    std::int64_t LocalMs() override;
};

// A time difference as "%H:%M:%S" of a time of day: whole seconds, wrapping
// every 24 hours, so 25 h 1 s reads "01:00:01". A negative difference (the
// clock was set back) reads as the time of day it wraps to.
std::string FormatElapsed(std::int64_t elapsedMs);

} // namespace play
