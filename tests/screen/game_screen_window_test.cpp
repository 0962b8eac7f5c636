// Choosing the game window on the fake desktop, the point test and the
// capture wrappers.

#include "screen/image/bitmap_ops.h"
#include "tests/screen/game_screen_fixture.h"

namespace {

using platform::WindowInfo;
using platform::WindowType;

// Builds a browser window that differs from others only where a test changes a field. All start at
// (10, 10), so windows of equal size cover each other exactly.
WindowInfo Plain(const char* title, int width = 800, int height = 600) {
    WindowInfo w;
    w.className = kChromiumClass;
    w.title = title;
    w.origin = {10, 10};
    w.width = width;
    w.height = height;
    w.visible = true;
    return w;
}

TEST_F(GameScreenTest, CandidatesSkipWhatCannotShowTheGame) {
    desk.AddWindow(Plain("bottom"));
    // The smallest size accepted here. The next two windows fall short in one direction each, so
    // the width must exceed 450 and the height 400.
    desk.AddWindow(Plain("exactly 451x401", 451, 401));
    desk.AddWindow(Plain("450 wide", 450, 500));
    desk.AddWindow(Plain("400 high", 500, 400));
    desk.AddWindow(Plain(""));
    WindowInfo hidden = Plain("unmapped");
    hidden.visible = false;
    desk.AddWindow(hidden);
    WindowInfo minimised = Plain("minimised");
    minimised.minimised = true;
    desk.AddWindow(minimised);
    for (const WindowInfo& helper : HelperWindows(Plain("helper"))) {
        desk.AddWindow(helper);
    }
    WindowInfo own = Plain("our own");
    own.ownProcess = true;
    desk.AddWindow(own);
    WindowInfo dialog = Plain("a dialog");
    dialog.type = WindowType::Dialog;
    desk.AddWindow(dialog);
    WindowInfo overlay = Plain("click-through overlay");
    overlay.clickThrough = true;
    desk.AddWindow(overlay);
    WindowInfo elsewhere = Plain("on another desktop");
    elsewhere.offDesktop = true;
    desk.AddWindow(elsewhere);

    std::vector<std::string> titles;
    for (const auto& c : game->EnumerateCandidateWindows()) {
        titles.push_back(c.title);
    }
    // The order counts too: the window added last lies on top, so the accepted ones come back in
    // reverse order of adding.
    EXPECT_EQ(titles, (std::vector<std::string>{"a dialog", "exactly 451x401", "bottom"}));
}

TEST_F(GameScreenTest, TopmostCandidateOtherThanOurDialog) {
    const WindowId lower = desk.AddWindow(Plain("lower"));
    const WindowId dialog = desk.AddWindow(Plain("Velmora"));
    // The dialog lies on top with the same size and class as the other window. With its id
    // recorded here, the search must go on to the window below.
    ctx.OwnDialogWindow = dialog;
    EXPECT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, lower);

    desk.RemoveWindow(lower);
    // With only our dialog left, the search must also forget its earlier find, not just return
    // false.
    EXPECT_FALSE(game->FindGameWindow());
    EXPECT_FALSE(game->IsWindowKnown());
}

TEST_F(GameScreenTest, OverlayOverTheBrowserIsPassedOverAndOtherDesktopsDropTheGame) {
    const WindowId browser = desk.AddWindow(Plain("game"));
    WindowInfo overlay = Plain("overlay", 1920, 1080);
    overlay.clickThrough = true;
    desk.AddWindow(overlay);
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, browser);

    // Confirmed, then moved to another desktop: no longer the game window.
    game->originX = 100;
    game->originY = 80;
    // (100, 80) lies inside the 800 x 600 browser at (10, 10), so this search confirms it. The
    // overlay covers that point as well, but being click-through it does not count there.
    ASSERT_TRUE(game->FindGameWindow());
    ASSERT_EQ(ctx.ConfirmedGameWindow, browser);
    desk.Info(browser)->offDesktop = true;
    EXPECT_FALSE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, kNoWindow);
}

TEST_F(GameScreenTest, ConfirmedWindowKeptWhileVisible) {
    const WindowId game1 = desk.AddWindow(Plain("game"));
    game->originX = 100;
    game->originY = 80;
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, game1);

    // Another browser on top does not take over.
    const WindowId other = desk.AddWindow(Plain("other"));
    // The other window has the same rectangle and lies over (100, 80) too, so a fresh choice from
    // the top would take it. The confirmation has to outrank the stacking order.
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, game1);

    // Minimised: the other window is tried, and the stale origin refuses it.
    desk.Info(game1)->minimised = true;
    EXPECT_FALSE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, kNoWindow);
    // A zero origin lifts the point test, so the other window is accepted, but without an origin
    // it is not confirmed.
    game->originX = game->originY = 0;
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, other);
    EXPECT_EQ(ctx.ConfirmedGameWindow, kNoWindow);
}

// A window on top covering the origin's spot: the point test refuses it.
TEST_F(GameScreenTest, PointTestNeedsTheGameUnderTheOrigin) {
    desk.AddWindow(Plain("game"));
    // Its size and empty title keep the cover out of the candidates, so the window below is still
    // the one tried. The cover's corner sits exactly on the origin (100, 80), so that spot belongs
    // to the cover and the search fails.
    WindowInfo cover = Plain("cover", 200, 200);
    cover.origin = {100, 80};
    cover.title = "";
    desk.AddWindow(cover);
    game->originX = 100;
    game->originY = 80;
    EXPECT_FALSE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, kNoWindow);
}

// The outer rectangle ends one pixel before x == W and y == H.
TEST_F(GameScreenTest, PointInWindowStopsBeforeRightAndBottomEdge) {
    // The points below are relative to the window's corner: (0, 0) is inside although the window
    // starts at (10, 10) on the screen.
    const WindowId w = desk.AddWindow(Plain("game", 800, 600));
    struct Case {
        int x, y;
        bool in;
    };
    for (const Case c : {Case{799, 599, true}, Case{0, 0, true}, Case{800, 10, false},
                         Case{10, 600, false}, Case{800, 600, false}, Case{801, 10, false},
                         Case{-1, 10, false}, Case{10, -1, false}, Case{10, 601, false}}) {
        EXPECT_EQ(game->PointInWindow(w, c.x, c.y), c.in) << c.x << "," << c.y;
    }
    EXPECT_FALSE(game->PointInWindow(w + 99, 1, 1));
}

TEST_F(GameScreenTest, CaptureTakesOuterRectangleWithBothEdges) {
    Image pixels(600, 500);
    pixels.fill(0x102030);
    // Marks the window's last real pixel. The capture is one column and one row larger than the
    // window, so the mark must stay at (599, 499) and not move to the capture's own corner at
    // (600, 500).
    pixels.setPixel(599, 499, 0x00FF00);
    WindowInfo info = Plain("game", 600, 500);
    info.origin = {-5, 3}; // partly off screen: black there
    const WindowId w = desk.AddWindow(info, pixels);
    game->RefreshWindowCapture(w);
    const Image& cap = ctx.WindowCapture;
    ASSERT_EQ(cap.width(), 601);
    ASSERT_EQ(cap.height(), 501);
    EXPECT_EQ(cap.pixel(599, 499), 0x00FF00u);
    // With the window at x = -5, capture columns 0 to 4 are screen x -5 to -1, and column 5 is
    // screen x 0.
    EXPECT_EQ(cap.pixel(4, 0), 0u);
    EXPECT_EQ(cap.pixel(5, 0), 0x102030u);

    // Region searches cut from the capture; the desktop window reads the screen.
    EXPECT_EQ(game->CaptureRegion(w, {595, 495, 599, 499}).pixel(4, 4), 0x00FF00u);
    // The same pixel in screen coordinates: 599 - 5 = 594 and 499 + 3 = 502.
    EXPECT_EQ(game->CaptureRegion(desk.DesktopWindow(), {594, 502, 594, 502}).pixel(0, 0),
              0x00FF00u);
    EXPECT_EQ(game->CountColour(w, 0x00FF00, {0, 0, 600, 500}, 0), 1);

    // Gone: an empty capture, nothing found.
    desk.RemoveWindow(w);
    // The refresh has to empty the old capture, which still holds the green pixel; otherwise the
    // count below would find it in a window that is gone.
    game->RefreshWindowCapture(w);
    EXPECT_TRUE(ctx.WindowCapture.empty());
    EXPECT_EQ(game->CountColour(w, 0x00FF00, {0, 0, 600, 500}, 0), 0);
}

TEST_F(GameScreenTest, HugeWindowCaptureIsCutToItsTopLeftAndLoggedOnce) {
    // As large as the window system lets a window grow; its pixels are the
    // game picture at the top-left and black beyond.
    constexpr int kLargestSide = 32767;
    // Uncut, the capture would be 32768 x 32768 pixels, about 3.2 GB at three bytes each. At 8192
    // x 8192 it is about 201 MB.
    constexpr int kCaptureSide = 8192;
    Image pixels(1000, 800);
    pixels.fill(kWindowGrey);
    PasteCentred(pixels, AddTemplate(433), {300, 200});
    WindowInfo info = Browser(kLargestSide, kLargestSide);
    info.origin = {0, 0};
    const WindowId w = desk.AddWindow(info, pixels);
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_NO_THROW(game->LocateGameArea());
        EXPECT_EQ(ctx.WindowCapture.width(), kCaptureSide);
        EXPECT_EQ(ctx.WindowCapture.height(), kCaptureSide);
    }
    EXPECT_EQ(quiet.CountContaining("its capture is cut to the top-left 8192x8192"), 1);
    // What was taken is the window's own picture, at window coordinates.
    EXPECT_EQ(game->FindTemplateInRegion(w, 433, {0, 0, 999, 799}), (Point{300, 200}));
}

TEST_F(GameScreenTest, WindowBeyondTheScreenEdgeIsCapturedAndPressedOnlyWhereSeen) {
    // Two monitors side by side, the right one shorter; the game window sits
    // on the right one and reaches 200 px beyond the screen's right edge.
    desk.SetMonitors({{0, 0, 799, 1199}, {800, 0, 1599, 1023}});
    Image pixels(600, 500);
    pixels.fill(0x102030);
    WindowInfo info = Plain("game", 600, 500);
    info.origin = {1200, 600};
    const WindowId w = desk.AddWindow(info, pixels);
    for (int tick = 0; tick < 2; ++tick) {
        game->RefreshWindowCapture(w);
    }
    EXPECT_EQ(quiet.CountContaining("reaches beyond the screen's edge"), 1);
    ASSERT_EQ(ctx.WindowCapture.width(), 601);
    // Column 399 is screen x 1200 + 399 = 1599, the right monitor's last column; column 400 is
    // already past it.
    EXPECT_EQ(ctx.WindowCapture.pixel(399, 0), 0x102030u);
    EXPECT_EQ(ctx.WindowCapture.pixel(400, 0), 0u);

    struct Gesture {
        const char* what;
        Point from;
        Point to; // equal to `from` for a click
        bool sent;
    };
    // The visible part ends at window column 399 and, as the right monitor's last row is 1023, at
    // window row 423. So (100, 450), screen y 1050, is too low even though the left monitor
    // reaches down to 1199.
    const Gesture gestures[] = {
        {"click on the visible part", {100, 100}, {100, 100}, true},
        {"click beyond the right edge", {450, 100}, {450, 100}, false},
        {"click below the shorter monitor", {100, 450}, {100, 450}, false},
        {"drag within the visible part", {50, 50}, {300, 300}, true},
        {"drag into the unseen part", {50, 50}, {500, 50}, false},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        desk.ClearRecords();
        Mouse& mouse = game->mouse();
        if (g.from == g.to) {
            ASSERT_TRUE(mouse.ClickAt(w, g.from.x, g.from.y, kPrimaryButton, false, false, 0, 0));
        } else {
            ASSERT_TRUE(mouse.DragFromTo(w, g.from.x, g.from.y, g.to.x, g.to.y, kPrimaryButton,
                                         false, 0, 0, 0, false, 0));
        }
        // The call returns true either way; Unseen() is what tells that the gesture was held back.
        // A drag with an unseen end sends no events at all, so no button is left pressed halfway.
        EXPECT_EQ(mouse.Unseen(), !g.sent);
        EXPECT_EQ(desk.events().empty(), !g.sent);
        for (const auto& e : desk.events()) {
            EXPECT_TRUE(platform::OnSomeMonitor(e.point, desk.Monitors()))
                << e.point.x << "," << e.point.y;
        }
    }

    // Wholly on a monitor again: nothing more to say, and said again when it
    // next reaches beyond.
    desk.Info(w)->origin = {900, 100};
    // The window now ends near (1500, 600), wholly on the right monitor. This refresh is what lets
    // the message appear again; without it the count would stay at 1.
    game->RefreshWindowCapture(w);
    desk.Info(w)->origin = {1200, 600};
    game->RefreshWindowCapture(w);
    EXPECT_EQ(quiet.CountContaining("reaches beyond the screen's edge"), 2);
}

TEST_F(GameScreenTest, SnapshotsCropOnceAndCursorAreaComesFromScreen) {
    const WindowId w = AddGameWindow(433, {300, 200});
    ASSERT_TRUE(game->LocateGameArea());
    // One character for each probe: X marks it as present, so only probe 16 may get a snapshot
    // here.
    std::string signature(kProbeCount, '.');
    signature[16] = 'X';
    game->SnapshotPresentProbes(signature);
    ASSERT_FALSE(ctx.ProbeSnapshots[16].empty());
    EXPECT_EQ(ctx.ProbeSnapshots[16].width(), 101);
    EXPECT_TRUE(ctx.ProbeSnapshots[15].empty());
    const Image first = ctx.ProbeSnapshots[16];
    // The window turns black and is captured again, so a second crop would differ from the copy
    // kept in first. Equal pictures show that a filled slot is not overwritten.
    desk.Pixels(w)->fill(0);
    game->RefreshWindowCapture(w);
    game->SnapshotPresentProbes(signature);
    EXPECT_EQ(ctx.ProbeSnapshots[16], first);

    game->CaptureFocus(10, 20, 29, 39);
    EXPECT_EQ(ctx.FocusRect, (Rect{10, 20, 29, 39}));
    EXPECT_EQ(ctx.FocusSnapshot.width(), 20);

    desk.MoveTo({500, 400});
    game->CaptureCursorArea();
    EXPECT_EQ(ctx.CursorSnapshot.width(), 76);
    EXPECT_EQ(ctx.CursorSnapshot.height(), 64);
}

TEST_F(GameScreenTest, InFrontNeedsLocationAndFocus) {
    const WindowId w = AddGameWindow(433, {300, 200});
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_TRUE(game->IsLocated());
    EXPECT_FALSE(game->IsGameInFront());
    EXPECT_TRUE(game->BringGameToFront());
    EXPECT_EQ(desk.ForegroundWindow(), w);
    EXPECT_TRUE(game->IsGameInFront());
    // Minimised keeps the focus on some desktops, but nothing of it is shown.
    desk.Info(w)->minimised = true;
    EXPECT_FALSE(game->IsGameInFront());
}

TEST_F(GameScreenTest, DrawingFlagsOutlineOnTheWindow) {
    const WindowId w = AddGameWindow(433, {300, 200});
    // The search reads the capture, and LocateGameArea is not called here, so the capture has to
    // be filled first.
    game->RefreshWindowCapture(w);
    const auto m = game->FindTemplateInRegion(w, 433, {250, 150, 350, 250}, true, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, (Point{300, 200}));
    // The two flags ask for two frames, the searched region and then the match. The match is a
    // centre point, so its frame runs 11 pixels each way: 300 - 11 = 289 to 300 + 11 = 311.
    ASSERT_EQ(desk.drawnFrames().size(), 2u);
    EXPECT_EQ(desk.drawnFrames()[0].rect, (Rect{250, 150, 350, 250}));
    // The 23 x 23 template's own rectangle around the match.
    EXPECT_EQ(desk.drawnFrames()[1].rect, (Rect{289, 189, 311, 211}));
    EXPECT_EQ(desk.drawnFrames()[1].pen, kMatchPenColour);
}

} // namespace
