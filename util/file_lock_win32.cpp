/*
 * Takes an exclusive LockFileEx lock on the lock file by polling until it succeeds, fails for
 * another reason or runs out of time, and releases it by closing the handle.
 */
#include <windows.h>

#include <chrono>
#include <thread>

#include "util/file_lock.h"
#include "util/windows_text.h"

FileLock::FileLock(const std::string& lockPath, int waitMs) {
    // Full sharing lets other processes open the file while it is locked, so contention shows up
    // at LockFileEx, where it can be waited out, and not as a failed open.
    HANDLE file = CreateFileW(WidenUtf8(lockPath).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = "cannot open " + lockPath + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // A pipe or a device cannot be locked, and waiting on one would hang.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error_ = "cannot open " + lockPath + ": not a regular file";
        return;
    }
    constexpr int kPollMs = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        OVERLAPPED whole{};
        // Offset 0 with both length halves at the maximum covers the whole file, and locking past
        // the end is allowed, so an empty lock file works.
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole)) {
            held_ = true;
            return;
        }
        const DWORD err = GetLastError();
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
            error_ = "cannot lock " + lockPath + " (error " + std::to_string(err) + ")";
            return;
        }
        // Checked after an attempt, so waitMs of 0 still tries once; 5000 allows roughly 250
        // tries.
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = "cannot lock " + lockPath + ": another process holds it";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

FileLock::~FileLock() {
    // Closing the handle releases the lock.
    if (handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}
