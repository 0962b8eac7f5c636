#include "chrome/bitmap_btn.h"

#include <QPainter>

CBitmapBtn::CBitmapBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void CBitmapBtn::SetBitmaps(const QImage& normal, const QImage& hover, const QImage& pressed,
                            const QImage& disabled) {
    faces_[0] = normal;
    faces_[1] = hover;
    faces_[2] = pressed;
    faces_[3] = disabled;
    hover_ = false;
    update();
}

void CBitmapBtn::Attach() {
    hover_ = isDefault();
    setFocusPolicy(Qt::NoFocus);
    update();
}

CBitmapBtn::Face CBitmapBtn::CurrentFace() const {
    if (isDown()) {
        return Face::Pressed;
    }
    if (hover_) {
        return Face::Hover;
    }
    if (!isEnabled()) {
        return Face::Disabled;
    }
    return Face::Normal;
}

void CBitmapBtn::paintEvent(QPaintEvent* event) {
    const QImage& face = faces_[static_cast<int>(CurrentFace())];
    if (face.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // 1:1 from the top-left corner; what the face does not cover shows the skin.
    QPainter painter(this);
    painter.drawImage(0, 0, face);
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (!hover_) {
        hover_ = true;
        update();
    }
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (hover_) {
        hover_ = false;
        update();
    }
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    hover_ = false;
    update();
}
