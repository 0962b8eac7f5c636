#pragma once
// A skin picture made ready for a scaled dialog: smoothly scaled once to the
// device pixels it covers, so painting copies it and never scales.

#include <QImage>

// The picture at factor times its size in the window's logical pixels, on a
// device of devicePixelRatio: round(size x factor x ratio) device pixels,
// tagged with the ratio so Qt draws it 1:1. At an overall scale of 1 the
// picture itself; an empty picture stays empty.
QImage ScalePicture(const QImage& picture, double factor, qreal devicePixelRatio);
