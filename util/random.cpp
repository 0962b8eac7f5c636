#include "util/random.h"

#include <cstdlib>

#include "util/log.h"

namespace {

const Logger kLog("random");

// Touched only from the dialog's thread, like the draws themselves.
bool mirrorNext = false;
std::function<std::time_t()> calendarClock;

std::time_t CalendarSeconds() {
    return calendarClock ? calendarClock() : std::time(nullptr);
}

} // namespace

void SetRandomClock(std::function<std::time_t()> clock) {
    calendarClock = std::move(clock);
}

void ResetRandomMirror() {
    mirrorNext = false;
}

int RandomBelow(int n) {
    if (n <= 0 || n > 30000) {
        kLog.warning("bad random: invalid random input");
    }
    // Nothing lies below n here; 0 is the only answer that keeps callers' indexes sane.
    if (n <= 0) {
        return 0;
    }
    std::srand(static_cast<unsigned>(CalendarSeconds()));
    int b = std::rand() % n;
    int result = mirrorNext ? n - b - 1 : b;
    mirrorNext = !mirrorNext;
    return result;
}
