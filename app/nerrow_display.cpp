#include "app/nerrow_display.h"

#include <QPainter>
#include <cmath>

#include "chrome/scaled_picture.h"
#include "chrome/skin_pack.h"
#include "play/dialog_layout.h"

namespace {
// The caption's strip: its room around the text and how dark it is.
constexpr int kCaptionMarginPx = 4;
constexpr int kCaptionStripAlpha = 170;
} // namespace

NerrowDisplay::NerrowDisplay(SkinPack& pack, QWidget* parent) : QWidget(parent) {
    // The paint covers the whole panel; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int number : {kTriangleMarker, kDotMarker, kContinuePicture}) {
        pictures_.emplace(number, CTransBmp(pack.Picture(number)));
    }
}

void NerrowDisplay::SetBackground(const QImage& skin) {
    background_ = skin;
    update();
}

void NerrowDisplay::SetSkinScale(double factor) {
    skinScale_ = factor > 0 ? factor : 1.0;
}

QSize NerrowDisplay::LayoutSize() const {
    return QSize(play::UnscalePx(width(), skinScale_), play::UnscalePx(height(), skinScale_));
}

void NerrowDisplay::SetPanelImage(const Image& picture) {
    // Scaled here, once per picture, so a repaint only copies it.
    panel_ = ScalePicture(ToQImage(picture), skinScale_, devicePixelRatioF());
    update();
}

void NerrowDisplay::SetCaption(const QString& caption) {
    if (caption != caption_) {
        caption_ = caption;
        update();
    }
}

const CTransBmp& NerrowDisplay::PanelPicture(int number) const {
    static const CTransBmp kNone;
    auto it = pictures_.find(number);
    return it == pictures_.end() ? kNone : it->second;
}

QImage NerrowDisplay::Rendered() {
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void NerrowDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(11, 22, 37));
    if (!background_.isNull()) {
        // The panel lies at its own place on the skin, so this is exactly the
        // DISPLAY area under it, in the skin's device pixels.
        const qreal ratio = background_.devicePixelRatio();
        painter.drawImage(QRectF(rect()), background_,
                          QRectF(std::round(x() * ratio), std::round(y() * ratio),
                                 std::round(width() * ratio), std::round(height() * ratio)));
    }
    if (!panel_.isNull()) {
        painter.drawImage(QPoint(0, 0), panel_);
    }
    if (!caption_.isEmpty()) {
        // On a dark strip, so it reads over any picture of the game.
        const int strip = painter.fontMetrics().height() + kCaptionMarginPx;
        const QRect foot(0, height() - strip, width(), strip);
        painter.fillRect(foot, QColor(0, 0, 0, kCaptionStripAlpha));
        painter.setPen(Qt::white);
        painter.drawText(foot, Qt::AlignCenter, caption_);
    }
}

QImage ToQImage(const Image& picture) {
    if (picture.empty()) {
        return {};
    }
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return image;
}

Image FromQImage(const QImage& source) {
    if (source.isNull()) {
        return {};
    }
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Image picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            picture.setPixel(x, y,
                             MakeColour(static_cast<std::uint8_t>(qRed(row[x])),
                                        static_cast<std::uint8_t>(qGreen(row[x])),
                                        static_cast<std::uint8_t>(qBlue(row[x]))));
        }
    }
    return picture;
}
