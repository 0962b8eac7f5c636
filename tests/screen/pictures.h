/*
 * Builds images in memory for tests that search pictures, so that they need no image files.
 * Pictures come from literal rows, from one flat colour or from noise drawn by a small seeded
 * generator, and one picture can be copied into another. The caller passes the generator by
 * reference, so successive noise pictures continue one sequence.
 */
#pragma once
// Small pictures for the screen tests: built from rows of colours, or filled
// with deterministic noise over a few colours so partial matches abound.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "screen/image/image.h"

inline Image PictureOf(std::initializer_list<std::initializer_list<Colour>> rows) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so all rows should be equally long. An empty list gives a 0 x
    // 0 image.
    const int width = height ? static_cast<int>(rows.begin()->size()) : 0;
    Image image(width, height);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (Colour c : row) {
            image.setPixel(x++, y, c);
        }
        ++y;
    }
    return image;
}

inline Image SolidPicture(int width, int height, Colour colour) {
    Image image(width, height);
    image.fill(colour);
    return image;
}

// A SplitMix64 generator: the same seed gives the same numbers everywhere, so a failing round can
// be repeated.
class TestRandom {
  public:
    explicit TestRandom(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // n must be above zero, as the remainder divides by it.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint64_t state_;
};

// Every channel byte is one of `levels` values spread over 0..255.
inline Image NoisePicture(int width, int height, int levels, TestRandom& random) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image.row(y);
        for (int i = 0; i < width * 3; ++i) {
            // Three levels give 0, 127 and 254. One level gives only 0, and the inner test then
            // avoids dividing by zero.
            p[i] = static_cast<std::uint8_t>(random.below(levels) *
                                             (255 / (levels - 1 ? levels - 1 : 1)));
        }
    }
    return image;
}

inline void Paste(Image& into, const Image& piece, int left, int top) {
    for (int y = 0; y < piece.height(); ++y) {
        for (int x = 0; x < piece.width(); ++x) {
            // Parts beyond the edge are dropped, so left and top may be negative.
            if (into.contains(left + x, top + y)) {
                into.setPixel(left + x, top + y, piece.pixel(x, y));
            }
        }
    }
}
