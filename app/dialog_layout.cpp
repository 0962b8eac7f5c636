/*
 * Converts between Qt's rectangles and sizes and the layout's own slots, leaving the scaling
 * arithmetic to the play functions.
 */
#include "app/dialog_layout.h"

int DialogDpi(int dpiX, int dpiY) {
    return play::DialogDpi(dpiX, dpiY);
}

QRect ScaledRect(const QRect& rect, double factor) {
    const play::Slot slot =
        play::ScaleSlot({rect.x(), rect.y(), rect.width(), rect.height()}, factor);
    return ToQRect(slot);
}

QSize ScaledSize(QSize size, double factor) {
    return QSize(play::ScalePx(size.width(), factor), play::ScalePx(size.height(), factor));
}
