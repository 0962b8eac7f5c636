/*
 * Supplies local wall-clock milliseconds and formats a time difference as a time of day. LocalMs
 * splits the system time into local calendar fields and counts them back into days and seconds, so
 * the zone offset ends up in the result.
 */
#include "play/local_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace play {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

std::int64_t SystemLocalClock::LocalMs() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        kMsPerSecond;
    // localtime is not reentrant; only the dialog's thread asks.
    const std::tm* local = std::localtime(&seconds);
    // Without calendar fields the answer falls back to UTC.
    if (local == nullptr) {
        return static_cast<std::int64_t>(seconds) * kMsPerSecond + ms;
    }
    const std::int64_t days =
        DaysFromCivil(local->tm_year + 1900, static_cast<unsigned>(local->tm_mon + 1),
                      static_cast<unsigned>(local->tm_mday));
    const std::int64_t daySeconds = local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
    return (days * kSecondsPerDay + daySeconds) * kMsPerSecond + ms;
}

std::string FormatElapsed(std::int64_t elapsedMs) {
    std::int64_t seconds = elapsedMs / kMsPerSecond;
    // Division truncates towards zero, so -500 ms gives 0 seconds; the step down makes it -1,
    // which reads 23:59:59.
    if (elapsedMs < 0 && elapsedMs % kMsPerSecond != 0) {
        --seconds; // floor, so the time of day counts down smoothly before zero
    }
    seconds %= kSecondsPerDay;
    // The remainder keeps the sign of a negative value, so one day is added to bring it into
    // range.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

} // namespace play
