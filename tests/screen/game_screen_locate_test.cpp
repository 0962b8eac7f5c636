// The locate step on the fake desktop: classification rows, the frame anchor,
// search sectors, the lost-location rules and the browser adjustments.

#include <gmock/gmock.h>

#include "tests/screen/game_screen_fixture.h"

namespace {

using platform::FakeInputEvent;

// One template with the result its classification row must give; `offset` leads from the centre of
// the matched picture to the game's origin.
struct RowCase {
    int number;
    int phase;
    Point offset;
    int variant; // -1: SceneVariant keeps its value
};

// Each parameter gets a fresh fixture, so the pack holds just the one template under test and no
// other row can match.
class ClassificationRowTest : public GameScreenTest,
                              public ::testing::WithParamInterface<RowCase> {};

TEST_P(ClassificationRowTest, SetsPhaseOriginAndVariant) {
    const RowCase c = GetParam();
    const Point m{300, 200}; // inside sector 1 of a 1000 x 800 window
    AddGameWindow(c.number, m);
    // No row sets 77, so finding it afterwards shows that the variant was not written.
    ctx.SceneVariant = 77;

    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.GamePhase, c.phase);
    // The origin may lie outside the window: row 9 gives (300 - 700, 200 - 33) = (-400, 167).
    EXPECT_EQ(game->originX, m.x + c.offset.x);
    EXPECT_EQ(game->originY, m.y + c.offset.y);
    EXPECT_EQ(ctx.SceneVariant, c.variant < 0 ? 77 : c.variant);
    EXPECT_TRUE(ctx.GameLocated);
    EXPECT_EQ(ctx.MatchTolerance, 0);
    EXPECT_EQ(ctx.SceneOrigin, (Point{game->originX, game->originY}));
}

constexpr Point kNone{0, 0};
constexpr Point kRow7{-7, -558};
constexpr Point kRow9{-700, -33};

INSTANTIATE_TEST_SUITE_P(
    EveryRow, ClassificationRowTest,
    ::testing::Values(
        RowCase{433, 1, kNone, -1}, RowCase{331, 23, kNone, -1}, RowCase{332, 23, kNone, -1},
        RowCase{390, 23, kNone, -1}, RowCase{157, 2, kNone, -1}, RowCase{292, 20, kNone, -1},
        RowCase{170, 4, kNone, -1}, RowCase{284, 17, kNone, -1}, RowCase{296, 17, kNone, -1},
        RowCase{306, 17, kNone, 2}, RowCase{325, 17, kNone, -1}, RowCase{350, 17, kNone, -1},
        RowCase{363, 17, kNone, 8}, RowCase{375, 17, kNone, 9}, RowCase{382, 17, kNone, 10},
        RowCase{400, 17, kNone, 11}, RowCase{409, 17, kNone, 12}, RowCase{413, 17, kNone, 3},
        RowCase{422, 17, kNone, 13}, RowCase{431, 17, kNone, -1}, RowCase{307, 16, kRow7, -1},
        RowCase{322, 16, kRow7, -1}, RowCase{437, 16, kRow7, -1}, RowCase{175, 5, kNone, -1},
        RowCase{339, 5, kNone, -1}, RowCase{441, 5, kNone, -1}, RowCase{302, 6, kRow9, 2},
        RowCase{301, 6, kRow9, 1}, RowCase{303, 6, kRow9, 3}, RowCase{304, 6, kRow9, 4},
        RowCase{305, 6, kRow9, 5}, RowCase{321, 6, kRow9, 6}, RowCase{340, 6, kRow9, 7},
        RowCase{358, 6, kRow9, 8}, RowCase{369, 6, kRow9, 9}, RowCase{397, 6, kRow9, 11},
        RowCase{436, 6, kRow9, 14}, RowCase{214, 7, kNone, -1}, RowCase{218, 8, kNone, -1},
        RowCase{217, 8, kNone, -1}));

// Earlier rows, and earlier templates in a row, win over pictures found higher up.
TEST_F(GameScreenTest, TableOrderDecidesNotPosition) {
    // All four pictures lie within sector 1, so a single call has them all in view and only the
    // order of the table can decide.
    Image pixels(1000, 800);
    pixels.fill(kWindowGrey);
    PasteCentred(pixels, AddTemplate(331), {100, 50});  // row 2
    PasteCentred(pixels, AddTemplate(433), {300, 300}); // row 1
    PasteCentred(pixels, AddTemplate(217), {50, 20});   // row 11, second
    PasteCentred(pixels, AddTemplate(218), {400, 350}); // row 11, first
    const WindowId w = desk.AddWindow(Browser(), pixels);

    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.GamePhase, 1);
    EXPECT_EQ(ctx.AnchorPoint, (Point{300, 300}));

    // Without rows 1 and 2, the first template of row 11 wins over the second.
    Image& live = *desk.Pixels(w);
    // Wipes the whole of sector 1, then pastes two pictures back. Their files are already in the
    // pack, so NoiseTemplate is enough to draw them again.
    FillRect(live, {0, 0, 500, 399}, kWindowGrey);
    PasteCentred(live, NoiseTemplate(217), {50, 20});
    PasteCentred(live, NoiseTemplate(218), {400, 350});
    // Without this reset the next call would search only the square around the old anchor at (300,
    // 300).
    ctx.GameLocated = false;
    ctx.SearchSector = 0;
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.GamePhase, 8);
    EXPECT_EQ(ctx.AnchorPoint, (Point{400, 350}));
}

// The classification example: row 9 matched at (900, 140) in sector 2.
TEST_F(GameScreenTest, RowNineExampleKeepsNegativeProbeRectangles) {
    // The point lies in the top-right quarter, so the first call misses it and the second finds
    // it.
    AddGameWindow(301, {900, 140});
    EXPECT_FALSE(game->LocateGameArea()); // sector 1 misses it
    EXPECT_EQ(ctx.CurrentScene, "unknown");
    // A failed search also stamps the time of the last action.
    EXPECT_EQ(ctx.LastActionTick, desk.TickMs());
    ASSERT_TRUE(game->LocateGameArea()); // sector 2
    EXPECT_EQ(ctx.GamePhase, 6);
    // The origin is the match plus row 9's offset: 900 - 700 = 200 and 140 - 33 = 107.
    EXPECT_EQ(game->originX, 200);
    EXPECT_EQ(game->originY, 107);
    // Probe rectangles move with the origin and are not clipped to the window, so this one keeps
    // its negative y values.
    EXPECT_EQ(game->ProbeRects[29], (Rect{848, -433, 946, -395}));
    EXPECT_EQ(game->ProbeRects[12], game->ProbeRects[27]);
    // Entries 0 and 37 stay at these values even though the origin is (200, 107).
    EXPECT_EQ(game->ProbeRects[0], (Rect{0, 10, 0, 10}));
    EXPECT_EQ(game->ProbeRects[37], (Rect{0, 10, 0, 10}));
}

// Row 9's offset can put the origin on x = 0: set for the window test, not located.
TEST_F(GameScreenTest, OriginWithZeroXIsSetButNotLocated) {
    const WindowId w = AddGameWindow(302, {700, 700});
    // The sector counter advances before the search, so 3 makes the next call look in sector 4.
    ctx.SearchSector = 3; // the bottom-right quarter next
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(game->originX, 0);
    EXPECT_EQ(game->originY, 700 - 33);
    EXPECT_TRUE(ctx.GameLocated);
    // IsLocated is not the same as the GameLocated flag: an origin with x = 0 leaves it false
    // while the flag is set.
    EXPECT_FALSE(game->IsLocated());

    // The next call ties the game to the window shown at the origin's spot.
    desk.Info(w)->origin = {100, 700};
    EXPECT_TRUE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, w);
}

// The frame of the game: an anchor slice, the dark band to its right and
// the orange edge below or above it.
struct AnchorCase {
    const char* name;
    Colour band;    // 0xFFFFFF: no band
    int orangeAtDy; // 12: below, -23: above, 0: none
    bool passes;
};

// The frame anchor is the fallback when no classification row matches, so these cases put only the
// anchor template in the pack.
class AnchorTestCase : public GameScreenTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTestCase, NeedsBandAndOrange) {
    const AnchorCase c = GetParam();
    const Point a{200, 200};
    Image pixels(1000, 800);
    pixels.fill(kWindowGrey);
    PasteCentred(pixels, AddTemplate(998), a);
    if (c.band != 0xFFFFFF) {
        // The band covers x 235 to 340 and y 192 to 210, right of the anchor at (200, 200).
        FillRect(pixels, {a.x + 35, a.y - 8, a.x + 140, a.y + 10}, c.band);
    }
    if (c.orangeAtDy != 0) {
        // The orange patch is 11 pixels wide and 17 high: y 212 to 228 when below the anchor, 177
        // to 193 when above it.
        FillRect(pixels, {a.x + 20, a.y + c.orangeAtDy, a.x + 30, a.y + c.orangeAtDy + 16},
                 0x0096FF);
    }
    desk.AddWindow(Browser(), pixels);

    EXPECT_EQ(game->LocateGameArea(), c.passes) << c.name;
    if (c.passes) {
        EXPECT_EQ(ctx.GamePhase, 7);
        // The anchor's own centre becomes the origin, with no offset added.
        EXPECT_EQ(game->originX, a.x);
        EXPECT_EQ(game->originY, a.y);
        EXPECT_TRUE(ctx.AnchorInLeftThird);
    } else {
        // Finding the anchor slice alone must leave neither a phase nor an origin behind.
        EXPECT_EQ(ctx.GamePhase, 0);
        EXPECT_EQ(game->originX, 0);
    }
}

// Each failing case lacks just one of the two signs, so both are shown to be needed.
INSTANTIATE_TEST_SUITE_P(
    Anchor, AnchorTestCase,
    ::testing::Values(AnchorCase{"grey band, orange below", 0x212121, 12, true},
                      AnchorCase{"black band, orange above", 0x000000, -23, true},
                      AnchorCase{"no band", 0xFFFFFF, 12, false},
                      AnchorCase{"band without orange", 0x212121, 0, false}));

TEST_F(GameScreenTest, AnchorInLeftThirdIsStrict) {
    // A third of 1000 is taken as 333, and the anchor must lie left of it: 332 passes and 333 does
    // not.
    for (const auto& [x, expected] : {std::pair{332, true}, std::pair{333, false}}) {
        Image pixels(1000, 800);
        pixels.fill(kWindowGrey);
        const Point a{x, 200};
        PasteCentred(pixels, AddTemplate(997), a);
        FillRect(pixels, {a.x + 35, a.y - 8, a.x + 140, a.y + 10}, 0x212121);
        FillRect(pixels, {a.x + 20, a.y + 12, a.x + 30, a.y + 28}, 0x0096FF);
        *desk.Pixels(desk.AddWindow(Browser(), pixels)) = pixels;
        // Both passes share one context and one game, so the window, origin, sector and location
        // of the first have to be cleared before the second.
        ctx.ConfirmedGameWindow = kNoWindow;
        game->originX = game->originY = 0;
        ctx.SearchSector = 0;
        ctx.GameLocated = false;
        ASSERT_TRUE(game->LocateGameArea()) << x;
        EXPECT_EQ(ctx.AnchorInLeftThird, expected) << x;
    }
}

TEST_F(GameScreenTest, SectorsCycleAndLocatedSquareFollowsAnchor) {
    const WindowId w = AddGameWindow(433, {800, 700}); // bottom-right quarter only
    // The four quarters come first, then a strip 60 pixels wide along each middle line, which
    // covers pictures lying across the border between quarters.
    const Rect expected[] = {{0, 0, 500, 400},      {500, 0, 1000, 400}, {0, 400, 500, 800},
                             {500, 400, 1000, 800}, {470, 0, 530, 800},  {0, 370, 1000, 430}};
    // Each failed call moves on by one sector, so the picture at (800, 700) is found on the
    // fourth.
    for (int call = 1; call <= 3; ++call) {
        EXPECT_FALSE(game->LocateGameArea());
        EXPECT_EQ(ctx.SearchSector, call);
        EXPECT_EQ(game->SectorRect(1000, 800), expected[call - 1]);
    }
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.SearchSector, 4);
    // Sectors 5 and 6 are set by hand, because the search has already succeeded in 4; the counter
    // is put back afterwards.
    for (int s = 5; s <= 6; ++s) {
        ctx.SearchSector = s;
        EXPECT_EQ(game->SectorRect(1000, 800), expected[s - 1]);
    }
    ctx.SearchSector = 4;

    // Located: only the square around the anchor is searched.
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.SearchSector, 7);
    // The square reaches 25 pixels to each side of the anchor at (800, 700).
    EXPECT_EQ(game->SectorRect(1000, 800), (Rect{775, 675, 825, 725}));

    // Moved by 10: still inside the square. Moved by 50 more: lost, then sector 1.
    Image& live = *desk.Pixels(w);
    live.fill(kWindowGrey);
    // The match moves the anchor, and the square with it, to (810, 700). It then ends at x = 835,
    // so a picture centred at 860 is out of reach.
    PasteCentred(live, NoiseTemplate(433), {810, 700});
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.AnchorPoint, (Point{810, 700}));
    live.fill(kWindowGrey);
    PasteCentred(live, NoiseTemplate(433), {860, 700});
    // Losing the picture only drops the location; the sectors are searched again from the next
    // call on.
    EXPECT_FALSE(game->LocateGameArea());
    EXPECT_FALSE(ctx.GameLocated);
    EXPECT_EQ(game->originX, 0);
    EXPECT_FALSE(game->LocateGameArea());
    EXPECT_EQ(ctx.SearchSector, 1);
}

TEST_F(GameScreenTest, ResizeOrNewWindowDropsLocation) {
    const WindowId first = AddGameWindow(433, {300, 200});
    ASSERT_TRUE(game->LocateGameArea());
    // The first call finds the picture by sector; after the second the window is confirmed and the
    // square is in use.
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.SearchSector, 7);
    EXPECT_EQ(ctx.ConfirmedGameWindow, first);

    // Wider window: searched from sector 1 again.
    desk.Info(first)->width = 1010;
    desk.Pixels(first)->fill(kWindowGrey);
    Image wider(1010, 800);
    wider.fill(kWindowGrey);
    // The picture stays at the same spot, so a search of the square would find it too. Sector 1 in
    // the check below shows that the change of width alone dropped the location.
    PasteCentred(wider, NoiseTemplate(433), {300, 200});
    *desk.Pixels(first) = wider;
    ASSERT_TRUE(game->LocateGameArea());
    EXPECT_EQ(ctx.SearchSector, 1);

    // The confirmed window closes while another one is on top: the stale
    // origin fails the call, the next one takes the new window afresh.
    const WindowId second = AddGameWindow(433, {300, 200});
    desk.RemoveWindow(first);
    // The new window shows the same picture at the same place, yet an origin that belonged to the
    // closed window must not be carried over to it.
    EXPECT_FALSE(game->LocateGameArea());
    EXPECT_EQ(ctx.ConfirmedGameWindow, kNoWindow);
    EXPECT_EQ(game->originX, 0);
    EXPECT_FALSE(game->LocateGameArea()); // searching on: sector 2 misses
    EXPECT_EQ(game->gameWindow, second);
    EXPECT_EQ(ctx.LastGameWindow, second);
    EXPECT_TRUE(ctx.ZoomResetPending);
    // The counter goes on from 1 to 2 here, and a picture at (300, 200) cannot be found in that
    // quarter.
    EXPECT_EQ(ctx.SearchSector, 2);
}

TEST_F(GameScreenTest, HeldPrimaryButtonLeavesEverythingAlone) {
    AddGameWindow(433, {300, 200});
    ASSERT_TRUE(game->LocateGameArea());
    ctx.GamePhase = 5;
    desk.HoldButton(platform::MouseButton::Left, true);
    const int sector = ctx.SearchSector;
    // Emptied so that a new capture would show up below.
    ctx.WindowCapture = Image();
    EXPECT_TRUE(game->LocateGameArea());
    // The phase is cleared while the button is held, but the location stays, and with it the
    // result true.
    EXPECT_EQ(ctx.GamePhase, 0);
    EXPECT_EQ(ctx.SearchSector, sector);
    EXPECT_TRUE(ctx.WindowCapture.empty());
}

TEST_F(GameScreenTest, NoWindowResetsTheLocation) {
    // Stale values from an earlier location, all of which the call must clear when there is no
    // window.
    game->originX = 5;
    game->originY = 6;
    ctx.GameLocated = true;
    ctx.CurrentScene = "0x12345678";
    EXPECT_FALSE(game->LocateGameArea());
    EXPECT_FALSE(ctx.GameLocated);
    EXPECT_EQ(ctx.CurrentScene, "unknown");
    EXPECT_EQ(game->originX, 0);
    EXPECT_FALSE(game->IsWindowKnown());
}

struct ZoomCase {
    const char* cls;
    bool foreground;
    std::uint32_t waitMs;
    // Whether the key presses are expected.
    bool keys;
};

class ZoomResetTest : public GameScreenTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomResetTest, CtrlZeroOncePerAcquisitionAfterThreeSeconds) {
    const ZoomCase c = GetParam();
    const WindowId w = desk.AddWindow(Browser(1000, 800, c.cls));
    if (c.foreground) {
        desk.SetForeground(w);
    }
    // The first call takes the window and starts the wait, so the clock is moved on only after it.
    game->LocateGameArea();
    EXPECT_TRUE(ctx.ZoomResetPending);
    desk.AdvanceMs(c.waitMs);
    // Several calls after the wait show that the keys are sent once and not on every call.
    for (int call = 0; call < 3; ++call) {
        game->LocateGameArea();
    }

    // Events of all kinds are collected, so a stray mouse event would fail the test as well.
    std::vector<std::pair<FakeInputEvent::Kind, platform::Key>> keys;
    for (const auto& e : desk.events()) {
        keys.emplace_back(e.kind, e.key);
    }
    using K = FakeInputEvent::Kind;
    using platform::Key;
    // Control has to be held around the whole press of 0 and released last, or the browser would
    // receive a plain 0.
    if (c.keys) {
        EXPECT_THAT(keys, ::testing::ElementsAre(std::pair{K::KeyDown, Key::Control},
                                                 std::pair{K::KeyDown, Key::Digit0},
                                                 std::pair{K::KeyUp, Key::Digit0},
                                                 std::pair{K::KeyUp, Key::Control}))
            << c.cls;
    } else {
        EXPECT_TRUE(keys.empty()) << c.cls;
    }
    // The request ends once the window is in front and three seconds have passed, even for a
    // window that gets no keys. In the background it stays pending, however long the wait.
    EXPECT_EQ(ctx.ZoomResetPending, !(c.foreground && c.waitMs >= 3000)) << c.cls;
}

#ifdef VELMORA_WIN32_WINDOW_RULES
INSTANTIATE_TEST_SUITE_P(Browsers, ZoomResetTest,
                         ::testing::Values(ZoomCase{"Chrome_WidgetWin_1", true, 3000, true},
                                           ZoomCase{"Chrome_WidgetWin_1", true, 2999, false},
                                           ZoomCase{"Chrome_WidgetWin_1", false, 9000, false},
                                           ZoomCase{"IEFrame", true, 3000, true},
                                           ZoomCase{"MozillaWindowClass", true, 4000, true},
                                           ZoomCase{"Notepad", true, 3000, false}));
#else
// 2999 and 3000 ms test the limit from both sides. Different spellings of browser classes count,
// while a terminal gets no keys.
INSTANTIATE_TEST_SUITE_P(Browsers, ZoomResetTest,
                         ::testing::Values(ZoomCase{"Chromium", true, 3000, true},
                                           ZoomCase{"Chromium", true, 2999, false},
                                           ZoomCase{"Chromium", false, 9000, false},
                                           ZoomCase{"Google-chrome", true, 3000, true},
                                           ZoomCase{"firefox", true, 3000, true},
                                           ZoomCase{"Firefox-esr", true, 4000, true},
                                           ZoomCase{"Microsoft-edge", true, 3000, true},
                                           ZoomCase{"XTerm", true, 3000, false}));
#endif

// Size of the page area drawn into a window of 1000 x 800, and the window size then asked for; the
// last two are unused when `resized` is false.
struct SizeCase {
    int pageWidth;
    int pageHeight;
    bool resized;
    int newWidth;
    int newHeight;
};

class SizeCorrectionTest : public GameScreenTest, public ::testing::WithParamInterface<SizeCase> {};

// A Chromium-like window: a darker 1-pixel outline, light chrome and frame
// 3 pixels wide inside it, the page in the bottom-left corner inside the frame.
TEST_P(SizeCorrectionTest, BringsPageAreaTo848By600) {
    const SizeCase c = GetParam();
    Image pixels(1000, 800);
    pixels.fill(0xB3C1D7);
    FillRect(pixels, {1, 1, 998, 798}, 0xFDE3D3);
    // The page ends at y = 795, inside the 3-pixel frame and the outline. A height of 590
    // therefore starts at 206.
    const int top = 800 - 4 - c.pageHeight;
    FillRect(pixels, {4, top, 4 + c.pageWidth - 1, 795}, 0xA06030);
    const WindowId w = desk.AddWindow(Browser(), pixels);

    game->gameWindow = w;
    // These steps run without the locate step, so the capture has to be taken by hand before the
    // size is corrected.
    game->RefreshWindowCapture(w);
    game->CorrectBrowserSize();
    if (c.resized) {
        ASSERT_EQ(desk.resizes().size(), 1u);
        EXPECT_EQ(desk.resizes()[0].width, c.newWidth);
        EXPECT_EQ(desk.resizes()[0].height, c.newHeight);
    } else {
        EXPECT_TRUE(desk.resizes().empty());
    }
}

// Missing page pixels are added to the window: 10 rows take the height from 800 to 810, and 48
// columns take the width from 1000 to 1048. A page that already fits causes no resize.
INSTANTIATE_TEST_SUITE_P(Examples, SizeCorrectionTest,
                         ::testing::Values(SizeCase{848, 590, true, 1005, 810},
                                           SizeCase{848, 600, false, 0, 0},
                                           SizeCase{800, 600, true, 1048, 800}));

// The locate step corrects the size only after it saw the home icon, and
// never a browser of another family or a stale capture.
TEST_F(GameScreenTest, SizeCorrectionFollowsHomeIcon) {
    Image pixels(1000, 800);
    pixels.fill(0xE8E0DC);
    // This page is 848 wide, from x 3 to 850, and 590 high, from y 207 to 796.
    FillRect(pixels, {3, 800 - 3 - 590, 850, 796}, 0xA06030);
    PasteCentred(pixels, AddTemplate(988), {970, 150});
    const WindowId w = desk.AddWindow(Browser(), pixels);
    // A Firefox window with the same picture lies underneath; the single resize checked below must
    // go to the Chromium one.
    desk.AddWindow(Browser(1000, 800, kFirefoxClass), pixels);
    desk.Raise(w);

    // The icon is found on the first call although it lies in the top-right quarter, outside
    // sector 1. The resize waits for the next call.
    game->LocateGameArea();
    EXPECT_TRUE(ctx.HomeIconFound);
    EXPECT_EQ(ctx.HomeIconPoint, (Point{970, 150}));
    EXPECT_TRUE(desk.resizes().empty());
    game->LocateGameArea();
    ASSERT_EQ(desk.resizes().size(), 1u);
    EXPECT_EQ(desk.resizes()[0].window, w);
    EXPECT_EQ(desk.resizes()[0].width, 1005);
    EXPECT_EQ(desk.resizes()[0].height, 810);
}

TEST_F(GameScreenTest, MissingTemplatesAreNotFoundAndSaidOnce) {
    desk.AddWindow(Browser());
    LogCatcher log;
    EXPECT_FALSE(game->LocateGameArea());
    // The second call looks for the missing template again, and the count below shows that it is
    // not logged twice.
    EXPECT_FALSE(game->LocateGameArea());
    EXPECT_EQ(log.CountContaining("template 433 not found"), 1);
}

} // namespace
