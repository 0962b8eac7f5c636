/*
 * Treats pure white as see-through. The constructor prepares a second copy of the picture with its
 * white pixels cleared, and both draw methods paint that copy, so drawing needs no mask.
 */
#include "chrome/trans_bmp.h"

#include <QPainter>

namespace {
constexpr QRgb kWhite = 0xFFFFFFu;
}

CTransBmp::CTransBmp(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {
    transparent_ = image_.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(transparent_.scanLine(y));
        for (int x = 0; x < transparent_.width(); ++x) {
            // The conversion to ARGB32 sets alpha to 255, so the alpha byte is masked off before
            // comparing; 0 is fully transparent.
            if ((row[x] & 0xFFFFFFu) == kWhite) {
                row[x] = 0;
            }
        }
    }
}

QBitmap CTransBmp::CreateMask() const {
    if (image_.isNull()) {
        return {};
    }
    return QBitmap::fromImage(image_.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor));
}

void CTransBmp::DrawTransparent(QPainter& painter, int x, int y) const {
    if (!transparent_.isNull()) {
        painter.drawImage(x, y, transparent_);
    }
}

void CTransBmp::DrawTransparentStretched(QPainter& painter, int x, int y, int widthPx,
                                         int heightPx) const {
    if (transparent_.isNull() || widthPx <= 0 || heightPx <= 0) {
        return;
    }
    // save and restore keep the smoothing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(x, y, widthPx, heightPx), transparent_);
    painter.restore();
}
