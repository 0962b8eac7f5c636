// The program's icon file: its directory points at each picture, the
// pictures are stored bottom-up in blue-green-red-alpha with a mask that marks
// the transparent pixels, and the pack holds exactly the drawn icon.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "tools/packgen/icon_file.h"
#include "tools/packgen/skin_pictures.h"

namespace {

unsigned Read16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t Read32(const std::string& b, std::size_t at) {
    return Read16(b, at) | static_cast<std::uint32_t>(Read16(b, at + 2)) << 16;
}

TEST(IconFile, DirectoryPicturesAndMaskAreWhereReadersLook) {
    skin::Canvas small(3, 2); // every pixel transparent but one
    small.Fill(skin::RoundRect(2, 0, 3, 1, 0), skin::Solid(skin::Rgb255(10, 20, 30)));
    skin::Canvas largest(256, 256);
    largest.Fill(skin::RoundRect(0, 0, 256, 256, 0), skin::Solid(skin::Rgb255(1, 2, 3)));

    const std::string ico = skin::EncodeIco({&small, &largest});
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    EXPECT_EQ(Read16(ico, 0), 0u);
    EXPECT_EQ(Read16(ico, 2), 1u); // an icon
    ASSERT_EQ(Read16(ico, 4), 2u);

    const std::size_t smallBytes = 40 + 3 * 2 * 4 + 4 * 2; // header, pixels, mask rows
    EXPECT_EQ(static_cast<unsigned char>(ico[6]), 3);
    EXPECT_EQ(static_cast<unsigned char>(ico[7]), 2);
    EXPECT_EQ(Read16(ico, 12), 32u);
    EXPECT_EQ(Read32(ico, 14), smallBytes);
    EXPECT_EQ(Read32(ico, 18), 38u);
    EXPECT_EQ(static_cast<unsigned char>(ico[22]), 0); // 256 is written as 0
    EXPECT_EQ(Read32(ico, 34), 38u + smallBytes);
    EXPECT_EQ(ico.size(), 38u + smallBytes + Read32(ico, 30));

    const std::size_t picture = 38;
    EXPECT_EQ(Read32(ico, picture + 4), 3u);
    EXPECT_EQ(Read32(ico, picture + 8), 4u); // colours and mask, stacked
    const std::vector<std::uint8_t> rgba = small.ToRgbaBytes();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::size_t stored = picture + 40 + static_cast<std::size_t>((1 - y) * 3 + x) * 4;
            const std::size_t drawn = static_cast<std::size_t>(y * 3 + x) * 4;
            for (const auto& [icoByte, rgbaByte] : {std::pair{0, 2}, {1, 1}, {2, 0}, {3, 3}}) {
                EXPECT_EQ(static_cast<unsigned char>(ico[stored + icoByte]), rgba[drawn + rgbaByte])
                    << x << "," << y << " byte " << icoByte;
            }
        }
    }
    // The mask's bottom row (y = 1) is wholly transparent; the top row all
    // but its third pixel.
    const std::size_t mask = picture + 40 + 3 * 2 * 4;
    EXPECT_EQ(static_cast<unsigned char>(ico[mask]), 0xE0);
    EXPECT_EQ(static_cast<unsigned char>(ico[mask + 4]), 0xC0);
}

TEST(IconFile, RefusesWhatNoIconCanHold) {
    const skin::Canvas empty(0, 0), wide(257, 16), fine(16, 16);
    for (const std::vector<const skin::Canvas*>& sizes :
         {std::vector<const skin::Canvas*>{}, {nullptr}, {&fine, &empty}, {&wide}}) {
        EXPECT_TRUE(skin::EncodeIco(sizes).empty()) << sizes.size();
    }
    EXPECT_FALSE(skin::EncodeIco({&fine}).empty());
}

TEST(IconFile, ThePackHoldsTheProgramIconAtEverySize) {
    const std::vector<skin::IconPicture> icons = skin::DrawIcons();
    std::vector<const skin::Canvas*> program;
    for (const skin::IconPicture& icon : icons) {
        if (icon.fileName.starts_with(skin::kAppIconPrefix)) {
            program.push_back(&icon.canvas);
        }
    }
    ASSERT_EQ(program.size(), std::size(skin::kAppIconSizes));
    std::ifstream in(std::string(VELMORA_PACK_DIR) + "/icons/" + skin::kAppIconFile,
                     std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), skin::EncodeIco(program));
}

} // namespace
