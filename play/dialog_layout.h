#pragma once
// Where the main dialog puts its controls, in client pixels of the skin, and
// how its window grows on screens above 96 dots per inch. Shared by every
// front end so the dialog is laid out the same on each.

#include <optional>

namespace play {

// A control's place: top-left corner and size, in client pixels.
struct Slot {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The skin's size at 96 dots per inch: the dialog's client size.
constexpr int kSkinWidthPx = 227;
constexpr int kSkinHeightPx = 328;

// The status panel at 96 dots per inch, and where it goes above that.
inline constexpr Slot kPanelSlot{8, 11, 211, 177};
inline constexpr Slot kHighDpiPanelSlot{8, 11, 220, 180};

// Show Hint, Play Hint, AutoPlay and Collapse, each 104 x 32, on the skin's
// button slots.
inline constexpr Slot kShowHintSlot{7, 231, 104, 32};
inline constexpr Slot kPlayHintSlot{7, 267, 104, 32};
inline constexpr Slot kAutoPlaySlot{119, 231, 104, 32};
inline constexpr Slot kCollapseSlot{119, 267, 104, 32};

// Collapsing takes this many pixels off the bottom of the window, and the
// collapsed dialog shows the skin from this row down.
constexpr int kCollapseHeightPx = 232;

// The dots per inch the rule works on: the mean of the two axes, rounded down.
int DialogDpi(int dpiX, int dpiY);

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Above 96 dots per inch, the window's new outer size for a skin of
// skinWidth x skinHeight: width x 1.03, height x 1.18 up to 120, x 1.21 up
// to 144, x 1.39 beyond, each truncated. Nothing at 96 or less: the window
// keeps the skin's size.
std::optional<WindowSize> HighDpiWindowSize(int dpi, int skinWidth, int skinHeight);

} // namespace play
