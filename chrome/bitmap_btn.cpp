#include "chrome/bitmap_btn.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

CBitmapBtn::CBitmapBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void CBitmapBtn::SetBitmaps(const QImage& normal, const QImage& hover, const QImage& pressed,
                            const QImage& disabled) {
    ReplaceFaces(normal, hover, pressed, disabled);
    hover_ = false;
}

void CBitmapBtn::ReplaceFaces(const QImage& normal, const QImage& hover, const QImage& pressed,
                              const QImage& disabled) {
    faces_[0] = normal;
    faces_[1] = hover;
    faces_[2] = pressed;
    faces_[3] = disabled;
    update();
}

void CBitmapBtn::Attach() {
    hover_ = isDefault();
    startHover_ = hover_;
    setFocusPolicy(Qt::NoFocus);
    update();
}

CBitmapBtn::Face CBitmapBtn::CurrentFace() const {
    return play::ChooseFace(isDown(), hover_, isEnabled());
}

void CBitmapBtn::paintEvent(QPaintEvent* event) {
    const QImage& face = faces_[static_cast<int>(CurrentFace())];
    if (face.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // From the top-left corner, at the size it was scaled to for the dialog;
    // what the face does not cover shows the skin.
    QPainter painter(this);
    painter.drawImage(0, 0, face);
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    startHover_ = false;
    if (!hover_) {
        hover_ = true;
        update();
    }
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    startHover_ = false;
    if (hover_) {
        hover_ = false;
        update();
    }
}

void CBitmapBtn::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // A disabled button gets no leave event: once pressable again, a hover
    // the mouse gave follows where the pointer really is.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !startHover_) {
        const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
        if (hover_ != over) {
            hover_ = over;
            update();
        }
    }
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    hover_ = false;
    update();
}
