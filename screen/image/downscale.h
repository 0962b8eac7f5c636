#pragma once
// Shrinking a picture by a factor, two ways: an area average, where each new
// pixel is the mean of the source pixels it covers, weighted by how much of
// each it covers, which undoes a browser's smooth upscale of a page closely
// enough for the searches; and a sampling, which undoes a pixelated
// (nearest-neighbour) upscale exactly.

#include "screen/image/image.h"

// The picture scaled down by factor (> 1, e.g. 1.25, 1.5, 2): floor(width /
// factor) by floor(height / factor) pixels. A factor of 1 or less, or a
// result without pixels, gives an empty picture.
Image DownscaleByArea(const Image& source, double factor);

// The picture scaled down by factor (> 1) by taking, for each new pixel, the
// source pixel under the middle of the span it covers, the spans starting
// at phase (source pixels, each 0 or more). A page drawn pixelated from phase
// on comes back pixel for pixel. floor((width - phase.x) / factor) by
// floor((height - phase.y) / factor) pixels; a factor of 1 or less, a
// negative phase or a result without pixels gives an empty picture.
Image DownscaleBySampling(const Image& source, double factor, Point phase);
