#pragma once
// The inner loops of the template searches: finding the next place in a row
// where a template's two chosen pixels both lie within a tolerance of the
// picture, and counting the pixels of a row that do not. One build per
// processor family.

#include <cstdint>

// The first x in [from, to) where pixel x of rowA (bytes 3x..3x+2) is within
// tolerance (0..255) of bgrA on every channel and pixel x of rowB is within
// tolerance of bgrB; `to` when there is none. Reads pixels from..to-1 only.
int FindNearPixelPair(const std::uint8_t* rowA, const std::uint8_t* rowB, int from, int to,
                      const std::uint8_t* bgrA, const std::uint8_t* bgrB, int tolerance);

// How many of the `count` pixels at a (three bytes each) differ from those
// at b by more than tolerance (0..255) on some channel. Stops counting once
// the count exceeds stopAbove, returning some value above it then; reads at
// most `count` pixels of each.
int CountFarPixels(const std::uint8_t* a, const std::uint8_t* b, int count, int tolerance,
                   int stopAbove);
