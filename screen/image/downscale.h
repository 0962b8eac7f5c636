#pragma once
// Shrinking a picture by a factor with an area average: each new pixel is the
// mean of the source pixels it covers, weighted by how much of each it covers.
// Undoes a browser's upscale of a page closely enough for the searches.

#include "screen/image/image.h"

// The picture scaled down by factor (> 1, e.g. 1.25, 1.5, 2): floor(width /
// factor) by floor(height / factor) pixels. A factor of 1 or less, or a
// result without pixels, gives an empty picture.
Image DownscaleByArea(const Image& source, double factor);
