/*
 * Paints a picture with overlays and turns mouse and key events into signals. The setters store
 * their value and schedule a repaint; paintEvent then draws the picture and lays the glyph boxes,
 * crop and origin mark over it from that stored state. The widget is fixed at the picture's size
 * and draws it at (0, 0), so an event's position is also a picture pixel.
 */
#include "tools/packer/gui/shot_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

QRect ToQRect(const Rect& r) {
    return QRect(r.x1, r.y1, r.width(), r.height());
}

constexpr int kOriginMarkPx = 6;

} // namespace

ShotView::ShotView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and pointerMoved would
    // stay quiet on a plain hover.
    setMouseTracking(true);
}

void ShotView::SetPicture(const QImage& picture) {
    picture_ = picture;
    setFixedSize(picture_.isNull() ? QSize(1, 1) : picture_.size());
    update();
}

void ShotView::SetCrop(std::optional<Rect> crop) {
    crop_ = crop;
    update();
}

void ShotView::SetGlyphs(std::vector<Rect> boxes, int highlighted) {
    glyphs_ = std::move(boxes);
    highlighted_ = highlighted;
    update();
}

void ShotView::SetOrigin(std::optional<Point> origin) {
    origin_ = origin;
    update();
}

QSize ShotView::sizeHint() const {
    return picture_.isNull() ? QSize(1, 1) : picture_.size();
}

void ShotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.drawImage(0, 0, picture_);
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < static_cast<int>(glyphs_.size()); ++i) {
        painter.setPen(QPen(i == highlighted_ ? Qt::red : Qt::darkYellow, 1));
        // A one-pixel pen makes drawRect reach one pixel past the width: a box over x 10 to 19
        // becomes left 9, width 11, with its lines at 9 and 20, clear of the glyph.
        painter.drawRect(ToQRect(glyphs_[static_cast<std::size_t>(i)]).adjusted(-1, -1, 0, 0));
    }
    if (crop_) {
        // The outline lies just outside the crop, so every cropped pixel shows.
        painter.setPen(QPen(Qt::magenta, 1));
        painter.drawRect(ToQRect(*crop_).adjusted(-1, -1, 0, 0));
    }
    if (origin_) {
        painter.setPen(QPen(Qt::cyan, 1));
        // Both strokes stop one pixel short, which leaves the origin pixel itself uncovered.
        painter.drawLine(origin_->x - kOriginMarkPx, origin_->y, origin_->x - 1, origin_->y);
        painter.drawLine(origin_->x, origin_->y - kOriginMarkPx, origin_->x, origin_->y - 1);
    }
}

void ShotView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked(event->position().toPoint());
    }
}

void ShotView::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved(event->position().toPoint());
}

void ShotView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT acceptPressed();
        break;
    case Qt::Key_S:
        Q_EMIT skipPressed();
        break;
    case Qt::Key_Left:
        Q_EMIT nudgePressed(-1, 0);
        break;
    case Qt::Key_Right:
        Q_EMIT nudgePressed(1, 0);
        break;
    case Qt::Key_Up:
        Q_EMIT nudgePressed(0, -1);
        break;
    case Qt::Key_Down:
        Q_EMIT nudgePressed(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
