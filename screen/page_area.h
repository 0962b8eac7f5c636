#pragma once
// Where a browser shows its page inside its window, measured on the window's
// capture: the game needs that area at exactly its own size.

#include <optional>

#include "platform/desktop.h"
#include "screen/image/image.h"

struct PageArea {
    // Outer rectangle of the page, screen coordinates, x2/y2 one past the
    // last pixel as in WindowInfo::OuterRect.
    Rect rect;
    // The wanted page height follows the home icon's depth instead of 600.
    bool heightFromHomeIcon = false;
};

// The page of a browser that draws it into its own window (Chromium on X11).
// capture is the picture of the window's outer rectangle. The frame rows at
// the bottom are skipped, and the page is the run of the background colour
// above them. Nothing when the window is under 16 pixels a side, or the run
// is under 100 pixels either way.
std::optional<PageArea> FindPageArea(const platform::WindowInfo& window, const Image& capture);
