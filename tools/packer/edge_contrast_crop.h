#pragma once
// Where a floating template lies in a screenshot: the crop of its size,
// inside the rectangle it is sought in, that holds the most of what stands
// out against the rectangle's background while leaving the least of it just
// outside. A crop the picture does not decide (an area with nothing on it, or
// several crops holding the same) is reported, never guessed.

#include "screen/image/image.h"
#include "util/geometry.h"

// How far (largest channel difference) a pixel may be from the background
// and still count as background.
inline constexpr int kBackgroundToleranceLevel = 12;

enum class CropStatus {
    Found,     // one crop is best
    Flat,      // nothing stands out in the rectangle
    Ambiguous, // several crops are equally good
    NoRoom,    // the rectangle (within the picture) is smaller than the template
};

struct FloatingCrop {
    CropStatus status = CropStatus::Flat;
    Rect crop{}; // the best crop (the first of the best when ambiguous); inclusive
};

// The crop of widthPx x heightPx for a template sought in searchRect (clipped
// to the picture). The background is the rectangle's most common colour.
FloatingCrop ProposeFloatingCrop(const Image& shot, const Rect& searchRect, int widthPx,
                                 int heightPx);
