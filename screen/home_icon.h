#pragma once
// The home icon near the window's right edge: a white house on dark navy
// whose depth tells the page's top, and the fuzzy search that finds it.

#include <optional>

#include "screen/image/image.h"
#include "screen/image/template_pack.h"

inline constexpr int kHomeIconTemplate = 988;
inline constexpr int kHomeIconTolerance = 25;
// Percent of the icon's pixels that may fail the tolerance.
inline constexpr int kHomeIconPercent = 15;

// Where the icon is sought in a window (or capture) width x height pixels.
inline Rect HomeIconRect(int width) {
    constexpr int kFromRightPx = 55;
    constexpr int kTopPx = 70;
    constexpr int kBottomPx = 375;
    return {width - kFromRightPx, kTopPx, width, kBottomPx};
}

// The icon's centre in capture (a whole window's picture), searched with
// the given per-channel tolerance and percent of failing pixels; nothing
// when it is not there or the template is missing.
std::optional<Point> FindHomeIcon(const Image& capture, TemplatePack& pack,
                                  int tolerance = kHomeIconTolerance,
                                  int percent = kHomeIconPercent);
