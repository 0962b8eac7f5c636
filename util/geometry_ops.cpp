/*
 * Plain arithmetic on points and rectangles whose edges are both inclusive, with no shared state.
 */
#include "util/geometry_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

float Distance(int x1, int y1, int x2, int y2) {
    // 64-bit so far-apart points cannot overflow the sum of squares.
    std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

bool PointsEqual(int x1, int y1, int x2, int y2) {
    return x1 == x2 && y1 == y2;
}

bool RectsEqual(const Rect& a, const Rect& b) {
    return a == b;
}

// A rectangle with x2 < x1 or y2 < y1 contains no point.
bool PointInRect(const Rect& r, int x, int y) {
    return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

bool PointInList(const std::vector<Point>& points, int x, int y) {
    return std::any_of(points.begin(), points.end(),
                       [&](const Point& p) { return p.x == x && p.y == y; });
}

Point RectCentre(const Rect& r) {
    // Widening to 64 bits keeps b - a + 1 from overflowing. From 0 to 3 gives 4 / 2 = 2, the later
    // of the two middle pixels; 0 to 4 gives 5 / 2 = 2, the exact middle.
    auto half = [](int a, int b) {
        return static_cast<int>(a + (static_cast<std::int64_t>(b) - a + 1) / 2);
    };
    return {half(r.x1, r.x2), half(r.y1, r.y2)};
}

Rect OffsetRectX(const Rect& r, int d) {
    return {r.x1 + d, r.y1, r.x2 + d, r.y2};
}

Rect OffsetRectY(const Rect& r, int d) {
    return {r.x1, r.y1 + d, r.x2, r.y2 + d};
}

// Both edges count, so each side is 2r + 1 pixels: r = 3 spans 7.
Rect SquareAround(int r, int cx, int cy) {
    return {cx - r, cy - r, cx + r, cy + r};
}

Rect RectToOrigin(const Rect& r) {
    return {0, 0, r.x2 - r.x1, r.y2 - r.y1};
}
