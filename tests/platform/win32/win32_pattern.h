#pragma once
// The picture every Win32 test window paints: a colour per pixel that says
// where the pixel is, so a capture shows exactly which pixels it read.

#include <cstdint>

#include "util/geometry.h"

inline Colour PatternAt(int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>((x >> 8) * 16 + (y >> 8) * 64 + 7));
}
