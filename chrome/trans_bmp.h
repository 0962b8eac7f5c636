#pragma once
// CTransBmp: a picture drawn with pure white (red, green and blue all 255) as
// the transparent colour, for the status panel's markers and icons.

#include <QBitmap>
#include <QImage>
#include <QSize>

class QPainter;

class CTransBmp {
  public:
    CTransBmp() = default;
    explicit CTransBmp(QImage image);

    bool IsNull() const { return image_.isNull(); }
    // (0, 0) for an empty picture.
    QSize GetSize() const { return image_.size(); }
    // One bit per pixel of the picture: 1 where it is pure white.
    QBitmap CreateMask() const;
    // White pixels keep what lies below; every other pixel shows the picture.
    // An empty picture draws nothing.
    void DrawTransparent(QPainter& painter, int x, int y) const;
    // The same, with the picture smoothly scaled to widthPx x heightPx.
    void DrawTransparentStretched(QPainter& painter, int x, int y, int widthPx, int heightPx) const;

  private:
    QImage image_;       // RGB32
    QImage transparent_; // ARGB32 with white cleared, made once
};
