// The play loop over the real game screen, engine and executor, watching a
// composed end-of-round screen on the fake desktop; and velmora's own window
// beside it, where the user presses the play buttons.

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/execute_actions.h"
#include "play/play_controller.h"
#include "state/game_phase.h"
#include "tests/play/play_fakes.h"
#include "tests/recognition/scan_fixture.h"
#include "util/wait_pumping.h"

namespace {

using namespace play;

class LivePlayTest : public ScanTest {
  protected:
    LivePlayTest() {
        ConnectEngine(engine);
        timers.handler = [this](PlayTimer id) { controller.OnTimer(id); };
    }

    Engine engine{ctx};
    FakeTimerHost timers{desk};
    WaitPump wait{[this] { return desk.TickMs(); }, [this](int ms) { desk.SleepMs(ms); },
                  [this] {
                      timers.FireDue();
                      if (onPump) {
                          onPump();
                      }
                  }};
    std::function<void()> onPump;
    ActionExecutor executor{game, wait};
    LiveGame live{game, engine, executor, desk};
    FakeLocalClock local{desk};
    FakeView view;
    PlayController controller{ctx, live, timers, desk, local, view};
};

TEST_F(LivePlayTest, MonitorCountsTheRoundAndPlayHintPressesItsButton) {
    ScreenSpec spec =
        Composed(kPhaseMainYesDialog, {kPosMainButton, kPosConfirmButton, kPosFrameEdge});
    spec.tokens = "7";
    spec.score = "1250";
    Show(spec);
    desk.SetForeground(window);

    controller.Start();
    EXPECT_EQ(controller.lines().Text(kStatusLine), "");
    for (int tick = 0; tick < 6 && !game.IsLocated(); ++tick) {
        timers.RunFor(kMonitorPeriodMs);
    }
    ASSERT_TRUE(game.IsLocated());
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusMonitoring);
    EXPECT_EQ(controller.lines().Text(kRoundsLine), "Rounds: 1");
    EXPECT_EQ(controller.lines().Text(kHiScoreLine), "HiScore: 1250");
    EXPECT_EQ(controller.lines().Text(kTokensLine), "Tokens: 7");
    // The lowest button is the hint, and its icon is the panel's picture.
    EXPECT_EQ(controller.panel().markers()[0], PanelPosition(kPosConfirmButton));
    EXPECT_EQ(controller.panel().Paint().iconPosition, kPosConfirmButton);

    // More monitor ticks on the same screen: still one round.
    timers.RunFor(4 * kMonitorPeriodMs);
    EXPECT_EQ(controller.statistics().Rounds(), 1);

    desk.ClearRecords();
    controller.PlayHint();
    ASSERT_TRUE(ctx.AutoPlayOn);
    timers.RunFor(kFirstPlayTickMs);
    EXPECT_FALSE(ctx.AutoPlayOn) << "Play Hint stops after its one action";
    EXPECT_FALSE(ctx.PlayHintMode);
    const Rect button = game.ProbeRects[kPosConfirmButton];
    int presses = 0;
    for (const platform::FakeInputEvent& e : desk.events()) {
        if (e.kind == platform::FakeInputEvent::Kind::ButtonDown) {
            ++presses;
            EXPECT_TRUE(e.point.x >= button.x1 && e.point.x <= button.x2 &&
                        e.point.y >= button.y1 && e.point.y <= button.y2)
                << e.point.x << "," << e.point.y;
        }
    }
    EXPECT_EQ(presses, 1);
}

// Play Hint clicked on velmora's window leaves the pointer resting there;
// play is started from that spot, so it does not count as the user's hand.
TEST_F(LivePlayTest, PlayStartedFromOurWindowIsNotHeldBackByThePointerRestingThere) {
    Show(Composed(kPhaseMainYesDialog, {kPosMainButton, kPosConfirmButton, kPosFrameEdge}));
    desk.SetForeground(window);
    platform::WindowInfo info;
    info.className = "velmora";
    info.title = "Velmora";
    info.origin = {1200, 100};
    info.width = 300;
    info.height = 330;
    info.visible = true;
    info.ownProcess = true;
    desk.AddWindow(info);
    desk.SetForeground(window);
    controller.Start();
    for (int tick = 0; tick < 6 && !game.IsLocated(); ++tick) {
        timers.RunFor(kMonitorPeriodMs);
    }
    ASSERT_TRUE(game.IsLocated());

    // An earlier gesture left the pointer elsewhere; the user then took it to
    // the Play Hint button.
    game.mouse().MoveMouseTo(20, 900);
    const Point playHintButton{1350, 300};
    desk.MoveUserPointer(playHintButton);
    // Were play held back, the hand would leave after a while so the test ends.
    int pumpsOnOurWindow = 0;
    onPump = [&] {
        if (game.mouse().PointerOnOwnWindow() && ++pumpsOnOurWindow == 20) {
            desk.MoveUserPointer({20, 900});
        }
    };
    desk.ClearRecords();
    controller.PlayHint();
    timers.RunFor(kFirstPlayTickMs);
    onPump = nullptr;
    EXPECT_FALSE(ctx.AutoPlayOn);
    int presses = 0;
    for (const platform::FakeInputEvent& e : desk.events()) {
        presses += e.kind == platform::FakeInputEvent::Kind::ButtonDown ? 1 : 0;
    }
    EXPECT_EQ(presses, 1) << "the one action of Play Hint";
    EXPECT_EQ(desk.PointerPosition(), playHintButton) << "the pointer goes back where it rested";
}

} // namespace
