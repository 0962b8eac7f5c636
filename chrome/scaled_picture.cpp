/*
 * Resamples a picture smoothly to device pixels, or returns the input when nothing needs scaling.
 */
#include "chrome/scaled_picture.h"

#include <cmath>

QImage ScalePicture(const QImage& picture, double factor, qreal devicePixelRatio) {
    const double overall = factor * devicePixelRatio;
    if (picture.isNull() || overall <= 0 || overall == 1.0) {
        return picture;
    }
    // 250 pixels at factor 1.5 and ratio 1.25 make 468.75, rounded to 469.
    const int width = static_cast<int>(std::lround(picture.width() * overall));
    const int height = static_cast<int>(std::lround(picture.height() * overall));
    QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}
