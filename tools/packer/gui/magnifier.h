#pragma once
// The pixels around a point of the screenshot, or a crop of it, enlarged so
// single pixels can be told apart; the middle pixel is crossed when a point
// is shown.

#include <QImage>
#include <QWidget>

inline constexpr int kMagnifierZoom = 8;

class Magnifier : public QWidget {
    Q_OBJECT
  public:
    explicit Magnifier(QWidget* parent = nullptr);

    // The pixels around centre of picture.
    void ShowAround(const QImage& picture, QPoint centre);
    // The pixels of area (and a margin of one) of picture.
    void ShowArea(const QImage& picture, QRect area);
    void Clear();
    // What is shown, unscaled; null when nothing.
    const QImage& shown() const { return shown_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage shown_;
    bool crossed_ = false;
};
