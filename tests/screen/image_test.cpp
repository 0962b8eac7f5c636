// The picture type's own edges: a reshaped picture keeps its memory for the
// next frame, and a fill reaches every pixel whatever the colour.

#include <gtest/gtest.h>

#include "screen/image/image.h"

namespace {

TEST(Image, ReshapeKeepsItsMemoryWhileItFitsAndEmptiesOnNoPixels) {
    Image picture(40, 30);
    const std::uint8_t* memory = picture.data();
    picture.Reshape(40, 30);
    EXPECT_EQ(picture.data(), memory);
    picture.Reshape(30, 40); // the same bytes in another shape
    EXPECT_EQ(picture.data(), memory);
    EXPECT_EQ(picture.width(), 30);
    EXPECT_EQ(picture.byteCount(), 30u * 40u * 3u);
    picture.Reshape(10, 10);
    EXPECT_EQ(picture.data(), memory);
    EXPECT_EQ(picture.stride(), 30u);

    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
        picture.Reshape(width, height);
        EXPECT_TRUE(picture.empty());
        EXPECT_EQ(picture.byteCount(), 0u);
        EXPECT_EQ(picture, Image());
    }
}

TEST(Image, FillPaintsEveryPixelForGreysAndColours) {
    for (const Colour colour : {0x000000u, 0x808080u, 0x3366CCu, 0xFFFFFEu}) {
        Image picture = Image::ForOverwrite(7, 5);
        picture.fill(colour);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                wrong += picture.pixel(x, y) != colour;
            }
        }
        EXPECT_EQ(wrong, 0) << std::hex << colour;
    }
}

} // namespace
