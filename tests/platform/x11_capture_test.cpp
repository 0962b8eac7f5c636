// Capture on a real X server: the game window's outer rectangle, frame
// included, pixel for pixel; and what covers it when it is covered.

#include <algorithm>
#include <cstdlib>

#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "tests/platform/x11_fixture.h"
#include "tests/util/test_support.h"

namespace {

// The picture a test window paints, written to a BMP for it to read.
Image Painted(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each channel depends on the position in its own way, so a picture shifted by one
            // pixel does not compare equal. At x = 100, y = 10 red is 310 cut to 8 bits, which is
            // 54, green is 70 and blue is 100 ^ 10 = 110.
            image.setPixel(x, y,
                           MakeColour(static_cast<std::uint8_t>(x * 3 + y),
                                      static_cast<std::uint8_t>(y * 7),
                                      static_cast<std::uint8_t>(x ^ y)));
        }
    }
    return image;
}

struct CaptureCase {
    const char* name;
    bool decorated;
    // The position asked for on the command line. Only the frameless case expects the window's
    // origin to equal it, since a frame shifts things.
    Point at;
};

class CaptureTest : public X11Test, public ::testing::WithParamInterface<CaptureCase> {};

// The window shows a known picture, and the test looks for that picture at the client's place
// inside the capture. It therefore checks the capture's size, its offset and its pixels together,
// once with a frame and once without.
TEST_P(CaptureTest, OuterRectangleEqualsWhatWasPainted) {
    const CaptureCase c = GetParam();
    const Image picture = Painted(517, 411);
    const std::string bmp = std::filesystem::temp_directory_path() /
                            ("velmora-capture-" + std::to_string(getpid()) + ".bmp");
    ASSERT_TRUE(SaveBitmapFile(picture, bmp));
    std::vector<std::string> args{"--bmp",   bmp,          "--title",
                                  "capture", "--geometry", Geometry(517, 411, c.at.x, c.at.y)};
    if (!c.decorated) {
        args.push_back("--undecorated");
    }
    TestWindow w(args);
    ASSERT_TRUE(Managed(w.id()));
    // The window reads its picture from this file, so the file is removed only after the window is
    // known to be managed.
    std::filesystem::remove(bmp);

    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    const auto info = p->desktop->Describe(w.id());
    ASSERT_TRUE(info);
    game.RefreshWindowCapture(w.id());
    const Image& cap = ctx.WindowCapture;
    // The captured rectangle includes its far edge, x + width and y + height, so the picture is
    // one pixel larger each way. The frameless window of 517 x 411 gives 518 x 412.
    ASSERT_EQ(cap.width(), info->width + 1);
    ASSERT_EQ(cap.height(), info->height + 1);

    // The client sits inside the frame; its last row and column included.
    const Point client = ClientOrigin(w.id());
    // Both origins are in screen coordinates; their difference is where the client starts within
    // the capture.
    const int left = client.x - info->origin.x;
    const int top = client.y - info->origin.y;
    // A title bar pushes the client down, so top is above 0. The height must exceed 411 + top, not
    // just 411, which shows that the frame also has a border below the client.
    if (c.decorated) {
        EXPECT_GT(top, 0);
        EXPECT_GT(info->width, 517);
        EXPECT_GT(info->height, 411 + top);
    } else {
        EXPECT_EQ(info->origin, c.at);
        EXPECT_EQ(top, 0);
    }
    // The crop's corners are inclusive: left to left + 516 is 517 columns and top to top + 410 is
    // 411 rows, the size of the painted picture.
    EXPECT_EQ(CropBitmap(cap, {left, top, left + 516, top + 410}), picture) << c.name;
    // Beyond the outer rectangle: the bare root window, black on Xvfb.
    EXPECT_EQ(cap.pixel(info->width, info->height / 2), 0u);
    EXPECT_EQ(cap.pixel(info->width / 2, info->height), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptureTest,
                         ::testing::Values(CaptureCase{"framed", true, {133, 77}},
                                           CaptureCase{"frameless", false, {131, 79}}));

// The capture takes what the screen shows, not the window's own contents. A plain-coloured window
// laid over part of another must therefore turn up in the capture of the one below.
TEST_F(X11Test, CoveredWindowShowsItsCover) {
    TestWindow below({"--undecorated", "--title", "below", "--geometry", "600x500+101+51"});
    ASSERT_TRUE(Managed(below.id()));
    Image solid(200, 100);
    solid.fill(0x3366CC);
    const std::string bmp = std::filesystem::temp_directory_path() /
                            ("velmora-cover-" + std::to_string(getpid()) + ".bmp");
    ASSERT_TRUE(SaveBitmapFile(solid, bmp));
    TestWindow cover(
        {"--undecorated", "--bmp", bmp, "--title", "cover", "--geometry", "200x100+151+91"});
    ASSERT_TRUE(Managed(cover.id()));
    std::filesystem::remove(bmp);

    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    // Being managed does not mean having painted, so the capture is repeated until the cover
    // appears. Its place in the lower window is 151 - 101 = 50 and 91 - 51 = 40, and it ends at 50
    // + 199 = 249 and 40 + 99 = 139.
    EXPECT_TRUE(WaitFor([&] {
        game.RefreshWindowCapture(below.id());
        return CropBitmap(ctx.WindowCapture, {50, 40, 249, 139}) == solid;
    }));
    // The column just left of the cover must not have its colour, which rules out a capture filled
    // with that colour throughout.
    EXPECT_NE(ctx.WindowCapture.pixel(49, 40), 0x3366CCu);
    // For the desktop window the region is in screen coordinates, so the cover is asked for at
    // 151, 91 directly.
    EXPECT_EQ(game.CaptureRegion(p->desktop->DesktopWindow(), {151, 91, 350, 190}), solid);
}

TEST_F(X11Test, CaptureBeyondTheScreenIsBlack) {
    const auto size = p->input->GetScreenSize();
    // Inclusive corners make this 8 x 8: columns width - 2 to width + 5 and rows -3 to 4. It
    // sticks out to the right and above, and pixel (7, 0) lies beyond both edges.
    const Rect corner{size.width - 2, -3, size.width + 5, 4};
    const Image img = p->screen->Capture(corner);
    ASSERT_EQ(img.width(), 8);
    ASSERT_EQ(img.height(), 8);
    EXPECT_EQ(img.pixel(7, 0), 0u);
    // Here x2 = 4 is smaller than x1 = 5, which stands for an empty rectangle and gives an empty
    // picture instead of an error.
    EXPECT_TRUE(p->screen->Capture({5, 5, 4, 5}).empty());

    // A reused picture keeps none of its old pixels beyond the edge.
    Image reused(8, 8);
    reused.fill(0xFFFFFF);
    p->screen->CaptureInto(corner, reused);
    EXPECT_EQ(reused, img);
    p->screen->CaptureInto({5, 5, 4, 5}, reused);
    EXPECT_TRUE(reused.empty());
}

// Splits the screen into two RandR monitors, left and right halves, while
// it lives; the server's own monitor is back afterwards.
class SplitScreen {
  public:
    SplitScreen(int width, int height) {
        const int half = width / 2;
        // The right monitor gets width - half, not half, so that an odd width is covered in full:
        // 1281 splits into 640 and 641. If the first command fails, the second is not run and ok()
        // stays false.
        ok_ = Run("xrandr --setmonitor VLEFT " + std::to_string(half) + "/100x" +
                  std::to_string(height) + "/100+0+0 screen") &&
              Run("xrandr --setmonitor VRIGHT " + std::to_string(width - half) + "/100x" +
                  std::to_string(height) + "/100+" + std::to_string(half) + "+0 none");
    }
    ~SplitScreen() {
        // Both deletions run whatever ok_ says, and their results are ignored, so a half-made
        // split is taken down as well.
        Run("xrandr --delmonitor VRIGHT");
        Run("xrandr --delmonitor VLEFT");
    }
    // A copy would delete the same two monitors a second time, so copying is ruled out.
    SplitScreen(const SplitScreen&) = delete;
    SplitScreen& operator=(const SplitScreen&) = delete;
    bool ok() const { return ok_; }

  private:
    static bool Run(const std::string& command) {
        // The output is thrown away; only an exit status of 0 counts as success, so a missing
        // xrandr also ends in false.
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    bool ok_ = false;
};

TEST_F(X11Test, WindowBeyondTheRightEdgeOfTwoMonitorsIsPressedOnlyWhereSeen) {
    const auto size = p->input->GetScreenSize();
    SplitScreen split(size.width, size.height);
    ASSERT_TRUE(split.ok());
    std::vector<Rect> monitors = p->desktop->Monitors();
    // Sorting by the left edge makes the comparison independent of the order in which the monitors
    // are reported. The rectangles are inclusive: a width of 1280 gives 0 to 639 and 640 to 1279.
    std::sort(monitors.begin(), monitors.end(),
              [](const Rect& a, const Rect& b) { return a.x1 < b.x1; });
    const int half = size.width / 2;
    ASSERT_EQ(monitors, (std::vector<Rect>{{0, 0, half - 1, size.height - 1},
                                           {half, 0, size.width - 1, size.height - 1}}));

    // 150 of its 400 columns lie beyond the right monitor's edge.
    TestWindow w({"--undecorated", "--title", "beyond", "--geometry",
                  Geometry(400, 300, size.width - 250, 200)});
    ASSERT_TRUE(Managed(w.id()));
    const auto info = p->desktop->Describe(w.id());
    ASSERT_TRUE(info);
    // Everything below needs columns off the screen. Should the window manager pull the window
    // fully into view, the test stops here with that reason.
    ASSERT_GT(info->origin.x + info->width, size.width) << "the window manager moved it on";
    // Window columns from this number on are off the screen. With the origin at width - 250 it is
    // 250, so column 249 is the last one seen.
    const int seenColumns = size.width - info->origin.x;

    LogCatcher log;
    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    // The capture is refreshed twice on purpose: the message about the screen's edge must be
    // logged once, not on each refresh.
    game.RefreshWindowCapture(w.id());
    game.RefreshWindowCapture(w.id());
    EXPECT_EQ(log.CountContaining("reaches beyond the screen's edge"), 1);
    EXPECT_EQ(ctx.WindowCapture.pixel(seenColumns, 100), 0u);

    Mouse& mouse = game.mouse();
    // ClickAt returns true for the unseen point too, so its result does not tell whether the press
    // was made; Unseen() does. The second click clears that state again.
    ASSERT_TRUE(mouse.ClickAt(w.id(), seenColumns + 20, 100, kPrimaryButton, false, false, 0, 0));
    EXPECT_TRUE(mouse.Unseen());
    ASSERT_TRUE(mouse.ClickAt(w.id(), seenColumns - 20, 100, kPrimaryButton, false, false, 0, 0));
    EXPECT_FALSE(mouse.Unseen());
    // Only the press on the seen part reached the window.
    EXPECT_TRUE(WaitFor([&] { return w.Events("release").size() == 1; }));
    const auto presses = w.Events("press");
    ASSERT_EQ(presses.size(), 1u);
    // The first 6 characters are "press" and a space; the button and the window's x follow. The x
    // proves that it was the second click that arrived.
    std::istringstream in(presses.front().substr(6));
    int button = 0, x = -1;
    in >> button >> x;
    EXPECT_EQ(x, seenColumns - 20);
}

} // namespace
