// A Wayland session seen through XWayland (weston headless, started by
// with-weston.sh): the game window is found although the compositor's
// window manager keeps no client list, read from its own picture although
// the root holds none, and clicked through XTest.

#include <sstream>

#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "tests/platform/x11_fixture.h"

namespace {

// The picture the game window paints, written to a BMP for it to read.
Image Painted(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           MakeColour(static_cast<std::uint8_t>(x * 5 + y),
                                      static_cast<std::uint8_t>(y * 3),
                                      static_cast<std::uint8_t>(x ^ (y * 2))));
        }
    }
    return image;
}

// Runs only inside a Wayland session.
class WaylandTest : public X11Test {
  protected:
    void SetUp() override {
        X11Test::SetUp();
        if (!IsSkipped() && !p->waylandSession) {
            GTEST_SKIP() << "not a Wayland session";
        }
    }
};

TEST_F(WaylandTest, GameWindowIsFoundReadAndClicked) {
    const int width = 700;
    const int height = 520;
    const Image picture = Painted(width, height);
    const std::string bmp = ScratchFolder() + "/wayland-game.bmp";
    ASSERT_TRUE(SaveBitmapFile(picture, bmp));
    TestWindow w({"--bmp", bmp, "--class", "Chromium", "--title", "Game - Chromium", "--geometry",
                  Geometry(width, height, 60, 40)});
    ASSERT_TRUE(Managed(w.id()));

    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    bool listed = false;
    for (const auto& candidate : game.EnumerateCandidateWindows()) {
        listed |= candidate.id == w.id();
    }
    EXPECT_TRUE(listed);

    // The root reads black here; the window's own picture holds the game.
    const auto info = p->desktop->Describe(w.id());
    ASSERT_TRUE(info);
    const Point client = ClientOrigin(w.id());
    const int left = client.x - info->origin.x;
    const int top = client.y - info->origin.y;
    ASSERT_TRUE(WaitFor([&] {
        game.RefreshWindowCapture(w.id());
        return ctx.WindowCapture.width() == info->width + 1 &&
               CropBitmap(ctx.WindowCapture, {left, top, left + width - 1, top + height - 1}) ==
                   picture;
    }));

    // An XTest click reaches the X11 client at the point asked for.
    Mouse mouse(*p->desktop, *p->input, *p->clock);
    const Point at{left + 321, top + 123};
    ASSERT_TRUE(mouse.ClickAt(w.id(), at.x, at.y, kPrimaryButton, true, false, 20, 0));
    ASSERT_TRUE(WaitFor([&] { return w.Events("press").size() == 1; }, 3000));
    std::istringstream press(w.Events("press")[0]);
    std::string kind;
    unsigned button = 0;
    Point got;
    press >> kind >> button >> got.x >> got.y;
    EXPECT_EQ(button, 1u);
    EXPECT_EQ(got, (Point{321, 123}));
}

} // namespace
