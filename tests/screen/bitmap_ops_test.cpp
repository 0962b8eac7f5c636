/*
 * Checks the bitmap operations on pictures of a few pixels, with each expected result written out
 * in full. Cropping, turning, recolouring, differencing and framing are tested separately and
 * share nothing but the colour constants. Much of the weight is on the edges: rectangles that
 * reach outside the picture, empty pictures, unsupported angles and values exactly at a tolerance.
 */
#include <gtest/gtest.h>

#include "pictures.h"
#include "screen/image/bitmap_ops.h"

namespace {

// Colours keep red in the lowest byte and blue in the highest, so 0x0000FF is red.
constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00,
                 kBlue = 0xFF0000;

// 3 x 2: a b c / d e f
const Colour A = 0x0A, B = 0x0B, C = 0x0C, D = 0x0D, E = 0x0E, F = 0x0F;

TEST(CropBitmap, CutsAndFillsOutsideWithBlack) {
    const Image source = PictureOf({{A, B, C}, {D, E, F}});
    struct Case {
        const char* name;
        Rect rect;
        Image expected;
    };
    // Both corners of a Rect belong to it: {1, 0, 2, 1} is 2 x 2 and {2, 1, 2, 1} is one pixel.
    // The size of the result follows the rectangle, not the overlap, so one fully outside still
    // gives black pixels. Reversed corners and the huge square of over 2^40 pixels give an empty
    // picture.
    const std::vector<Case> cases = {
        {"inside", {1, 0, 2, 1}, PictureOf({{B, C}, {E, F}})},
        {"one pixel", {2, 1, 2, 1}, PictureOf({{F}})},
        {"over the bottom-right edge", {2, 1, 3, 2}, PictureOf({{F, kBlack}, {kBlack, kBlack}})},
        {"over the top-left edge", {-1, -1, 0, 0}, PictureOf({{kBlack, kBlack}, {kBlack, A}})},
        {"fully outside", {10, 10, 11, 10}, PictureOf({{kBlack, kBlack}})},
        {"x2 before x1: no pixels", {2, 0, 1, 1}, Image()},
        {"y2 before y1: no pixels", {0, 1, 2, 0}, Image()},
        {"larger than any screen", {0, 0, 1 << 20, 1 << 20}, Image()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CropBitmap(source, c.rect), c.expected) << c.name;
    }
    EXPECT_EQ(CropBitmap(Image(), Rect{0, 0, 1, 0}), PictureOf({{kBlack, kBlack}}));
}

TEST(RotateBitmap, TurnsByQuarterTurnsOnly) {
    struct Case {
        int angle;
        bool turned;
        Image expected;
    };
    const Image source = PictureOf({{A, B, C}, {D, E, F}});
    // Turns are clockwise: A moves from the top left to the top right at 90. An angle of -90 is
    // not taken as 270; like 45 and 0 it returns false and leaves the picture as it was.
    const std::vector<Case> cases = {
        {90, true, PictureOf({{D, A}, {E, B}, {F, C}})},
        {180, true, PictureOf({{F, E, D}, {C, B, A}})},
        {270, true, PictureOf({{C, F}, {B, E}, {A, D}})},
        {45, false, source},
        {-90, false, source},
        {0, false, source},
    };
    for (const auto& c : cases) {
        Image image = source;
        EXPECT_EQ(RotateBitmap(image, c.angle), c.turned) << c.angle;
        EXPECT_EQ(image, c.expected) << c.angle;
    }
}

TEST(RecolourBitmap, KeepsOneColourAndMayWriteOverItsInput) {
    Image image = PictureOf({{MakeColour(250, 3, 0), kWhite}, {kBlue, kRed}});
    // The first pixel is off from pure red by 5 and 3, within the tolerance of 5, and comes out as
    // exact red. Source and target are the same picture here, so a pixel must be read before it is
    // overwritten.
    EXPECT_TRUE(RecolourBitmap(image, kRed, kGreen, 5, image));
    EXPECT_EQ(image, PictureOf({{kRed, kGreen}, {kGreen, kRed}}));
    Image result;
    // False says that no pixel had the kept colour; the result is written all the same.
    EXPECT_FALSE(RecolourBitmap(PictureOf({{kWhite}}), kRed, kBlack, 10, result));
    EXPECT_EQ(result, PictureOf({{kBlack}}));
}

TEST(DifferenceBitmap, XorsChannelsBeyondThresholdWhereBHasACounterpart) {
    const Image a = PictureOf({{MakeColour(100, 100, 100), MakeColour(10, 20, 30)}});
    const Image b = PictureOf({{MakeColour(100, 110, 111), MakeColour(0, 0, 0)}});
    // A channel must differ by more than the threshold: 100 against 110 differs by exactly 10 and
    // gives 0, while 100 against 111 gives 100 ^ 111 = 11. In the second pixel the 10 drops out
    // for the same reason.
    EXPECT_EQ(DifferenceBitmap(a, b, 10, 0, 0),
              PictureOf({{MakeColour(0, 0, 100 ^ 111), MakeColour(0, 20, 30)}}));
    // Shifted by one, the second pixel of A has no counterpart and stays.
    EXPECT_EQ(DifferenceBitmap(a, b, 0, 1, 0),
              PictureOf({{MakeColour(100 ^ 0, 100 ^ 0, 100 ^ 0), MakeColour(10, 20, 30)}}));
    EXPECT_EQ(DifferenceBitmap(a, Image(), 0, 0, 0), a);
}

TEST(DrawFrameInBitmap, OutlinesAndClips) {
    Image image = SolidPicture(4, 4, kWhite);
    DrawFrameInBitmap(image, Rect{1, 1, 5, 3});
    const Colour G = kFramePenColour, W = kWhite;
    // The right edge at x = 5 lies outside and is left out rather than moved to x = 3, so the
    // third row has a single frame pixel.
    EXPECT_EQ(image, PictureOf({{W, W, W, W}, {W, G, G, G}, {W, G, W, W}, {W, G, G, G}}));
    Image small = SolidPicture(2, 2, kWhite);
    DrawFrameInBitmap(small, Rect{-10, -10, 20, 20}, kMatchPenColour);
    // All four edges lie outside, and the area inside a frame is not painted.
    EXPECT_EQ(small, SolidPicture(2, 2, kWhite));
}

} // namespace
