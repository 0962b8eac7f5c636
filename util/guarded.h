#pragma once
// A value shared with worker threads: every read copies under the mutex, and a
// writer builds its new value aside and swaps it in under the same mutex.

#include <mutex>
#include <utility>

template <typename T> class Guarded {
  public:
    T Copy() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Replace(T value) {
        std::lock_guard lock(mutex_);
        std::swap(value_, value);
    }
    // Runs f(value) under the mutex and returns what it returns.
    template <typename F> auto With(F&& f) {
        std::lock_guard lock(mutex_);
        return f(value_);
    }
    template <typename F> auto With(F&& f) const {
        std::lock_guard lock(mutex_);
        return f(value_);
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};
