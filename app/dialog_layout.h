#pragma once
// The main dialog's layout (play/dialog_layout.h) in Qt's terms: the places
// as rectangles, at 96 dots per inch and at the skin's factor.

#include <QRect>
#include <QSize>

#include "play/dialog_layout.h"

constexpr QRect ToQRect(const play::Slot& slot) {
    return QRect(slot.x, slot.y, slot.width, slot.height);
}

// The skin's size at 96 dots per inch: the dialog's client size.
constexpr int kSkinWidthPx = play::kSkinWidthPx;
constexpr int kSkinHeightPx = play::kSkinHeightPx;

// The status panel over the skin's DISPLAY area.
inline constexpr QRect kPanelRect = ToQRect(play::kPanelSlot);

// Show Hint, Play Hint, AutoPlay and Collapse, each 104 x 32.
inline constexpr QRect kShowHintRect = ToQRect(play::kShowHintSlot);
inline constexpr QRect kPlayHintRect = ToQRect(play::kPlayHintSlot);
inline constexpr QRect kAutoPlayRect = ToQRect(play::kAutoPlaySlot);
inline constexpr QRect kCollapseRect = ToQRect(play::kCollapseSlot);

// The dots per inch the rule works on: the mean of the two axes, rounded down.
int DialogDpi(int dpiX, int dpiY);

// A place of the 96 dots-per-inch layout at factor (play::ScaleSlot).
QRect ScaledRect(const QRect& rect, double factor);
// A size of the 96 dots-per-inch layout at factor.
QSize ScaledSize(QSize size, double factor);
