// The dialog's pictures in the practice skin: every number at its size, the
// pack on disk equal to a fresh drawing, and markers that keep their shape
// when white is drawn as transparent.

#include <gtest/gtest.h>

#include <map>

#include "screen/image/bitmap_file.h"
#include "tools/packgen/skin_pictures.h"

namespace {

TEST(SkinPictures, EveryNumberAtItsSizeAndAsWritten) {
    std::map<int, std::pair<int, int>> sizes = {
        {156, {227, 328}}, {158, {23, 23}}, {295, {23, 23}}, {291, {85, 21}}};
    for (const skin::FaceSpec& face : skin::ButtonFaces()) {
        sizes[face.number] = {102, 36};
    }
    ASSERT_EQ(sizes.size(), 28u); // skin, 24 faces, two markers, Continue
    const std::vector<skin::SkinPicture> pictures = skin::DrawSkinPictures();
    ASSERT_EQ(pictures.size(), sizes.size());
    for (const skin::SkinPicture& p : pictures) {
        ASSERT_TRUE(sizes.count(p.number)) << p.number;
        EXPECT_EQ(p.image.width(), sizes[p.number].first) << p.number;
        EXPECT_EQ(p.image.height(), sizes[p.number].second) << p.number;
        const Image written = LoadBitmapFile(std::string(VELMORA_PACK_DIR) + "/skin/" +
                                             std::to_string(p.number) + ".bmp");
        EXPECT_EQ(written, p.image) << p.number << " differs from its drawing";
    }
}

TEST(SkinPictures, MarkersAreWhiteOnlyOutsideTheirShape) {
    for (const skin::SkinPicture& p : skin::DrawSkinPictures()) {
        if (p.number != 158 && p.number != 295) {
            continue;
        }
        // The corner is ground (transparent); the centre is red ink, never white.
        EXPECT_EQ(p.image.pixel(0, 0), 0xFFFFFFu) << p.number;
        const Colour centre = p.image.pixel(11, 10);
        EXPECT_GT(RedOf(centre), 150) << p.number;
        EXPECT_LT(GreenOf(centre), 120) << p.number;
    }
}

TEST(SkinPictures, FaceStatesDifferAndTheIconsHaveEverySize) {
    std::map<int, Image> byNumber;
    for (skin::SkinPicture& p : skin::DrawSkinPictures()) {
        byNumber[p.number] = std::move(p.image);
    }
    // AUTOPLAY against STOP, and the four states of one button.
    EXPECT_NE(byNumber[150], byNumber[153]);
    for (int other : {151, 152, 164}) {
        EXPECT_NE(byNumber[150], byNumber[other]) << other;
    }
    std::vector<std::string> names;
    for (const skin::IconPicture& icon : skin::DrawIcons()) {
        names.push_back(icon.fileName);
        EXPECT_FALSE(skin::EncodePng(icon.canvas).empty()) << icon.fileName;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"128-16.png", "128-32.png", "128-48.png", "128-64.png",
                                        "128-128.png", "128-256.png", "133.png", "134.png"}));
}

} // namespace
