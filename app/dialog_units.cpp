/*
 * Measures a font once and from then on turns dialog units into whole pixels, rounded to the
 * nearest.
 */
#include "app/dialog_units.h"

#include <QFontMetricsF>
#include <cmath>

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    // The width is averaged over the letters, as the dialog units were.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double width = metrics.horizontalAdvance(letters) / letters.size();
    if (width > 0 && metrics.height() > 0) {
        charWidthPx_ = width;
        charHeightPx_ = metrics.height();
    }
}

int DialogUnits::X(int units) const {
    return static_cast<int>(std::lround(units * charWidthPx_ / 4.0));
}

int DialogUnits::Y(int units) const {
    return static_cast<int>(std::lround(units * charHeightPx_ / 8.0));
}

QRect DialogUnits::Rect(int x, int y, int w, int h) const {
    const int left = X(x);
    const int top = Y(y);
    // The size is the difference of two rounded edges, so neighbours sharing an edge in units
    // share it in pixels. With 6 px characters, x 7 and w 83 give 135 - 11 = 124, although X(83)
    // alone is 125.
    return QRect(left, top, X(x + w) - left, Y(y + h) - top);
}
