// The frame anchor test on a capture.

#include "screen/frame_anchor.h"

#include "screen/image/matching.h"

namespace {
constexpr Colour kFrameDark = 0x212121;
constexpr Colour kBlack = 0x000000;
// Colour values hold blue in the high byte: this one is red 255, green 150, blue 0.
constexpr Colour kFrameOrange = 0x0096FF;
constexpr int kDarkTolerance = 5;
constexpr int kMinDarkPixels = 50;
constexpr int kMinOrangePixels = 10;
} // namespace

bool FrameAnchorTest(const Image& capture, Point anchor, int tolerance) {
    const int ax = anchor.x;
    const int ay = anchor.y;
    const Rect band{ax + 35, ay - 8, ax + 140, ay + 10};
    // The two counts are not added up: 30 dark and 30 black pixels fail, 50 of either pass. A band
    // outside the capture passes as black, which leaves the decision to the orange edge.
    if (CountColourInRect(capture, kFrameDark, band, kDarkTolerance) < kMinDarkPixels &&
        CountColourInRect(capture, kBlack, band, kDarkTolerance) < kMinDarkPixels) {
        return false;
    }
    if (CountColourInRect(capture, kFrameOrange, {ax + 20, ay + 12, ax + 30, ay + 28}, tolerance) >=
        kMinOrangePixels) {
        return true;
    }
    return CountColourInRect(capture, kFrameOrange, {ax + 20, ay - 23, ax + 30, ay - 7},
                             tolerance) >= kMinOrangePixels;
}
