#pragma once
// Whole-picture operations: cut, turn, recolour, difference and outline.

#include "screen/image/image.h"

// Pens of the diagnostics: searched rectangles green, matches red.
constexpr Colour kFramePenColour = 0x0000FF00;
constexpr Colour kMatchPenColour = 0x000000FF;

// Larger crops than any screen holds come back empty instead of exhausting
// memory; so does a crop whose memory cannot be had, with one log line.
constexpr long long kMaxCropPixels = 1LL << 27;

// Pixels of a crop that fall outside the source picture are black (0x000000),
// as a screen copy from beyond a device's edge would be. A rectangle with
// x2 < x1 or y2 < y1 has no pixels and gives an empty picture.
Image CropBitmap(const Image& source, const Rect& rect);
// 90: quarter turn clockwise, 180: half turn, 270: quarter turn counter-clockwise.
// Other angles return false and leave the picture as it was.
bool RotateBitmap(Image& image, int angle);
// Pixels within tolerance of keep become keep, all others become other; true
// when at least one pixel matched. result may be the input itself.
bool RecolourBitmap(const Image& input, Colour keep, Colour other, int tolerance, Image& result);
// A with each pixel that has a counterpart in B at (x + dx, y + dy) replaced
// channel by channel: differing by more than threshold gives A XOR B, else 0.
Image DifferenceBitmap(const Image& a, const Image& b, int threshold, int dx, int dy);
// The closed outline of rect, clipped to the picture.
void DrawFrameInBitmap(Image& image, const Rect& rect, Colour pen = kFramePenColour);
