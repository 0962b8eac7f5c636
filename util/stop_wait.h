#pragma once
// Waits that a stop request cuts short, by polling the stop token instead of
// registering a stop callback. mingw's libstdc++ 12 can lose the wake-up when
// a callback's removal races its run, and the removing thread then hangs for
// good; a short poll costs nothing while an update runs and never hangs.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace util {

// How late a waiting thread may notice a stop request.
constexpr std::chrono::milliseconds kStopPollMs{20};

// Waits on cv (lock held on entry and on return) until pred() holds, stop is
// requested, or deadline passes; returns pred(). A notify wakes it at once;
// a stop request within kStopPollMs.
template <class Predicate>
bool WaitUnlessStopped(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                       const std::stop_token& stop, std::chrono::steady_clock::time_point deadline,
                       Predicate pred) {
    while (!pred()) {
        const auto now = std::chrono::steady_clock::now();
        if (stop.stop_requested() || now >= deadline) {
            return pred();
        }
        cv.wait_until(lock, std::min(deadline, now + kStopPollMs));
    }
    return true;
}

// Sleeps for `duration`, or less when stop is requested; true when it was.
bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration);

} // namespace util
