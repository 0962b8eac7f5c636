// Waits cut short by a stop request from another thread: each returns, and
// tells whether it was the stop, the condition or the deadline that ended it.

#include <gtest/gtest.h>

#include <thread>

#include "util/stop_wait.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(StopWait, WaitEndsOnItsConditionTheDeadlineOrAStop) {
    std::mutex mutex;
    std::condition_variable cv;
    bool ready = false;
    std::stop_source source;

    std::unique_lock lock(mutex);
    EXPECT_FALSE(util::WaitUnlessStopped(cv, lock, source.get_token(), Clock::now() + 30ms,
                                         [&] { return ready; }));

    std::jthread notifier([&] {
        std::lock_guard held(mutex);
        ready = true;
        cv.notify_all();
    });
    EXPECT_TRUE(util::WaitUnlessStopped(cv, lock, source.get_token(), Clock::time_point::max(),
                                        [&] { return ready; }));
    lock.unlock();
    notifier.join();

    // No notify comes: only the stop can end this wait.
    ready = false;
    lock.lock();
    std::jthread stopper([&] { source.request_stop(); });
    EXPECT_FALSE(util::WaitUnlessStopped(cv, lock, source.get_token(), Clock::time_point::max(),
                                         [&] { return ready; }));
    EXPECT_TRUE(lock.owns_lock());
}

TEST(StopWait, SleepEndsEarlyOnAStopOnly) {
    std::stop_source source;
    EXPECT_FALSE(util::SleepUnlessStopped(source.get_token(), 0ms));
    EXPECT_FALSE(util::SleepUnlessStopped(source.get_token(), 25ms));
    EXPECT_FALSE(util::SleepUnlessStopped(std::stop_token(), 5ms)); // a token that never stops

    std::jthread stopper([&] {
        std::this_thread::sleep_for(10ms);
        source.request_stop();
    });
    EXPECT_TRUE(util::SleepUnlessStopped(source.get_token(), std::chrono::hours(1)));
    EXPECT_TRUE(util::SleepUnlessStopped(source.get_token(), std::chrono::hours(1)));
}

} // namespace
