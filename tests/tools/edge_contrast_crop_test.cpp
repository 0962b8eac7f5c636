// The floating-template crop on small pictures: found exactly, or reported
// when the picture does not decide it.

#include <gtest/gtest.h>

#include "tools/packer/edge_contrast_crop.h"

namespace {

constexpr Colour kGround = 0x204060;
constexpr Colour kInk = 0xE0E0E0;
constexpr Colour kEdgeInk = 0x10A010;

Image Ground(int widthPx, int heightPx) {
    Image image(widthPx, heightPx);
    image.fill(kGround);
    return image;
}

void FillRect(Image& image, const Rect& r, Colour colour) {
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

// A 6 x 5 mark whose every edge pixel stands out, with a mottled middle.
void DrawMark(Image& image, int left, int top) {
    FillRect(image, {left, top, left + 5, top + 4}, kEdgeInk);
    image.setPixel(left + 2, top + 2, kInk);
    image.setPixel(left + 3, top + 1, kGround);
}

TEST(EdgeContrastCrop, FindsAFloatingMarkExactlyAmongClutterOutsideItsRectangle) {
    Image shot = Ground(40, 30);
    DrawMark(shot, 17, 9);
    // Something else past the rectangle's right edge is not taken.
    FillRect(shot, {33, 0, 39, 29}, kInk);
    const FloatingCrop crop = ProposeFloatingCrop(shot, {5, 2, 32, 25}, 6, 5);
    EXPECT_EQ(crop.status, CropStatus::Found);
    EXPECT_EQ(crop.crop, (Rect{17, 9, 22, 13}));
}

TEST(EdgeContrastCrop, ReportsWhatThePictureDoesNotDecide) {
    struct Case {
        const char* name;
        Rect mark; // filled in kInk; empty for none
        Rect search;
        CropStatus expected;
    };
    const Case cases[] = {
        {"flat area", {}, {2, 2, 30, 20}, CropStatus::Flat},
        // A 3 x 2 blot fits a 6 x 5 crop in many places.
        {"blot smaller than the template", {10, 10, 12, 11}, {2, 2, 30, 20}, CropStatus::Ambiguous},
        {"rectangle smaller than the template",
         {10, 10, 12, 11},
         {8, 8, 12, 11},
         CropStatus::NoRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image shot = Ground(40, 30);
        if (c.mark.x2 > 0) {
            FillRect(shot, c.mark, kInk);
        }
        EXPECT_EQ(ProposeFloatingCrop(shot, c.search, 6, 5).status, c.expected);
    }
}

} // namespace
