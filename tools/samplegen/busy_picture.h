#pragma once
// Deterministic stand-ins for game captures: a busy picture of gradients,
// noise and filled shapes, and small emblems to hide in it. The same seed
// gives the same bytes on every machine.

#include <cstdint>

#include "screen/image/image.h"
#include "util/geometry.h"

// A 64-bit mixing generator; std's distributions differ between libraries.
class SampleRandom {
  public:
    explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0 .. n-1; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

// Gradients, grain, rectangles, discs and bands of "text" strokes.
Image BusyPicture(int width, int height, std::uint64_t seed);
// A square emblem: rings of strong colours over grain, unlike any busy picture.
Image Emblem(int size, std::uint64_t seed);
// Copies piece into picture with its top-left at (left, top), clipped.
void PastePicture(Image& picture, const Image& piece, int left, int top);
