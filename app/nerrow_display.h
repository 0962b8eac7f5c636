#pragma once
// NerrowDisplay: the status panel over the DISPLAY area of the skin. It paints
// what it is given: the skin's own DISPLAY area by default, or a whole panel
// picture drawn elsewhere (the toolkit-free panel model renders into an Image
// and hands it here), and it holds the panel's transparent pictures.

#include <QImage>
#include <QString>
#include <QWidget>
#include <map>

#include "chrome/trans_bmp.h"
#include "screen/image/image.h"

class SkinPack;

// Panel picture numbers: the triangle marker, the dot marker, the Continue button.
constexpr int kTriangleMarker = 158;
constexpr int kDotMarker = 295;
constexpr int kContinuePicture = 291;

class NerrowDisplay : public QWidget {
    Q_OBJECT
  public:
    NerrowDisplay(SkinPack& pack, QWidget* parent);

    // The skin the background is copied from, as the dialog draws it (scaled
    // and tagged with its device pixel ratio); the panel shows the skin area
    // under its own place on the dialog.
    void SetBackground(const QImage& skin);
    // The dialog's skin factor: pictures given to SetPanelImage are drawn at it.
    void SetSkinScale(double factor);
    // The panel's size on the 96 dots-per-inch skin: the size its pictures
    // are rendered at before they are scaled.
    QSize LayoutSize() const;
    // Shows this picture (24-bit blue-green-red rows, drawn for the 96
    // dots-per-inch skin) from the panel's top-left corner, scaled once to the
    // skin's factor, and repaints; an empty Image returns to the bare skin.
    void SetPanelImage(const Image& picture);
    // A line written along the panel's foot over whatever it shows; an empty
    // one writes nothing. Repaints only when it changes.
    void SetCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // The picture of number 158, 295 or 291; an empty one when the pack lacks it.
    const CTransBmp& PanelPicture(int number) const;
    // What the panel shows now, as drawn.
    QImage Rendered();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage background_;
    QImage panel_;
    QString caption_;
    double skinScale_ = 1.0;
    std::map<int, CTransBmp> pictures_;
};

// A copy of a core picture as a Qt image.
QImage ToQImage(const Image& picture);
// A copy of a Qt image as a core picture.
Image FromQImage(const QImage& image);
