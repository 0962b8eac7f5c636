#pragma once
// The Windows virtual screen, the rectangle around every monitor, and the
// 0..65535 pointer coordinates a Windows input record carries over it. Pure
// arithmetic, apart from the Win32 calls, so every build checks it.

#include "util/geometry.h"

namespace platform {

// The rectangle around every monitor, in screen pixels. The primary
// monitor's top-left corner is 0,0, so x and y are negative when a monitor
// lies left of or above it.
struct VirtualScreen {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The absolute coordinates (MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK)
// of screen pixel `screen`, each in 0..65535 and aimed at the pixel's
// centre: the system's scaling (coordinate * size / 65536, truncated) lands
// on that very pixel. A point beyond the virtual screen is pulled onto its
// nearest edge pixel; an axis without pixels gives 0.
Point VirtualScreenAbsolute(Point screen, const VirtualScreen& vs);

} // namespace platform
