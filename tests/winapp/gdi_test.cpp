// The Windows front end's pictures on GDI: a bottom-up DIB copies the right
// rectangle to the right place, clipped to the picture, stretches to the
// dialog's scale with its colours in place, and icons are made
// from pictures of the pack, or without a pack from the program's own icon.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <windows.h>

#include "winapp/gdi.h"
#include "winapp/skin_pictures.h"

namespace {

// A small top-down 32-bit surface to draw into and read back.
class Surface {
  public:
    Surface(int width, int height) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        std::fill(bits_, bits_ + width * height, kMarker);
    }
    ~Surface() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // 0x00RRGGBB of (x, y).
    std::uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFFu;
    }

    static constexpr std::uint32_t kMarker = 0x00123456u;

  private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    std::uint32_t* bits_ = nullptr;
};

// Every pixel its own colour: red = 10 x, green = 10 y, blue 200.
Image Numbered(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           MakeColour(static_cast<std::uint8_t>(10 * x),
                                      static_cast<std::uint8_t>(10 * y), 200));
        }
    }
    return image;
}

std::uint32_t Expected(int x, int y) {
    return (static_cast<std::uint32_t>(10 * x) << 16) | (static_cast<std::uint32_t>(10 * y) << 8) |
           200u;
}

TEST(DibPicture, CopiesTheAskedRectangleClippedToThePicture) {
    struct Case {
        const char* what;
        int x, y, sx, sy, w, h;
    };
    // A 5 x 4 picture (odd width: its rows are padded) onto an 8 x 6 surface.
    const Case cases[] = {
        {"whole picture", 0, 0, 0, 0, 5, 4},
        {"inner rectangle", 1, 1, 2, 1, 3, 2},
        {"bottom row only", 3, 5, 0, 3, 5, 1},
        {"source starts left of the picture", 2, 0, -1, 0, 3, 2},
        {"source runs past the bottom", 0, 2, 1, 2, 2, 5},
    };
    const Image image = Numbered(5, 4);
    const DibPicture picture(image);
    for (const Case& c : cases) {
        Surface surface(8, 6);
        picture.Draw(surface.dc(), c.x, c.y, c.sx, c.sy, c.w, c.h);
        for (int ty = 0; ty < 6; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                const int px = tx - c.x + c.sx;
                const int py = ty - c.y + c.sy;
                const bool inside = tx >= c.x && tx < c.x + c.w && ty >= c.y && ty < c.y + c.h &&
                                    image.contains(px, py);
                EXPECT_EQ(surface.At(tx, ty), inside ? Expected(px, py) : Surface::kMarker)
                    << c.what << " at " << tx << "," << ty;
            }
        }
    }
}

TEST(DibPicture, AnEmptyPictureDrawsNothing) {
    Surface surface(4, 4);
    DibPicture().Draw(surface.dc(), 0, 0);
    EXPECT_EQ(surface.At(0, 0), Surface::kMarker);
}

TEST(DibPicture, ScaledCoversTheAskedSizeWithThePicturesColoursInPlace) {
    // Left half red, right half blue: a 1.5 times larger copy keeps each half
    // on its own side, whatever the stretching does at the seam.
    Image image(8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, x < 4 ? MakeColour(200, 0, 0) : MakeColour(0, 0, 200));
        }
    }
    const DibPicture picture(image);
    const DibPicture scaled = picture.Scaled(12, 6);
    ASSERT_EQ(scaled.width(), 12);
    ASSERT_EQ(scaled.height(), 6);
    Surface surface(12, 6);
    scaled.Draw(surface.dc(), 0, 0);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(surface.At(1, y), 0xC80000u) << y;
        EXPECT_EQ(surface.At(10, y), 0x0000C8u) << y;
    }
    EXPECT_EQ(surface.At(11, 5), 0x0000C8u);
    EXPECT_TRUE(picture.Scaled(0, 6).empty());
    EXPECT_TRUE(DibPicture().Scaled(12, 6).empty());
    // At its own size it is the picture itself.
    Surface same(8, 4);
    picture.Scaled(8, 4).Draw(same.dc(), 0, 0);
    EXPECT_EQ(same.At(7, 3), 0x0000C8u);
}

TEST(IconFromImage, MakesIconsOfPicturesOnly) {
    EXPECT_EQ(IconFromImage(Image()), nullptr);
    IconHandle icon(IconFromImage(Numbered(16, 16)));
    ASSERT_NE(icon.get(), nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    EXPECT_EQ(colour.bmHeight, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(WinSkinPictures, WithoutAPackTheProgramIconComesFromItsResources) {
    WinSkinPictures pictures("Z:/no/such/velmora/pack");
    for (int size : {16, 32}) {
        const HICON icon = pictures.AppIcon(size);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(pictures.Icon(133), nullptr); // single-size icons have no fallback
}

} // namespace
