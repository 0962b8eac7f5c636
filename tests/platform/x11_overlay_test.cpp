// The hint ring on a real X server: it is on the screen for the user, yet our
// captures and window lookups look through it and every click passes it.

#include "screen/image/bitmap_ops.h"
#include "tests/platform/x11_fixture.h"
#include "tests/util/test_support.h"
// After the fixture, which includes Xlib last.
#include <X11/Xutil.h>

namespace {

using platform::RingPart;
using platform::RingPartAt;

constexpr int kRadiusPx = 30;

// The root window's pixels, read on a connection of the test's own, so the
// program's capture path (and its hiding of the ring) is not involved.
Image RootPixels(const Rect& r) {
    // Without a connection the result is an empty image, which SetUp checks for before it takes
    // its reference picture.
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return {};
    }
    Image out(r.width(), r.height());
    XImage* image = XGetImage(d, DefaultRootWindow(d), r.x1, r.y1, static_cast<unsigned>(r.width()),
                              static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                // The pixel value is read as 0xRRGGBB and each cast keeps the lowest byte:
                // 0x102030 gives 16, 32 and 48.
                const unsigned long p = XGetPixel(image, x, y);
                out.setPixel(x, y,
                             MakeColour(static_cast<std::uint8_t>(p >> 16),
                                        static_cast<std::uint8_t>(p >> 8),
                                        static_cast<std::uint8_t>(p)));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return out;
}

// `beneath` with the ring of kRadiusPx drawn on it at the box's centre.
Image WithRing(Image beneath) {
    // Expects a box of 2 * 30 + 1 = 61 pixels a side, so that pixel (30, 30) is the centre with
    // offset (0, 0). The image is taken by value, which leaves the caller's copy without a ring.
    for (int y = 0; y < beneath.height(); ++y) {
        for (int x = 0; x < beneath.width(); ++x) {
            const RingPart part = RingPartAt(x - kRadiusPx, y - kRadiusPx, kRadiusPx);
            if (part != RingPart::Outside) {
                beneath.setPixel(x, y,
                                 part == RingPart::Fill ? platform::kHintRingFill
                                                        : platform::kHintRingEdge);
            }
        }
    }
    return beneath;
}

// Holds a window with the ring's box well inside it, and a picture of that box from before any
// ring. The tests compare the screen with this picture, or with WithRing applied to it.
class OverlayTest : public X11Test {
  protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        window = std::make_unique<TestWindow>(std::vector<std::string>{
            "--undecorated", "--title", "beneath", "--geometry", "400x300+200+150"});
        ASSERT_TRUE(Managed(window->id()));
        client = ClientOrigin(window->id());
        centre = {client.x + 200, client.y + 150};
        box = Box(centre);
        ASSERT_TRUE(WaitFor([&] { return !RootPixels(box).empty(); }));
        // Must be read before the first ShowRing, since every later comparison relies on it
        // showing the window alone.
        clean = RootPixels(box);
    }
    void TearDown() override {
        if (p && p->overlay) {
            p->overlay->Hide();
        }
    }

    static Rect Box(Point c) {
        // Both corners belong to the box, which makes it 61 pixels wide and high.
        return {c.x - kRadiusPx, c.y - kRadiusPx, c.x + kRadiusPx, c.y + kRadiusPx};
    }
    bool RootShows(const Rect& r, const Image& expected) {
        // Polls, because the server and the window beneath may repaint some time after the overlay
        // call has returned.
        return WaitFor([&] { return RootPixels(r) == expected; }, 3000);
    }

    std::unique_ptr<TestWindow> window;
    Point client;
    Point centre;
    Rect box;
    Image clean; // the box before any ring
};

TEST_F(OverlayTest, RingIsOnScreenButOurCaptureSeesTheWindowBeneath) {
    ASSERT_FALSE(p->overlay->Visible());
    p->overlay->ShowRing(centre, kRadiusPx);
    EXPECT_TRUE(p->overlay->Visible());
    const Image ringed = WithRing(clean);
    // If the ring looked like the window beneath it, the checks that follow would pass without
    // proving anything.
    ASSERT_NE(ringed, clean);
    ASSERT_TRUE(RootShows(box, ringed)) << "the ring is not where it was asked for";

    // Every capture of ours misses the ring, whether the grab holds all of
    // the ring, part of it, or only its clear centre.
    const Rect parts[] = {box,
                          {box.x1 - 40, box.y1 - 20, box.x1 + 5, box.y2 + 20},
                          {centre.x - 5, centre.y - 5, centre.x + 5, centre.y + 5}};
    for (const Rect& r : parts) {
        const Image mine = p->screen->Capture(r);
        const Image expected =
            CropBitmap(clean, {r.x1 - box.x1, r.y1 - box.y1, r.x2 - box.x1, r.y2 - box.y1});
        // The clean picture covers only the box, so a whole comparison needs a capture that lies
        // inside it. The second rectangle starts 40 pixels to the left and is checked only pixel
        // by pixel below.
        if (r.x1 >= box.x1 && r.y1 >= box.y1 && r.x2 <= box.x2 && r.y2 <= box.y2) {
            EXPECT_EQ(mine, expected) << "capture at " << r.x1 << "," << r.y1;
        }
        for (int y = 0; y < mine.height(); ++y) {
            for (int x = 0; x < mine.width(); ++x) {
                // Turns a capture pixel into a box pixel. In the second rectangle x = 40 is the
                // box's first column, and smaller values fall outside and are passed over.
                const int bx = r.x1 + x - box.x1, by = r.y1 + y - box.y1;
                if (bx >= 0 && by >= 0 && bx < box.width() && by < box.height() &&
                    ringed.pixel(bx, by) != clean.pixel(bx, by)) {
                    ASSERT_EQ(mine.pixel(x, y), clean.pixel(bx, by))
                        << "ring pixel " << bx << "," << by << " leaked into a capture";
                }
            }
        }
    }
    // The capture put the ring back for the user.
    EXPECT_TRUE(p->overlay->Visible());
    EXPECT_TRUE(RootShows(box, ringed));
}

TEST_F(OverlayTest, ClicksAndLookupsPassThroughToTheWindowBeneath) {
    p->overlay->ShowRing(centre, kRadiusPx);
    ASSERT_TRUE(RootShows(box, WithRing(clean)));
    struct Case {
        const char* name;
        Point offset; // from the ring's centre
    };
    // With radius 30 these points lie 28, 30, 27 and 0 pixels from the centre, which covers each
    // part of the band and the clear middle.
    const Case cases[] = {
        {"ring fill", {kRadiusPx - 2, 0}},
        {"outer edge", {0, -kRadiusPx}},
        {"inner edge", {-(kRadiusPx - 3), 0}},
        {"centre", {0, 0}},
    };
    for (const Case& c : cases) {
        const Point at{centre.x + c.offset.x, centre.y + c.offset.y};
        EXPECT_EQ(p->desktop->WindowAtPoint(at), window->id()) << c.name;

        // A click adds one press and one release, so the number of presses also serves as the
        // number of releases to exceed.
        const size_t before = window->Events("press").size();
        p->input->MoveTo(at);
        p->input->SetButton(platform::MouseButton::Left, true);
        p->input->SetButton(platform::MouseButton::Left, false);
        ASSERT_TRUE(WaitFor([&] { return window->Events("release").size() > before; }, 3000))
            << c.name << ": the click never reached the window beneath";
        // The closing space ends the y value, so 150 cannot match 1500. For the centre the line
        // must begin with "press 1 200 150 ".
        const std::string expected = "press 1 " + std::to_string(at.x - client.x) + " " +
                                     std::to_string(at.y - client.y) + " ";
        EXPECT_EQ(window->Events("press").back().rfind(expected, 0), 0u)
            << c.name << ": " << window->Events("press").back();
    }
    EXPECT_TRUE(p->overlay->Visible());
}

TEST_F(OverlayTest, HidingAndMovingLeaveNoRingBehind) {
    p->overlay->Hide(); // hiding a ring never shown does nothing
    EXPECT_FALSE(p->overlay->Visible());

    p->overlay->ShowRing(centre, kRadiusPx);
    ASSERT_TRUE(RootShows(box, WithRing(clean)));
    // The new box starts 70 pixels to the right of the old centre and the old one ends at 30, so
    // they do not overlap. That is why the picture of the new place is clean although a ring is
    // showing.
    const Point moved{centre.x + 100, centre.y + 50};
    const Image cleanThere = RootPixels(Box(moved));
    p->overlay->ShowRing(moved, kRadiusPx);
    EXPECT_TRUE(RootShows(Box(moved), WithRing(cleanThere)));
    // Moving has to bring back the window's pixels at the first place without a call to Hide in
    // between.
    EXPECT_TRUE(RootShows(box, clean)) << "the ring stayed at its old place";

    p->overlay->Hide();
    EXPECT_FALSE(p->overlay->Visible());
    EXPECT_TRUE(RootShows(Box(moved), cleanThere)) << "hiding left the ring on the screen";
}

TEST_F(OverlayTest, RadiusOutOfRangeIsClampedWithALogLine) {
    struct Case {
        int askedPx;
        int drawnPx;
    };
    for (const Case c :
         {Case{0, platform::kHintRingMinRadiusPx}, Case{-5, platform::kHintRingMinRadiusPx},
          Case{100000, platform::kHintRingMaxRadiusPx}}) {
        // A new catcher for each case, so the count covers only the ShowRing call that follows.
        LogCatcher log;
        p->overlay->ShowRing(centre, c.askedPx);
        EXPECT_EQ(log.CountContaining("hint ring radius " + std::to_string(c.askedPx)), 1)
            << c.askedPx;
        EXPECT_TRUE(p->overlay->Visible()) << c.askedPx;
        // The drawn ring's fill sits two pixels inside its radius.
        const Point fill{centre.x + c.drawnPx - 2, centre.y};
        EXPECT_TRUE(WaitFor(
            [&] {
                // Equal corners make a rectangle of one pixel, because both ends are included.
                return RootPixels({fill.x, fill.y, fill.x, fill.y}).pixel(0, 0) ==
                       platform::kHintRingFill;
            },
            3000))
            << c.askedPx;
    }
}

} // namespace
