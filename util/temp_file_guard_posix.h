#pragma once
// Removal of a half-written temporary file when SIGHUP, SIGINT or SIGTERM
// ends the process in the middle of a save.

#include <string>

namespace util {

// While it lives, a hangup, interrupt or termination signal whose action is
// the default first removes path and then ends the process as it would have.
// A signal the program handles or ignores is left to the program. Guards
// for many saves at once may live together in any threads.
class TempFileGuard {
  public:
    explicit TempFileGuard(const std::string& path);
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

  private:
    // The slot the path is kept in, or -1 when every slot was taken.
    int slot_ = -1;
};

} // namespace util
