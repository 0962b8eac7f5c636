#pragma once
// Which top-level windows can show the game, and which browsers get the zoom
// reset and the page-size correction. The tables are the window system's own
// data; each backend folder supplies them.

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

} // namespace platform
