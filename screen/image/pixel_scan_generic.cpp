/*
 * Plain C++ versions of the two row scans, which test one pixel at a time through a shared
 * three-channel comparison.
 */
#include "screen/image/pixel_scan.h"

#include <cstdlib>

namespace {
// The bytes widen to int before subtracting, so 10 - 250 is -240 and does not wrap.
inline bool Near(const std::uint8_t* p, const std::uint8_t* q, int tolerance) {
    return std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
           std::abs(p[2] - q[2]) <= tolerance;
}
} // namespace

int FindNearPixelPair(const std::uint8_t* rowA, const std::uint8_t* rowB, int from, int to,
                      const std::uint8_t* bgrA, const std::uint8_t* bgrB, int tolerance) {
    for (int x = from; x < to; ++x) {
        const long offset = static_cast<long>(x) * 3;
        if (Near(rowA + offset, bgrA, tolerance) && Near(rowB + offset, bgrB, tolerance))
            return x;
    }
    return to;
}

int CountFarPixels(const std::uint8_t* a, const std::uint8_t* b, int count, int tolerance,
                   int stopAbove) {
    int far = 0;
    // With stopAbove 2 the third far pixel ends the loop, and 3 is returned.
    for (int x = 0; x < count && far <= stopAbove; ++x, a += 3, b += 3) {
        far += Near(a, b, tolerance) ? 0 : 1;
    }
    return far;
}
