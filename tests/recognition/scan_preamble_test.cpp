// What every scan does before the phase's own probes: the question file
// gate, the user's held button, the snapshot refresh and the magnifier.

#include <functional>

#include "tests/recognition/scan_fixture.h"

namespace {

TEST_F(ScanTest, NothingIsSeenUntilTheQuestionFileIsLoaded) {
    game.questionsLoaded = false;
    ctx.GamePhase = 5;
    Show(Composed(1, {12}));
    for (int tick = 0; tick < 6; ++tick) {
        EXPECT_EQ(game.ScanScreen(), BlankSignature);
    }
    // The screen was not even looked at.
    EXPECT_EQ(ctx.GamePhase, 5);
    EXPECT_TRUE(ctx.WindowCapture.empty());
    EXPECT_FALSE(game.IsLocated());
}

TEST_F(ScanTest, HeldPrimaryButtonRepeatsThePreviousSignature) {
    Show(Composed(1, {12}));
    const std::string seen = ScanUntilLocated();
    ASSERT_EQ(seen, Signature({12}));

    // The screen changes while the user holds the button: nothing is probed.
    Show(Composed(4, {25}));
    ctx.SceneClickCount = 3;
    desk.HoldButton(platform::MouseButton::Left, true);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(game.ScanScreen(), seen);
        EXPECT_EQ(ctx.GamePhase, 0);
    }
    EXPECT_EQ(ctx.SceneClickCount, 0);

    desk.HoldButton(platform::MouseButton::Left, false);
    EXPECT_EQ(ScanUntilLocated(), Signature({25}));
}

// Buttons that change look between screens are captured afresh; the other
// snapshots keep their first capture for the whole run.
TEST_F(ScanTest, SnapshotsOfButtonsAreRefreshedOthersKept) {
    struct Case {
        ScreenSpec spec;
        int position;
        bool refreshed;
    };
    const Case cases[] = {
        {Composed(16, {17, 15, 27}), 15, true}, {Composed(16, {17, 15, 27}), 17, true},
        {Composed(23, {24}), 24, true},         {Composed(16, {17, 15, 27}), 27, false},
        {Composed(1, {12}), 12, false},
    };
    Image stale(3, 3);
    stale.fill(0x123456);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Show(c.spec);
        ctx.ProbeSnapshots[static_cast<std::size_t>(c.position)] = stale;
        ScanUntilLocated();
        const Image& shot = ctx.ProbeSnapshots[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(shot.width() != 3, c.refreshed);
        if (c.refreshed) {
            EXPECT_EQ(shot.width(), game.ProbeRects[static_cast<std::size_t>(c.position)].width());
        }
    }
}

TEST_F(ScanTest, SnapshotOfAnAbsentButtonIsDroppedNotKept) {
    Show(Composed(23));
    ctx.ProbeSnapshots[24] = Image(3, 3);
    ScanUntilLocated();
    EXPECT_TRUE(ctx.ProbeSnapshots[24].empty());
}

TEST_F(ScanTest, CtrlShowsTheMagnifierAroundThePointer) {
    Show(Composed(4, {25}));
    desk.MoveTo({400, 300});
    desk.SetKey(platform::Key::Control, true);
    ScanUntilLocated();
    EXPECT_TRUE(ctx.CursorZoomActive);
    EXPECT_EQ(ctx.CursorSnapshot.width(), 76);
    EXPECT_EQ(ctx.CursorSnapshot.height(), 64);

    desk.SetKey(platform::Key::Control, false);
    game.ScanScreen();
    EXPECT_FALSE(ctx.CursorZoomActive);
    EXPECT_TRUE(ctx.CursorSnapshot.empty());
}

// Scans are 500 ms apart: a quick tap in between shows the magnifier at the
// next scan and not again; the program's own Ctrl+0 is not the user's Ctrl.
TEST_F(ScanTest, CtrlTapBetweenScansShowsTheMagnifierAtTheNextScanOnly) {
    using platform::Key;
    struct Case {
        const char* name;
        std::function<void()> between;
        bool zoomed;
    };
    const Case cases[] = {
        {"tap", [this] { desk.TapControl(); }, true},
        {"two taps",
         [this] {
             desk.TapControl();
             desk.TapControl();
         },
         true},
        {"zoom reset keys",
         [this] {
             desk.SetKey(Key::Control, true);
             desk.SetKey(Key::Digit0, true);
             desk.SetKey(Key::Digit0, false);
             desk.SetKey(Key::Control, false);
         },
         false},
        {"nothing", [] {}, false},
    };
    Show(Composed(4, {25}));
    desk.MoveTo({400, 300});
    ScanUntilLocated();
    ASSERT_TRUE(ctx.GameLocated);
    ASSERT_FALSE(ctx.CursorZoomActive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.between();
        desk.AdvanceMs(500);
        game.ScanScreen();
        EXPECT_EQ(ctx.CursorZoomActive, c.zoomed);
        EXPECT_EQ(ctx.CursorSnapshot.width(), c.zoomed ? 76 : 0);

        desk.AdvanceMs(500);
        game.ScanScreen();
        EXPECT_FALSE(ctx.CursorZoomActive);
        EXPECT_TRUE(ctx.CursorSnapshot.empty());
    }
}

} // namespace
