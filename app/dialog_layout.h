#pragma once
// Where the main dialog puts its controls, in client pixels, and how it grows
// on screens above 96 dots per inch. Plain geometry, so tests check it alone.

#include <QRect>
#include <QSize>
#include <optional>

// The skin's size at 96 dots per inch: the dialog's client size.
constexpr int kSkinWidthPx = 227;
constexpr int kSkinHeightPx = 328;

// The status panel at 96 dots per inch, and where it goes above that.
inline constexpr QRect kPanelRect{8, 11, 211, 177};
inline constexpr QRect kHighDpiPanelRect{8, 11, 220, 180};

// Show Hint, Play Hint, AutoPlay and Collapse, each 104 x 32.
inline constexpr QRect kShowHintRect{7, 231, 104, 32};
inline constexpr QRect kPlayHintRect{7, 267, 104, 32};
inline constexpr QRect kAutoPlayRect{119, 231, 104, 32};
inline constexpr QRect kCollapseRect{119, 267, 104, 32};

// The dots per inch the rule works on: the mean of the two axes, rounded down.
int DialogDpi(int dpiX, int dpiY);

// Above 96 dots per inch, the window's new outer size for a skin of skinSize:
// width x 1.03, height x 1.18 up to 120, x 1.21 up to 144, x 1.39 beyond,
// each truncated. Nothing at 96 or less: the window keeps the skin's size.
std::optional<QSize> HighDpiWindowSize(int dpi, QSize skinSize);
