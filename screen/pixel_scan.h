#pragma once
// The inner loop of the template search: finding the next pixel of a row
// that lies within a tolerance of one colour. One build per processor family.

#include <cstdint>

// The first x in [from, to) whose pixel row[3x..3x+2] is within tolerance
// (0..255) of bgr[0..2] on every channel, or `to` when there is none.
int FindNearPixel(const std::uint8_t* row, int from, int to, const std::uint8_t* bgr,
                  int tolerance);
