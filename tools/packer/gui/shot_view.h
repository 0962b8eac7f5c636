#pragma once
// The screenshot at its own size, with the crop at hand outlined, the glyphs
// of a score field boxed (the one to type next highlighted) and the game
// origin marked; it reports clicks and the pointer in picture pixels, and
// takes the crop keys: Enter accepts, the arrows nudge by a pixel, S skips.

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "util/geometry.h"

class ShotView : public QWidget {
    Q_OBJECT
  public:
    explicit ShotView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // What is drawn over the picture; nothing hides it.
    void SetCrop(std::optional<Rect> crop);
    void SetGlyphs(std::vector<Rect> boxes, int highlighted);
    void SetOrigin(std::optional<Point> origin);

    QSize sizeHint() const override;

  Q_SIGNALS:
    void clicked(QPoint picturePx);
    void pointerMoved(QPoint picturePx);
    void acceptPressed();
    void skipPressed();
    void nudgePressed(int dx, int dy);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QImage picture_;
    std::optional<Rect> crop_;
    std::vector<Rect> glyphs_;
    int highlighted_ = -1;
    std::optional<Point> origin_;
};
