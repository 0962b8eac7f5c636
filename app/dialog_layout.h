#pragma once
// The main dialog's layout (play/dialog_layout.h) in Qt's terms: the places
// as rectangles, the high-resolution rule on sizes.

#include <QRect>
#include <QSize>
#include <optional>

#include "play/dialog_layout.h"

constexpr QRect ToQRect(const play::Slot& slot) {
    return QRect(slot.x, slot.y, slot.width, slot.height);
}

// The skin's size at 96 dots per inch: the dialog's client size.
constexpr int kSkinWidthPx = play::kSkinWidthPx;
constexpr int kSkinHeightPx = play::kSkinHeightPx;

// The status panel at 96 dots per inch, and where it goes above that.
inline constexpr QRect kPanelRect = ToQRect(play::kPanelSlot);
inline constexpr QRect kHighDpiPanelRect = ToQRect(play::kHighDpiPanelSlot);

// Show Hint, Play Hint, AutoPlay and Collapse, each 104 x 32.
inline constexpr QRect kShowHintRect = ToQRect(play::kShowHintSlot);
inline constexpr QRect kPlayHintRect = ToQRect(play::kPlayHintSlot);
inline constexpr QRect kAutoPlayRect = ToQRect(play::kAutoPlaySlot);
inline constexpr QRect kCollapseRect = ToQRect(play::kCollapseSlot);

// The dots per inch the rule works on: the mean of the two axes, rounded down.
int DialogDpi(int dpiX, int dpiY);

// play::HighDpiWindowSize on Qt sizes: nothing at 96 dots per inch or less.
std::optional<QSize> HighDpiWindowSize(int dpi, QSize skinSize);
