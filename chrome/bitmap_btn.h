#pragma once
// CBitmapBtn: a push button drawn from four pictures (normal, hover, pressed,
// disabled) that follows the mouse and shows a hand cursor over it.

#include <QImage>
#include <QPushButton>

#include "play/button_faces.h"

class CBitmapBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit CBitmapBtn(const QString& text, QWidget* parent = nullptr);

    using Face = play::FaceKind;

    // Replaces the four faces and clears the hover state. A null face makes
    // the button draw as a plain push button, so a missing pack still works.
    void SetBitmaps(const QImage& normal, const QImage& hover, const QImage& pressed,
                    const QImage& disabled);
    // The same faces drawn at another size: the hover state stays as it is.
    void ReplaceFaces(const QImage& normal, const QImage& hover, const QImage& pressed,
                      const QImage& disabled);
    // Called once the button is on its dialog: the default button starts
    // with its hover face; buttons leave the tab order.
    void Attach();

    bool hover() const { return hover_; }
    // The face the next paint draws (play::ChooseFace).
    Face CurrentFace() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QImage faces_[4];
    bool hover_ = false;
    // The default button's hover from the start, kept until the mouse passes.
    bool startHover_ = false;
};
