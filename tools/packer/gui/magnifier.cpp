/*
 * Keeps a small unscaled copy of part of the screenshot and paints it enlarged in a fixed square.
 * The Show methods and Clear replace the copy and ask for a repaint; paintEvent does the scaling.
 */
#include "tools/packer/gui/magnifier.h"

#include <QPainter>

namespace {

constexpr int kViewSidePx = 264;
// 264 / 8 = 33 pixels across: an odd number, so there is a middle pixel with 16 on each side.
constexpr int kAroundPx = kViewSidePx / kMagnifierZoom;

} // namespace

Magnifier::Magnifier(QWidget* parent) : QWidget(parent) {
    setFixedSize(kViewSidePx, kViewSidePx);
}

void Magnifier::ShowAround(const QImage& picture, QPoint centre) {
    // QImage::copy fills what lies beyond the picture, so the centre stays in the middle even at
    // the picture's edge.
    shown_ =
        picture.copy(centre.x() - kAroundPx / 2, centre.y() - kAroundPx / 2, kAroundPx, kAroundPx);
    crossed_ = true;
    update();
}

void Magnifier::ShowArea(const QImage& picture, QRect area) {
    shown_ = picture.copy(area.adjusted(-1, -1, 1, 1));
    crossed_ = false;
    update();
}

void Magnifier::Clear() {
    shown_ = QImage();
    update();
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
    if (shown_.isNull()) {
        return;
    }
    // Whole pixels only, as large as fits.
    const int zoom =
        std::max(1, std::min(kViewSidePx / shown_.width(), kViewSidePx / shown_.height()));
    // A copy of 14 x 22 pixels gets zoom min(18, 12) = 12 and covers 168 x 264.
    const QRect target(0, 0, shown_.width() * zoom, shown_.height() * zoom);
    painter.drawImage(target, shown_);
    if (crossed_) {
        const int mid = (kAroundPx / 2) * zoom;
        painter.setPen(Qt::red);
        // Qt draws an outline one pixel larger than the size given, so zoom - 1 frames exactly the
        // enlarged pixel.
        painter.drawRect(mid, mid, zoom - 1, zoom - 1);
    }
}
