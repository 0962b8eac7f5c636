/*
 * Checks the measurements taken from a picture in memory: hashes, colour search, colour counts,
 * fingerprints and slice counts. The tests build small pictures whose answers can be worked out by
 * hand, call one function and compare; they share no state and need no desktop. Rectangles include
 * both corners, except that FindColour leaves out x2 and y2 unless its inclusive flag is set.
 * Hashes, counts and fingerprints treat pixels beyond the picture as black, while FindColour
 * limits its rectangle to the picture. A reversed rectangle holds no pixels.
 */
#include <gtest/gtest.h>

#include "pictures.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"

namespace {

// Red sits in the lowest byte of a Colour, so pure red is 0x0000FF.
constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF;

TEST(Hash, GivesTheCheckValues) {
    struct Case {
        const char* name;
        Image image;
        std::uint32_t hash;
        bool found;
    };
    // The bytes a, b, c as one pixel: blue 'a', green 'b', red 'c'.
    const std::vector<Case> cases = {
        {"abc", PictureOf({{MakeColour('c', 'b', 'a')}}), 0xa6ffbcb0, true},
        {"black pixel", PictureOf({{kBlack}}), 0x6c9a2460, true},
        {"white pixel", PictureOf({{kWhite}}), 0x6c240272, true},
        {"no pixels", Image(), 0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails the check.
        bool found = !c.found;
        EXPECT_EQ(BitmapHash(c.image, &found), c.hash) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST(Hash, RegionHashIsTheHashOfTheCropEvenBeyondThePicture) {
    TestRandom random(11);
    const Image capture = NoisePicture(30, 20, 200, random);
    const std::vector<Rect> rects = {
        {0, 0, 29, 19}, {3, 4, 9, 6},     {25, 15, 34, 24},
        {-3, -2, 2, 1}, {40, 40, 45, 41}, {5, 5, 5, 5},
    };
    for (const Rect& r : rects) {
        EXPECT_EQ(RegionHash(capture, r), BitmapHash(CropBitmap(capture, r)))
            << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
    }
    EXPECT_EQ(RegionHash(capture, Rect{9, 0, 3, 5}), 0xFFFFFFFFu);
}

TEST(Hash, SceneIdIsEightLowerCaseDigitsOrUnknown) {
    const Image capture = PictureOf({{kBlack, kWhite}});
    EXPECT_EQ(RegionSceneId(capture, Rect{0, 0, 0, 0}), "0x6c9a2460");
    EXPECT_EQ(RegionSceneId(capture, Rect{1, 0, 1, 0}), "0x6c240272");
    // A reversed rectangle has the hash 0xFFFFFFFF, but the id must say unknown rather than print
    // it as digits.
    EXPECT_EQ(RegionSceneId(capture, Rect{1, 0, 0, 0}), "unknown");
}

// Matching pixels at (3, 9), (7, 2) and (7, 5) of a 10 x 12 picture.
Image ThreeDots() {
    // The points are placed so that the rules disagree: the topmost match is (7, 2), the leftmost
    // is (3, 9), and two share the largest x.
    Image image = SolidPicture(10, 12, kWhite);
    for (Point p : {Point{3, 9}, Point{7, 2}, Point{7, 5}}) {
        image.setPixel(p.x, p.y, kRed);
    }
    return image;
}

TEST(FindColour, VisitsAndKeepsByModeAndDirection) {
    struct Case {
        const char* name;
        Rect rect;
        int mode, direction;
        bool inclusive;
        bool found;
        Point point;
    };
    // Shows whether FindColour wrote to the point. A rectangle starting beyond the picture leaves
    // it alone, while a search that finds nothing sets kNoPoint.
    const Point untouched{42, 42};
    const std::vector<Case> cases = {
        {"first match top down", {0, 0, 10, 12}, 1, 0, false, true, {7, 2}},
        {"first match bottom up", {0, 0, 10, 12}, 1, 1, false, true, {3, 9}},
        {"smallest x", {0, 0, 10, 12}, 0, 0, false, true, {3, 9}},
        {"largest x, topmost among equals", {0, 0, 10, 12}, 0, 1, false, true, {7, 2}},
        {"x2 and y2 are exclusive", {0, 0, 7, 12}, 1, 0, false, true, {3, 9}},
        {"the inclusive flag takes them in", {0, 0, 7, 2}, 1, 0, true, true, {7, 2}},
        {"large rectangles are limited to the picture",
         {0, 0, 5000, 5000},
         0,
         1,
         true,
         true,
         {7, 2}},
        {"unknown mode searches nothing", {0, 0, 10, 12}, 2, 0, false, false, kNoPoint},
        {"unknown direction searches nothing", {0, 0, 10, 12}, 1, 2, false, false, kNoPoint},
        {"no match", {0, 0, 3, 9}, 1, 0, false, false, kNoPoint},
        {"x1 at the width leaves the point", {10, 0, 20, 12}, 1, 0, false, false, untouched},
        {"y1 beyond the height leaves the point", {0, 30, 10, 40}, 1, 0, false, false, untouched},
        {"negative start begins at the edge", {-5, -5, 10, 12}, 1, 0, false, true, {7, 2}},
        {"x2 before x1", {8, 0, 2, 12}, 1, 0, false, false, kNoPoint},
    };
    const Image image = ThreeDots();
    for (const auto& c : cases) {
        Point point = untouched;
        EXPECT_EQ(FindColour(image, kRed, c.rect, c.mode, c.direction, c.inclusive, 0, point),
                  c.found)
            << c.name;
        EXPECT_EQ(point, c.point) << c.name;
    }
    Point point = untouched;
    // Pure red differs from this colour by 15, 10 and 10, so a tolerance of 15 includes a
    // difference of exactly 15.
    EXPECT_TRUE(
        FindColour(image, MakeColour(240, 10, 10), Rect{0, 0, 10, 12}, 1, 0, false, 15, point));
    EXPECT_FALSE(FindColour(Image(), kRed, Rect{0, 0, 10, 12}, 1, 0, false, 0, point));
}

TEST(CountColour, CountsWithinToleranceAndOutsidePixelsAsBlack) {
    Image image = SolidPicture(4, 3, kWhite);
    image.setPixel(0, 0, MakeColour(250, 250, 250));
    image.setPixel(3, 2, kBlack);
    // Of the 12 pixels two are not pure white. The one at 250 is 5 away from 255, so a tolerance
    // of 5 brings it back in.
    EXPECT_EQ(CountColourInBitmap(image, kWhite, 0), 10);
    EXPECT_EQ(CountColourInBitmap(image, kWhite, 5), 11);
    EXPECT_EQ(CountColourInRect(image, kWhite, Rect{1, 0, 3, 1}, 0), 6);
    // 3 x 3 beyond the bottom-right corner: one black pixel inside, eight outside.
    EXPECT_EQ(CountColourInRect(image, kBlack, Rect{3, 2, 5, 4}, 0), 9);
    EXPECT_EQ(CountColourInRect(image, kWhite, Rect{3, 2, 5, 4}, 0), 0);
    EXPECT_EQ(CountColourInRect(image, kWhite, Rect{3, 0, 1, 2}, 255), 0);
}

TEST(Fingerprint, OneCharacterPerPixelOrEmpty) {
    const Image capture =
        PictureOf({{kRed, kWhite, MakeColour(250, 5, 5)}, {kWhite, kRed, kWhite}});
    // Read row by row. The third pixel is 5 away from pure red in each channel and still counts as
    // a match.
    EXPECT_EQ(RegionFingerprint(capture, Rect{0, 0, 2, 1}, kRed), "101010");
    // A region without a single match gives an empty string, not a zero.
    EXPECT_EQ(RegionFingerprint(capture, Rect{1, 0, 1, 0}, kRed), "");
    EXPECT_EQ(RegionFingerprint(capture, Rect{2, 1, 3, 1}, kBlack), "01"); // outside is black
    EXPECT_EQ(RegionFingerprint(capture, Rect{2, 0, 0, 1}, kRed), "");
}

TEST(Fingerprint, MatchesWeighOnlyTheCapturedOnes) {
    struct Case {
        const char* captured;
        const char* stored;
        bool match;
    };
    const std::vector<Case> cases = {
        {"0110", "0110", true},     {"", "", true},
        {"000", "0000", false},    // lengths differ, even without ones
        {"0000", "0110", false},   // no captured ones
        {"0100", "0111", true},    // captured ones are a subset of the stored ones
        {"0111", "0100", false},   // one of three shared
        {"1111", "1100", false},   // two of four: 50
        {"11111", "11110", false}, // four of five: exactly 80
        {"111111", "111110", true},
    };
    // More than 80 percent of the captured ones must also be ones in the stored text: 4 of 5
    // fails, 5 of 6 (83) passes. Swapping the arguments can change the answer, as 0100 and 0111
    // show.
    for (const auto& c : cases) {
        EXPECT_EQ(FingerprintMatches(c.captured, c.stored), c.match)
            << c.captured << " vs " << c.stored;
    }
}

TEST(SliceColourCounts, SixSlicesSharingBoundaryColumns) {
    // Column x holds x red pixels (x < 5) in a 25 x 5 picture; s = 24 / 12 = 2.
    Image capture = SolidPicture(25, 5, kWhite);
    for (int x = 0; x < 25; ++x) {
        for (int y = 0; y < std::min(x, 5); ++y) {
            capture.setPixel(x, y, kRed);
        }
    }
    // Slices span columns 0-2, 2-4, 4-6 and so on: 0+1+2 = 3, 2+3+4 = 9, 4+5+5 = 14, then 15 each.
    // The sixth ends at column 12, so the right half is not counted.
    EXPECT_EQ(SliceColourCounts(capture, Rect{0, 0, 24, 4}, kRed, 0), "3,9,14,15,15,15");
    // 11 wide: s = 0, six slices of the single column x1.
    EXPECT_EQ(SliceColourCounts(capture, Rect{3, 0, 13, 4}, kRed, 0), "3,3,3,3,3,3");
    // No match in any slice gives an empty string instead of six zeros.
    EXPECT_EQ(SliceColourCounts(capture, Rect{0, 0, 24, 4}, 0x123456, 0), "");
}

} // namespace
