#pragma once
// Distance and rectangle arithmetic on window coordinates. Rectangles include
// both edges.

#include <vector>

#include "util/geometry.h"

float Distance(int x1, int y1, int x2, int y2);
bool PointsEqual(int x1, int y1, int x2, int y2);
bool RectsEqual(const Rect& a, const Rect& b);
bool PointInRect(const Rect& r, int x, int y);
bool PointInList(const std::vector<Point>& points, int x, int y);
// The middle pixel, rounding toward the far edge on even widths.
Point RectCentre(const Rect& r);
Rect OffsetRectX(const Rect& r, int d);
Rect OffsetRectY(const Rect& r, int d);
// The square of half-side r centred on (cx, cy).
Rect SquareAround(int r, int cx, int cy);
// The same size with its top-left corner at (0, 0).
Rect RectToOrigin(const Rect& r);
