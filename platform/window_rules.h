#pragma once
// Which top-level windows can show the game, and which browsers get the zoom
// reset and the page-size correction. The tables are the window system's own
// data; each backend folder supplies them.

#include <optional>

#include "platform/desktop.h"
#include "screen/image.h"

namespace platform {

// Windows that are never game candidates: the shell, docks, menus, tool tips,
// other programs' overlays and our own windows.
bool IsExcludedWindow(const WindowInfo& window);

struct BrowserTraits {
    // Ctrl+0 puts its page zoom back to 100 percent.
    bool zoomReset = false;
    // Its page area is brought to the game's size by resizing the window.
    bool sizeCorrection = false;
};
BrowserTraits BrowserTraitsOf(const WindowInfo& window, Desktop& desktop);

struct PageArea {
    // Outer rectangle of the page, screen coordinates, x2/y2 one past the
    // last pixel as in WindowInfo::OuterRect.
    Rect rect;
    // The wanted page height follows the home icon's depth instead of 600.
    bool heightFromHomeIcon = false;
};
// The part of a browser window that shows the page. capture is the picture
// of the window's outer rectangle. Empty when it cannot be told.
std::optional<PageArea> FindPageArea(const WindowInfo& window, Desktop& desktop,
                                     const Image& capture);

} // namespace platform
