/*
 * Sleeps towards a deadline fixed on entry, in slices of at most kStopPollMs, and looks at the
 * stop token before each slice.
 */
#include "util/stop_wait.h"

#include <algorithm>
#include <thread>

namespace util {

bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        // Tested before the deadline, so a request already made gives true even for a zero
        // duration.
        if (stop.stop_requested()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(deadline - now, kStopPollMs));
    }
}

} // namespace util
