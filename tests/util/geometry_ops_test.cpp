/*
 * Pins down the integer geometry helpers at their edges: how halves round, which borders count as
 * inside, and that large coordinates do not overflow.
 */
#include <gtest/gtest.h>

#include <climits>

#include "util/geometry_ops.h"

namespace {

TEST(Geometry, RectCentreRoundsTowardTheFarEdge) {
    struct Case {
        Rect r;
        Point centre;
    };
    // The middle of 10 and 13 is 11.5 and becomes 12. Halves go up below zero too: INT_MIN and
    // INT_MAX sum to -1, and -0.5 becomes 0. The width of that rectangle does not fit in an int,
    // so a centre taken as x1 plus half an int width would overflow.
    const Case cases[] = {
        {{10, 20, 13, 25}, {12, 23}},
        {{10, 20, 10, 20}, {10, 20}},
        {{0, 0, 1, 1}, {1, 1}},
        {{-4, -4, -2, -2}, {-3, -3}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectCentre(c.r), c.centre) << c.r.x1 << "," << c.r.y1;
    }
}

TEST(Geometry, Distance) {
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(Distance(3, 4, 0, 0), 5.0f);
    EXPECT_FLOAT_EQ(Distance(7, 7, 7, 7), 0.0f);
    // Squares far beyond 32 bits must not wrap.
    EXPECT_FLOAT_EQ(Distance(-100000, 0, 100000, 0), 200000.0f);
}

TEST(Geometry, PointInRectIncludesBothEdges) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        int x, y;
        bool inside;
    };
    // x2 and y2 belong to the rectangle, so 30,40 is inside, while one step past a border on
    // either axis is not.
    const Case cases[] = {{10, 20, true},  {30, 40, true},  {20, 30, true}, {9, 20, false},
                          {31, 40, false}, {10, 19, false}, {30, 41, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointInRect(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(Geometry, Comparisons) {
    EXPECT_TRUE(PointsEqual(1, 2, 1, 2));
    EXPECT_FALSE(PointsEqual(1, 2, 2, 1));
    EXPECT_TRUE(RectsEqual({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(RectsEqual({1, 2, 3, 4}, {1, 2, 3, 5}));
    const std::vector<Point> points{{1, 2}, {5, 6}};
    EXPECT_TRUE(PointInList(points, 5, 6));
    EXPECT_FALSE(PointInList(points, 6, 5));
    EXPECT_FALSE(PointInList({}, 0, 0));
}

TEST(Geometry, RectangleArithmetic) {
    const Rect r{10, 20, 30, 45};
    EXPECT_EQ(OffsetRectX(r, -5), (Rect{5, 20, 25, 45}));
    EXPECT_EQ(OffsetRectY(r, 7), (Rect{10, 27, 30, 52}));
    EXPECT_EQ(SquareAround(3, 100, 50), (Rect{97, 47, 103, 53}));
    EXPECT_EQ(RectToOrigin(r), (Rect{0, 0, 20, 25}));
}

} // namespace
