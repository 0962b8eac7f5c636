#pragma once
// Which top-level windows can show the game, and which browsers get the zoom
// reset and the page-size correction. The tables are the window system's own
// data; each backend folder supplies them.

#include <optional>

#include "platform/desktop.h"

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

// The page view of a browser that shows its page in a child window of its
// own (Windows browsers).
struct ContentView {
    // Outer rectangle, screen coordinates, x2/y2 one past the last pixel.
    Rect rect;
    // The wanted page height follows the home icon's depth instead of 600.
    bool heightFromHomeIcon = false;
};
// Nothing when the browser has no such child; the page is then measured on
// the window's capture.
std::optional<ContentView> ContentViewOf(const WindowInfo& window, Desktop& desktop);

} // namespace platform
