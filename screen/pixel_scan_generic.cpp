/*
 * Checks one pixel after another and stops at the first whose three channels all lie within the
 * tolerance, so the leftmost match wins.
 */
#include "screen/pixel_scan.h"

#include <cstdlib>

int FindNearPixel(const std::uint8_t* row, int from, int to, const std::uint8_t* bgr,
                  int tolerance) {
    const std::uint8_t* p = row + static_cast<long>(from) * 3;
    for (int x = from; x < to; ++x, p += 3) {
        if (std::abs(p[0] - bgr[0]) <= tolerance && std::abs(p[1] - bgr[1]) <= tolerance &&
            std::abs(p[2] - bgr[2]) <= tolerance)
            return x;
    }
    return to;
}
