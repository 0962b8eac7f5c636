#pragma once
// What the game-window discovery needs from the window system: the top-level
// windows in stacking order with their class, title and outer rectangle, the
// foreground window, the window under a point, and resizing.

#include <optional>
#include <string>
#include <vector>

#include "platform/window_id.h"
#include "util/geometry.h"

namespace platform {

// The window manager's idea of what a window is for; only Normal and Dialog
// windows can show a web page.
enum class WindowType {
    Normal = 1,
    Dialog,
    Utility,
    Toolbar,
    Desktop,
    Dock,
    Menu,
    Tooltip,
    Notification,
    Splash,
};

struct WindowInfo {
    WindowId id = kNoWindow;
    // The class part of WM_CLASS (Windows: the window class name).
    std::string className;
    // The instance part of WM_CLASS; empty where the system has none.
    std::string instanceName;
    std::string title;
    // Top-left corner of the outer rectangle (frame included), screen pixels.
    Point origin;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool minimised = false;
    WindowType type = WindowType::Normal;
    // The window belongs to this very process.
    bool ownProcess = false;
    // Clicks pass through it to the windows below, as through an overlay
    // (Windows: the WS_EX_TRANSPARENT style; X11: an empty input shape).
    bool clickThrough = false;
    // The window system keeps it off the screen although it counts as shown:
    // it lies on another virtual desktop than the current one (X11:
    // _NET_WM_DESKTOP), or is cloaked (Windows).
    bool offDesktop = false;

    // The outer rectangle as the window system reports it: x2 and y2 lie one
    // past the last pixel, so width = x2 - x1 and height = y2 - y1.
    Rect OuterRect() const { return {origin.x, origin.y, origin.x + width, origin.y + height}; }
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    // Top-level windows in Z order, topmost first.
    virtual std::vector<WindowInfo> TopLevelWindows() = 0;
    // The current state of one top-level window; empty when it no longer exists.
    virtual std::optional<WindowInfo> Describe(WindowId window) = 0;
    virtual bool IsLive(WindowId window) = 0;
    // The whole-screen window (X11: the root window).
    virtual WindowId DesktopWindow() = 0;
    virtual WindowId ForegroundWindow() = 0;
    // Asks the window manager to raise and focus the window.
    virtual bool Activate(WindowId window) = 0;
    // The window shown at a screen point, kNoWindow when none.
    virtual WindowId WindowAtPoint(Point screen) = 0;
    // The last window below the desktop in the parent chain; a window
    // without parent is its own ancestor.
    virtual WindowId TopLevelAncestor(WindowId window) = 0;
    // New outer size; the top-left corner and the stacking order stay.
    virtual bool ResizeKeepingPosition(WindowId window, int width, int height) = 0;
    // Child windows at any depth, in no particular order.
    virtual std::vector<WindowInfo> Descendants(WindowId window) = 0;
    // The monitors' rectangles in screen pixels, both edges included, in no
    // particular order; a pixel on none of them is seen by no one. Empty when
    // the system cannot tell, and then every pixel counts as seen.
    virtual std::vector<Rect> Monitors() { return {}; }
};

// Whether `screen` lies on one of `monitors`; true for an empty list.
inline bool OnSomeMonitor(Point screen, const std::vector<Rect>& monitors) {
    if (monitors.empty()) {
        return true;
    }
    for (const Rect& m : monitors) {
        if (screen.x >= m.x1 && screen.x <= m.x2 && screen.y >= m.y1 && screen.y <= m.y2) {
            return true;
        }
    }
    return false;
}

} // namespace platform
