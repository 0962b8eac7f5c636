/*
 * Takes an exclusive flock on the lock file by polling until it succeeds, fails for another reason
 * or runs out of time, and releases it by closing the descriptor.
 */
#include "util/file_lock.h"
#include "util/regular_file_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

FileLock::FileLock(const std::string& lockPath, int waitMs) {
    // Read-only is enough for flock and works on a lock file made by another user.
    std::string why;
    const int fd = util::OpenRegularFile(lockPath, O_RDONLY | O_CREAT, 0666, &why);
    if (fd < 0) {
        error_ = "cannot open " + lockPath + ": " + why;
        return;
    }
    // Stored before locking, so the destructor closes the descriptor even when the lock is not
    // obtained.
    handle_ = fd;
    constexpr int kPollMs = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        // A signal interrupted the call, which says nothing about the holder, so try again at
        // once.
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error_ = "cannot lock " + lockPath + ": " + std::strerror(errno);
            return;
        }
        // Checked after an attempt, so waitMs of 0 still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = "cannot lock " + lockPath + ": another process holds it";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}
