#pragma once
// An exclusive lock between processes, held on a companion lock file for as
// long as the object lives. Each system has its own source file; the lock file
// itself stays, as removing it would let two holders lock different files.

#include <cstdint>
#include <string>

class FileLock {
  public:
    // Settings writes take milliseconds; seconds of waiting means a stuck peer.
    static constexpr int kDefaultWaitMs = 5000;

    // Opens lockPath, creating it when missing, and waits up to waitMs for
    // other processes to let go of it, so a stuck holder cannot hang us.
    // Check Held(): a lock that could not be taken is a value, not an
    // exception.
    explicit FileLock(const std::string& lockPath, int waitMs = kDefaultWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return held_; }
    // Why the lock was not taken; empty while it is held.
    const std::string& Error() const { return error_; }

  private:
    // The system's handle of the open lock file (a descriptor or a HANDLE).
    std::intptr_t handle_ = -1;
    bool held_ = false;
    std::string error_;
};
