#pragma once
// Where the main dialog puts its controls, in client pixels of the skin at 96
// dots per inch, and the one factor the whole skin is scaled by above that.
// Shared by every front end so the dialog is laid out the same on each.

#include "util/geometry.h"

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

// The status panel over the skin's DISPLAY area.
inline constexpr Slot kPanelSlot{8, 11, 211, 177};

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

// The factor the skin, its buttons, the panel and the text lines are drawn
// at on a screen of dpi dots per inch (DialogDpi): dpi / 96 above 96, so the
// window is the 96 dots-per-inch layout scaled as the screen's fonts are;
// 1 at 96 or less.
double SkinScale(int dpi);

// A length of the 96 dots-per-inch layout at factor, rounded to a pixel.
int ScalePx(int px, double factor);
// The inverse of ScalePx: a scaled length back in 96 dots-per-inch pixels.
int UnscalePx(int px, double factor);
// A slot at factor: both edges scaled and rounded, so slots apart at 96 dots
// per inch stay apart, and slots that touch keep touching.
Slot ScaleSlot(const Slot& slot, double factor);
// A rectangle with both edges included (x2, y2 inside) at factor, the same way.
Rect ScaleRect(const Rect& rect, double factor);

} // namespace play
