/*
 * Converts the 96 dots-per-inch layout to screen pixels and back. SkinScale gives the factor, and
 * the slot and rectangle functions scale edges through ScalePx.
 */
#include "play/dialog_layout.h"

#include <cmath>

namespace play {

namespace {
constexpr int kBaseDpi = 96;
} // namespace

int DialogDpi(int dpiX, int dpiY) {
    return (dpiX + dpiY) / 2;
}

double SkinScale(int dpi) {
    return dpi <= kBaseDpi ? 1.0 : static_cast<double>(dpi) / kBaseDpi;
}

int ScalePx(int px, double factor) {
    return static_cast<int>(std::lround(px * factor));
}

int UnscalePx(int px, double factor) {
    // A factor of zero or less returns px unchanged and avoids the division.
    return factor > 0 ? static_cast<int>(std::lround(px / factor)) : px;
}

Slot ScaleSlot(const Slot& slot, double factor) {
    const int left = ScalePx(slot.x, factor);
    const int top = ScalePx(slot.y, factor);
    // The size is the difference of the rounded edges. At 1.5 kPanelSlot runs from 17 to 282, a
    // height of 265; scaling 177 alone would give 266.
    return {left, top, ScalePx(slot.x + slot.width, factor) - left,
            ScalePx(slot.y + slot.height, factor) - top};
}

Rect ScaleRect(const Rect& rect, double factor) {
    // The right and bottom edges are inside: scale the edge just past them.
    return {ScalePx(rect.x1, factor), ScalePx(rect.y1, factor), ScalePx(rect.x2 + 1, factor) - 1,
            ScalePx(rect.y2 + 1, factor) - 1};
}

} // namespace play
