#pragma once
// The inner loop of the template search: finding the next place in a row
// where a template's two chosen pixels both lie within a tolerance of the
// picture. One build per processor family.

#include <cstdint>

// The first x in [from, to) where pixel x of rowA (bytes 3x..3x+2) is within
// tolerance (0..255) of bgrA on every channel and pixel x of rowB is within
// tolerance of bgrB; `to` when there is none. Reads pixels from..to-1 only.
int FindNearPixelPair(const std::uint8_t* rowA, const std::uint8_t* rowB, int from, int to,
                      const std::uint8_t* bgrA, const std::uint8_t* bgrB, int tolerance);
