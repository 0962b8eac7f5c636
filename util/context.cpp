/*
 * Gives a new Context a steady millisecond tick source and fills its target points with kNoPoint.
 */
#include "util/context.h"

#include <chrono>

namespace {
std::uint32_t SteadyTickMs() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps to 0 every 2^32 ms, about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}
} // namespace

Context::Context() : TickCount(SteadyTickMs) { TargetPoints.fill(kNoPoint); }
