#include "util/temp_file_guard_posix.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace util {
namespace {

// More saves at once than the program ever runs.
constexpr int kSlotCount = 16;
constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

enum class SlotState : int { Free = 0, Filling, Ready };

// The handler reads these, so they are plain storage and lock-free atomics.
char gPaths[kSlotCount][PATH_MAX];
std::atomic<SlotState> gStates[kSlotCount];
static_assert(std::atomic<SlotState>::is_always_lock_free);

std::mutex gInstallMutex;
int gGuards = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount] = {};

void RemoveAndEnd(int signal) {
    for (int i = 0; i < kSlotCount; ++i) {
        if (gStates[i].load() == SlotState::Ready) {
            ::unlink(gPaths[i]);
        }
    }
    // The signal is blocked while this runs: once back, the default action ends us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void Install() {
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current {};
        gInstalled[i] = false;
        if (::sigaction(kSignals[i], nullptr, &current) != 0 ||
            (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction ours {};
        ours.sa_handler = RemoveAndEnd;
        sigemptyset(&ours.sa_mask);
        gPrevious[i] = current;
        gInstalled[i] = ::sigaction(kSignals[i], &ours, nullptr) == 0;
    }
}

void Uninstall() {
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current {};
        // Someone set their own action meanwhile: theirs stays.
        if (gInstalled[i] && ::sigaction(kSignals[i], nullptr, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == RemoveAndEnd) {
            ::sigaction(kSignals[i], &gPrevious[i], nullptr);
        }
        gInstalled[i] = false;
    }
}

} // namespace

TempFileGuard::TempFileGuard(const std::string& path) {
    // A path too long to keep is only left unguarded.
    for (int i = 0; i < kSlotCount && slot_ < 0 && path.size() < PATH_MAX; ++i) {
        SlotState expected = SlotState::Free;
        if (gStates[i].compare_exchange_strong(expected, SlotState::Filling)) {
            std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
            gStates[i].store(SlotState::Ready);
            slot_ = i;
        }
    }
    std::lock_guard lock(gInstallMutex);
    if (gGuards++ == 0) {
        Install();
    }
}

TempFileGuard::~TempFileGuard() {
    if (slot_ >= 0) {
        gStates[slot_].store(SlotState::Free);
    }
    std::lock_guard lock(gInstallMutex);
    if (--gGuards == 0) {
        Uninstall();
    }
}

} // namespace util
