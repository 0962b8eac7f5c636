// The Win32 backend on a desktop whose virtual screen does not start at 0,0:
// with-two-monitors.sh puts the primary monitor on the right and a second
// one up and to its left. A game window on the left monitor, or across the
// seam, is found, captured pixel for pixel and clicked where the window
// says; where no monitor shows it, nothing is pressed.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "tests/platform/win32/win32_checks.h"

namespace {

// The layout with-two-monitors.sh makes, in Windows screen pixels.
constexpr Rect kLeftMonitor{-1280, -512, -1, 511};
constexpr Rect kPrimaryMonitor{0, 0, 1279, 1023};
// How long a capture may wait for a new window's paint, and how often it looks.
constexpr int kPaintWaitMs = 3000;
constexpr int kPaintPollMs = 50;

std::wstring Geometry(int width, int height, Point origin) {
    return std::to_wstring(width) + L"x" + std::to_wstring(height) + L"+" +
           std::to_wstring(origin.x) + L"+" + std::to_wstring(origin.y);
}

class TwoMonitorTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        game = std::make_unique<GameScreen>(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
        const auto vs = platform::win32::GetVirtualScreen();
        ASSERT_TRUE(vs.x < 0 && vs.y < 0) << "the virtual screen starts at " << vs.x << "," << vs.y
                                          << ": run this through with-two-monitors.sh";
    }

    // Clicks each window point and waits for the window's report; the
    // points the window saw pressed.
    std::vector<Point> ClickEach(const TestWindow& w, const std::vector<Point>& points) {
        std::vector<Point> pressed;
        for (const Point at : points) {
            const std::size_t before = Buttons(w).size();
            EXPECT_TRUE(
                game->mouse().ClickAt(w.id(), at.x, at.y, kPrimaryButton, true, false, 0, 0));
            if (game->mouse().Unseen()) {
                continue;
            }
            WaitFor([&] { return Buttons(w).size() >= before + 2; }, 3000);
            const auto events = Buttons(w);
            for (std::size_t i = before; i < events.size(); ++i) {
                if (events[i].kind == "press") {
                    pressed.push_back(events[i].at);
                }
            }
        }
        return pressed;
    }

    Context ctx;
    std::unique_ptr<GameScreen> game;
};

std::string Described(const Rect& r) {
    return std::to_string(r.x1) + "," + std::to_string(r.y1) + ".." + std::to_string(r.x2) + "," +
           std::to_string(r.y2);
}

TEST_F(TwoMonitorTest, MonitorsAndVirtualScreenSpanBoth) {
    std::vector<Rect> monitors = p->desktop->Monitors();
    std::sort(monitors.begin(), monitors.end(),
              [](const Rect& a, const Rect& b) { return a.x1 < b.x1; });
    const auto vs = platform::win32::GetVirtualScreen();
    const Rect virtualScreen{vs.x, vs.y, vs.x + vs.width - 1, vs.y + vs.height - 1};
    std::string reported = "virtual screen " + Described(virtualScreen) + ", monitors";
    for (const Rect& m : monitors) {
        reported += " " + Described(m);
    }
    EXPECT_EQ(monitors, (std::vector<Rect>{kLeftMonitor, kPrimaryMonitor})) << reported;
    EXPECT_EQ(virtualScreen,
              (Rect{kLeftMonitor.x1, kLeftMonitor.y1, kPrimaryMonitor.x2, kPrimaryMonitor.y2}))
        << reported;
}

// Wholly on the left monitor, and astride the seam between the two.
TEST_F(TwoMonitorTest, GameWindowIsFoundCapturedAndClickedOnEitherMonitor) {
    struct Case {
        const char* name;
        Point origin;
    };
    constexpr int kWidthPx = 640;
    constexpr int kHeightPx = 480;
    const Case cases[] = {
        {"on the left monitor", {-1180, -450}},
        {"across the seam", {-320, 10}},
    };
    // The corners, and the columns either side of the seam of the second.
    const std::vector<Point> clicks = {
        {0, 0}, {kWidthPx - 1, kHeightPx - 1}, {319, 240}, {320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow w({L"--class", L"Chrome_WidgetWin_1", L"--title", L"two monitors", L"--geometry",
                      Geometry(kWidthPx, kHeightPx, c.origin)});
        ASSERT_NE(w.id(), kNoWindow);
        const auto info = p->desktop->Describe(w.id());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->origin, c.origin);
        ASSERT_TRUE(game->FindGameWindow());
        EXPECT_EQ(game->gameWindow, w.id());
        const Point inside{c.origin.x + 100, c.origin.y + 100};
        EXPECT_EQ(p->desktop->TopLevelAncestor(p->desktop->WindowAtPoint(inside)), w.id());

        LogCapture log;
        // A new Wine desktop may show the window's first paint a moment
        // after the window says it is ready.
        WaitFor(
            [&] {
                game->RefreshWindowCapture(w.id());
                return PatternMismatches(ctx.WindowCapture, kWidthPx, kHeightPx) == 0;
            },
            kPaintWaitMs, kPaintPollMs);
        ASSERT_EQ(ctx.WindowCapture.width(), kWidthPx + 1);
        ASSERT_EQ(ctx.WindowCapture.height(), kHeightPx + 1);
        EXPECT_EQ(PatternMismatches(ctx.WindowCapture, kWidthPx, kHeightPx), 0);
        EXPECT_EQ(log.CountContaining("beyond the screen's edge"), 0);
        const Image part = p->screen->Capture({inside.x, inside.y, inside.x + 2, inside.y});
        EXPECT_EQ(PatternMismatches(part, 3, 1, {100, 100}), 0);

        const Point rest{kLeftMonitor.x1 + 20, kLeftMonitor.y2 - 20};
        p->input->MoveTo(rest);
        EXPECT_EQ(ClickEach(w, clicks), clicks);
        EXPECT_FALSE(game->mouse().Unseen());
        // The pointer went back to its spot on the left monitor.
        EXPECT_EQ(p->input->PointerPosition(), rest);
    }
}

// Its bottom-left part lies below the left monitor and left of the primary,
// where no monitor shows it.
TEST_F(TwoMonitorTest, WindowPartOnNoMonitorIsLoggedOnceAndNeverPressed) {
    const Point origin{-400, 300};
    TestWindow w({L"--class", L"Chrome_WidgetWin_1", L"--title", L"in the gap", L"--geometry",
                  Geometry(640, 480, origin)});
    ASSERT_NE(w.id(), kNoWindow);
    LogCapture log;
    game->RefreshWindowCapture(w.id());
    game->RefreshWindowCapture(w.id());
    EXPECT_EQ(log.CountContaining("reaches beyond the screen's edge"), 1);

    const Point inGap{100, 400};     // screen -300,700
    const Point onLeft{100, 100};    // screen -300,400
    const Point onPrimary{500, 400}; // screen 100,700
    ASSERT_TRUE(
        game->mouse().ClickAt(w.id(), inGap.x, inGap.y, kPrimaryButton, false, false, 0, 0));
    EXPECT_TRUE(game->mouse().Unseen());
    EXPECT_EQ(ClickEach(w, {onLeft, inGap, onPrimary}), (std::vector<Point>{onLeft, onPrimary}));
}

// The whole display's picture takes in the monitor left of and above 0,0.
TEST_F(TwoMonitorTest, InspectScreenPictureHoldsBothMonitors) {
    const Point origin{-1180, -450};
    TestWindow w({L"--title", L"left of the primary", L"--geometry", Geometry(640, 480, origin)});
    ASSERT_NE(w.id(), kNoWindow);
    const auto shot = ScratchFolder() / "display.bmp";
    const RunResult run =
        RunProgram(ProgramFolder() / "velmora-inspect.exe", {L"screen", shot.wstring()});
    ASSERT_EQ(run.status, 0u) << run.out;
    EXPECT_EQ(run.out, "captured the display, 2560x1536 at -1280,-512\n");
    const Image picture = LoadBitmapFile(shot.string());
    ASSERT_EQ(picture.width(), 2560);
    const Point at{origin.x - kLeftMonitor.x1, origin.y - kLeftMonitor.y1};
    EXPECT_EQ(
        PatternMismatches(CropBitmap(picture, {at.x, at.y, at.x + 639, at.y + 479}), 640, 480), 0);
}

} // namespace
