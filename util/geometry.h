#pragma once
// Points and inclusive rectangles in window coordinates, and the small
// geometry helpers every module shares.

#include <cstdint>
#include <vector>

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Both edges belong to the rectangle: (x1, y1, x2, y2) covers
// (x2 - x1 + 1) x (y2 - y1 + 1) pixels.
struct Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 0x00BBGGRR: red in the lowest byte.
using Colour = std::uint32_t;

constexpr std::uint8_t RedOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr Colour MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

constexpr Point kNoPoint{-1, -1};
