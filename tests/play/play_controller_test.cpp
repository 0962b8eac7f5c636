/*
 * Drives the play controller with scripted fakes and simulated time, and checks when it scans,
 * decides, acts, pauses and stops. The controller arms timers on the fake host, and the host's
 * handler passes the ids that come due back to OnTimer, so a test first sets the game's and the
 * context's state and then moves time on with RunFor or RunUntil. Outcomes are read from the
 * shared context, the text lines, the armed timers and the records the fakes keep. ReentryTest
 * puts the real executor behind the scripted game, so that timers also come due while an action is
 * still waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/execute_actions.h"
#include "play/play_controller.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"
#include "tests/play/play_fakes.h"
#include "tests/util/test_support.h"
#include "util/wait_pumping.h"

namespace {

using namespace play;

constexpr Point kTarget{300, 200};

// The controller with every surrounding fake, on the fake desktop's clock.
struct PlayRig {
    // The handler closes the loop from fake timer to controller and holds this rig's address, so a
    // rig must stay where it was built. The pointer starts at y 525 because switching AutoPlay on
    // lifts it 25 px, which puts it at (500,500) in the hold test.
    PlayRig() {
        timers.handler = [this](PlayTimer id) { controller.OnTimer(id); };
        desk.MoveTo({500, 525});
    }

    std::uint32_t Now() { return desk.TickMs(); }
    bool AutoPlayOn() const { return ctx.AutoPlayOn; }
    // Every decision starts a plan that runs until FinishPlan.
    void DecideByPlanning() {
        // The empty list with PlanRunning set stands for "no answer yet", as opposed to an empty
        // list with no plan running, which means there is nothing to do. The controller has to
        // tell the two apart: the first arms a poll, the second counts towards giving up.
        game.decide = [this](const std::string&) {
            ctx.PlanRunning.store(true, std::memory_order_release);
            return ActionList{};
        };
    }
    // Ends the plan that DecideByPlanning began. The targets are written before the release store
    // that clears PlanRunning, so a reader that sees the flag cleared with an acquire load also
    // sees the targets. Passing kNoPoint leaves the whole array empty, which is a plan that found
    // nothing.
    void FinishPlan(Point first) {
        ctx.TargetPoints.fill(kNoPoint);
        ctx.FirstTarget() = first;
        ctx.PlanRunning.store(false, std::memory_order_release);
    }

    // Members are built in this order: the game, the timers and the local clock take the desktop,
    // and the controller takes nearly everything, so it comes last and is destroyed first.
    platform::FakeDesktop desk{1600, 1200};
    Context ctx;
    ScriptedGame game{desk};
    FakeTimerHost timers{desk};
    FakeLocalClock local{desk};
    FakeView view;
    PlayController controller{ctx, game, timers, desk, local, view};
};

// The rig is a base class, so tests use its members directly. Tests that loop over independent
// cases build a local PlayRig instead, which keeps timers and flags of one case out of the next.
class PlayTest : public ::testing::Test, public PlayRig {
  protected:
    LogCatcher log;
};

TEST_F(PlayTest, PlayHintWithoutActionsGivesUpAfter3000Ms) {
    const std::uint32_t pressed = Now();
    controller.PlayHint();
    ASSERT_TRUE(AutoPlayOn());
    EXPECT_TRUE(ctx.PlayHintMode);
    EXPECT_EQ(desk.PointerPosition(), (Point{500, 525})) << "Play Hint leaves the pointer";
    EXPECT_EQ(timers.PeriodOf(PlayTimer::Play), kFirstPlayTickMs);

    // Ticks at 500, 1102, 1704, 2306 and 2908 ms find nothing to do...
    timers.RunUntil(pressed + 2999);
    EXPECT_TRUE(AutoPlayOn());
    EXPECT_EQ(game.decisions, 5);
    // ...and the one at 3510 ms, past the 3000 ms, stops.
    timers.RunUntil(pressed + 3600);
    EXPECT_FALSE(AutoPlayOn());
    EXPECT_FALSE(ctx.PlayHintMode);
    EXPECT_EQ(game.decisions, 6);
    // The executor is handed the empty lists too: six ticks give six decisions and six executions
    // that do nothing. Only the elapsed time ends the hint.
    EXPECT_EQ(game.executed, std::vector<ActionList>(6, ActionList{}));
    EXPECT_FALSE(timers.Armed(PlayTimer::Play));
    EXPECT_EQ(view.autoPlayStates, (std::vector<bool>{true, false}));
}

// Pressing Play Hint raises velmora's own window: its one action waits for
// the game to be in front again, instead of being dropped by the executor.
TEST_F(PlayTest, PlayHintWaitsForTheGameToComeToTheFront) {
    struct Case {
        const char* name;
        std::uint32_t frontAfterMs; // 0: never
        int decisions;
        bool acted;
    };
    for (const Case& c :
         {Case{"in front by the third tick", 1500, 1, true}, Case{"never in front", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        PlayRig r;
        r.game.inFront = false;
        r.game.decide = [](const std::string&) { return ActionList{ActionClickTargets}; };
        const std::uint32_t pressed = r.Now();
        r.controller.PlayHint();
        // Covers the ticks at 500 and 1102 ms. Both find the game behind and must neither decide
        // nor switch the hint off.
        r.timers.RunUntil(pressed + 1200);
        EXPECT_EQ(r.game.decisions, 0) << "no decision while the game is behind";
        EXPECT_TRUE(r.AutoPlayOn());
        if (c.frontAfterMs != 0) {
            // The game comes to the front at 1500 ms, between the ticks at 1102 and 1704 ms, so
            // the third tick makes the one decision and its action ends the hint. When it stays
            // behind, the hint runs out before 4000 ms with no decision at all.
            r.timers.RunUntil(pressed + c.frontAfterMs);
            r.game.inFront = true;
        }
        r.timers.RunUntil(pressed + 4000);
        EXPECT_FALSE(r.AutoPlayOn());
        EXPECT_FALSE(r.ctx.PlayHintMode);
        EXPECT_EQ(r.game.decisions, c.decisions);
        EXPECT_EQ(r.game.executed.size(), c.acted ? 1U : 0U);
    }
}

// A browser may show the page's answer to a press a second late: the next
// decision waits until the capture differs from the one the press was
// decided on, or kPageAnswerWaitMs has passed.
TEST_F(PlayTest, TheNextDecisionWaitsForThePageToAnswerTheLastActions) {
    struct Case {
        const char* name;
        std::uint32_t answerAfterMs; // after the first action; 0: at once
        int decisionsBy2400Ms;
        int decisionsBy3000Ms;
    };
    // Ticks at 500, 1102, 1704, 2306 and 2908 ms; the first acts at 500.
    for (const Case& c : {Case{"the page answers at once", 0, 4, 5},
                          Case{"the page answers after 1500 ms", 1500, 2, 3},
                          Case{"the page never answers", UINT32_MAX, 1, 2}}) {
        SCOPED_TRACE(c.name);
        PlayRig r;
        r.game.decide = [](const std::string&) { return ActionList{ActionClickTargets}; };
        const std::uint32_t pressed = r.Now();
        std::uint32_t answerAt = 0;
        r.game.pictureUnchanged = [&] {
            // UINT32_MAX is tested on its own because adding it to the clock wraps round to one
            // less than the present time, which would count as already answered. In that case the
            // picture is reported unchanged even at the first tick, which must decide all the same
            // since no action came before it.
            return c.answerAfterMs != 0 && (c.answerAfterMs == UINT32_MAX || r.Now() < answerAt);
        };
        ASSERT_TRUE(r.controller.ToggleAutoPlay());
        r.timers.RunUntil(pressed + kFirstPlayTickMs);
        ASSERT_EQ(r.game.decisions, 1);
        // The answer time can only be set here, once the first action has happened. The lambda
        // reads this variable by reference, so the ticks that follow see the new value.
        answerAt = r.Now() + c.answerAfterMs;
        r.timers.RunUntil(pressed + 2400);
        EXPECT_EQ(r.game.decisions, c.decisionsBy2400Ms);
        r.timers.RunUntil(pressed + 3000);
        EXPECT_EQ(r.game.decisions, c.decisionsBy3000Ms);
        EXPECT_EQ(r.game.picturesKept, r.game.decisions) << "each acted-on picture kept";
    }
}

TEST_F(PlayTest, PlayHintWithAPlanWaitsForItThenStopsAfterClicking) {
    struct Case {
        const char* name;
        Point planTarget;
        bool stopsAtPlanEnd;
    };
    for (const Case& c : {Case{"the plan finds a target", kTarget, true},
                          Case{"the plan finds nothing", kNoPoint, false}}) {
        SCOPED_TRACE(c.name);
        PlayRig r;
        r.DecideByPlanning();
        const std::uint32_t pressed = r.Now();
        r.controller.PlayHint();
        r.timers.RunUntil(pressed + 500);
        EXPECT_TRUE(r.timers.Armed(PlayTimer::DeferredPlay));
        EXPECT_EQ(r.timers.PeriodOf(PlayTimer::DeferredPlay), kPlanPollMs);
        EXPECT_FALSE(r.controller.TickReady());

        // Play ticks go on while the plan runs, but none decides.
        r.timers.RunUntil(pressed + 4000);
        EXPECT_EQ(r.game.decisions, 1);
        EXPECT_TRUE(r.game.executed.empty());
        EXPECT_TRUE(r.AutoPlayOn()) << "no tick without a plan result gives up";

        r.FinishPlan(c.planTarget);
        // Takes planning out of the script, so that a further undeferred tick gets a plain
        // "nothing to do" instead of starting another plan and deferring again.
        r.game.decide = [](const std::string&) { return ActionList{}; };
        // One poll period is enough for the deferred timer to fire once and see the plan ended.
        // The click on the found target comes from this poll and not from a new decision, since
        // the script now returns nothing.
        r.timers.RunFor(kPlanPollMs);
        EXPECT_FALSE(r.timers.Armed(PlayTimer::DeferredPlay));
        EXPECT_TRUE(r.controller.TickReady());
        if (c.stopsAtPlanEnd) {
            EXPECT_EQ(r.game.executed, std::vector<ActionList>{{ActionClickTargets}});
            EXPECT_FALSE(r.AutoPlayOn());
        } else {
            EXPECT_TRUE(r.game.executed.empty());
            EXPECT_TRUE(r.AutoPlayOn());
            // A plan without a target leaves the hint running even though 4000 ms have gone by.
            // Giving up is left to the next ordinary tick, at most 602 ms away, and that tick is
            // the second decision.
            EXPECT_EQ(r.timers.PeriodOf(PlayTimer::Play), 2 * kPlaySpeedUnitMs);
            // The next undeferred tick is past 3000 ms and yields nothing: stop.
            r.timers.RunFor(2 * kPlaySpeedUnitMs);
            EXPECT_FALSE(r.AutoPlayOn());
            EXPECT_EQ(r.game.decisions, 2);
        }
        EXPECT_FALSE(r.ctx.PlayHintMode);
    }
}

TEST_F(PlayTest, ShowHintWaitsForAPlanAndMarksOnlyAFoundTarget) {
    ctx.FocusRect = {0, 0, 99, 49};
    // The pass without a target goes first, so the marker is still kNoPoint when the second pass
    // looks at it during its plan. The second pass then expects (40,30) to be marked at (41,36),
    // the target moved into the panel's coordinates.
    for (const Point found : {kNoPoint, Point{40, 30}}) {
        SCOPED_TRACE(found == kNoPoint ? "no target" : "a target");
        DecideByPlanning();
        controller.ShowHint();
        EXPECT_EQ(timers.PeriodOf(PlayTimer::DeferredHint), kPlanPollMs);
        timers.RunFor(10 * kPlanPollMs);
        EXPECT_TRUE(timers.Armed(PlayTimer::DeferredHint)) << "polls while the plan runs";
        EXPECT_EQ(controller.panel().markers()[0], kNoPoint);
        FinishPlan(found);
        timers.RunFor(kPlanPollMs);
        EXPECT_FALSE(timers.Armed(PlayTimer::DeferredHint));
        EXPECT_EQ(controller.panel().markers()[0],
                  (found == kNoPoint ? kNoPoint : Point{found.x + 1, found.y + 6}));
        EXPECT_FALSE(AutoPlayOn());
        EXPECT_TRUE(game.executed.empty()) << "a hint clicks nothing";
    }
}

TEST_F(PlayTest, EndOfRoundStopsBeforeDecidingUnlessPlayingAgain) {
    game.signature = SignatureWith({kPosFrameEdge});
    // A limited play time would switch AlwaysPlayAgain on as AutoPlay starts, and the pass that
    // wants it off would then play on.
    ctx.PlayTime = kPlayTimeNeverStop;
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "Always play again on" : "Always play again off");
        ctx.AlwaysPlayAgain = again;
        game.decisions = 0;
        ASSERT_TRUE(controller.ToggleAutoPlay());
        timers.RunFor(kFirstPlayTickMs);
        EXPECT_EQ(AutoPlayOn(), again);
        EXPECT_EQ(game.decisions, again ? 1 : 0);
        EXPECT_TRUE(controller.TickReady());
        // Only the pass that plays again is still running here. Toggling without this test would
        // start AutoPlay in the other pass.
        if (AutoPlayOn()) {
            controller.ToggleAutoPlay();
        }
    }
}

TEST_F(PlayTest, PlayTimeEndsPlayAgainAndRestartsWithAutoPlay) {
    struct Case {
        int playTime;
        std::uint32_t timerMs; // 0: no play-time timer
        bool logged;
    };
    // Index 0 gives one hour, 1 two hours and 5 twenty-four, while 6 is a valid choice without a
    // limit. Values outside the range, 9 and -1, also play without a limit but are logged.
    for (const Case& c :
         {Case{0, 3'600'000, false}, Case{1, 7'200'000, false}, Case{5, 86'400'000, false},
          Case{6, 0, false}, Case{9, 0, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.playTime);
        ctx.PlayTime = c.playTime;
        // Cleared for each case because a limited time sets it, and the cases without a timer
        // expect it to be still off.
        ctx.AlwaysPlayAgain = false;
        // The log catcher lives as long as the test, so the messages of earlier cases are
        // subtracted.
        const int before = log.CountContaining("play time index");
        controller.ToggleAutoPlay();
        EXPECT_EQ(timers.PeriodOf(PlayTimer::PlayTime), c.timerMs);
        EXPECT_EQ(ctx.AlwaysPlayAgain, c.timerMs != 0) << "a limited time plays from game to game";
        EXPECT_EQ(log.CountContaining("play time index") - before, c.logged ? 1 : 0);
        controller.ToggleAutoPlay();
        EXPECT_FALSE(timers.Armed(PlayTimer::PlayTime));
    }

    // One hour of play: the game in progress ends play at its last screen.
    ctx.PlayTime = 0;
    const std::uint32_t start = Now();
    controller.ToggleAutoPlay();
    // One millisecond short of the hour nothing has changed. At the hour only AlwaysPlayAgain is
    // dropped and AutoPlay stays on, so the current game is not cut off in the middle.
    timers.RunUntil(start + 3'599'999);
    EXPECT_TRUE(ctx.AlwaysPlayAgain);
    timers.RunUntil(start + 3'600'000);
    EXPECT_FALSE(ctx.AlwaysPlayAgain);
    EXPECT_FALSE(timers.Armed(PlayTimer::PlayTime));
    EXPECT_TRUE(AutoPlayOn());
    // Off and on again: another full hour.
    controller.ToggleAutoPlay();
    controller.ToggleAutoPlay();
    EXPECT_TRUE(ctx.AlwaysPlayAgain);
    EXPECT_EQ(timers.PeriodOf(PlayTimer::PlayTime), 3'600'000u);
    game.signature = SignatureWith({kPosFrameEdge});
    // Ticks come at 500 ms and then every 602 ms, so the last one before the hour is at 3,599,858
    // ms and the next at 3,600,460 ms. The extra 500 ms reaches that tick, the first to meet the
    // end-of-round screen with AlwaysPlayAgain off.
    timers.RunFor(3'600'000 + kFirstPlayTickMs);
    EXPECT_FALSE(AutoPlayOn()) << "stopped at the first end-of-round screen after the hour";
}

TEST_F(PlayTest, HoldingThePrimaryButtonStillFor3SecondsStops) {
    // AutoPlay starts at T with ticks at T+500 and every 602 ms after. The
    // button goes down after the first tick; the tick at T+1102 notices it.
    struct Case {
        const char* name;
        int movePx;       // pointer moved up at T+3100, 0: not moved
        bool overButton;  // the pointer rests on the AutoPlay button
        int stopsAfterMs; // after T; -1: still playing at T+10000
    };
    // The hold is timed from the tick that notices it and is checked only on ticks. Noticed at
    // T+1102 it is 3 s old at T+4102, so the tick at T+4112 stops. A move noticed at T+3510 puts
    // that off to T+6510, and the tick at T+6520 stops.
    const Case cases[] = {
        {"held still", 0, false, 4112},
        {"moved 16 px: the 3 s start again at T+3510", 16, false, 6520},
        {"moved 15 px: not a move", 15, false, 4112},
        {"held on the AutoPlay button", 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayRig r;
        if (c.overButton) {
            // This area surrounds (500,500), where the pointer rests once AutoPlay has lifted it.
            // A button held there belongs to the press on AutoPlay itself and must not end play.
            r.view.autoPlayButton = {450, 450, 550, 550};
        }
        const std::uint32_t t = r.Now();
        r.controller.ToggleAutoPlay();
        EXPECT_EQ(r.desk.PointerPosition(), (Point{500, 500})) << "the pointer is lifted 25 px";
        r.timers.RunUntil(t + 501);
        r.desk.HoldButton(platform::MouseButton::Left, true);
        r.timers.RunUntil(t + 3100);
        if (c.movePx != 0) {
            r.desk.MoveTo({500, 500 - c.movePx});
        }
        int stoppedAt = -1;
        while (r.Now() < t + 10000 && stoppedAt < 0) {
            // Steps of 1 ms give the exact moment of the stop, so a stop one tick early or late
            // fails the comparison.
            r.timers.RunFor(1);
            if (!r.AutoPlayOn()) {
                stoppedAt = static_cast<int>(r.Now() - t);
            }
        }
        EXPECT_EQ(stoppedAt, c.stopsAfterMs);
    }
}

TEST_F(PlayTest, MonitorStatusAndTheBugReportPause) {
    controller.Start();
    EXPECT_EQ(controller.lines().Text(kRoundsLine), "Rounds: 0");
    EXPECT_EQ(controller.lines().Text(kHiScoreLine), "HiScore: 0");
    EXPECT_EQ(controller.lines().Text(kTokensLine), "Tokens: 0");

    struct Case {
        const char* name;
        bool known;
        bool locatable;
        bool zoomPending;
        bool planRunning;
        int scalePercent;
        const char* status;
    };
    // The rows also fix which message wins: at 150 % the scale is reported although a zoom reset
    // is pending, and a running plan replaces the monitoring text but does not keep the monitor
    // from scanning.
    const Case cases[] = {
        {"no window", false, false, false, false, 0, kStatusGameNotFound},
        {"window, no game area", true, false, false, false, 0, kStatusSearching},
        {"window, zoom reset pending", true, false, true, false, 0, kStatusSearchingZoom},
        {"window, game seen at 150 %", true, false, true, false, 150,
         "Game drawn at 150 %: set the browser's scale to 100 %"},
        {"window, game seen at 125 %", true, false, false, false, 125,
         "Game drawn at 125 %: set the browser's scale to 100 %"},
        {"located", true, true, false, false, 0, kStatusMonitoring},
        {"located, planning", true, true, false, true, 0, kStatusThinking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.windowKnown = c.known;
        // Forgetting the location makes the monitor locate the game afresh in every case, so the
        // result depends on this row and not on the one before.
        game.located = false;
        game.locateSucceeds = c.locatable;
        ctx.ZoomResetPending = c.zoomPending;
        ctx.PlanRunning = c.planRunning;
        game.scalePercent = c.scalePercent;
        game.scans = 0;
        timers.RunFor(kMonitorPeriodMs);
        EXPECT_EQ(controller.lines().Text(kStatusLine), c.status);
        EXPECT_EQ(game.scans, c.locatable ? 1 : 0);
    }
    ctx.PlanRunning = false;
    game.scalePercent = 0;

    // While the bug-report window is open: no scans, no status, the timer goes on.
    controller.lines().SetTextLine(kStatusLine, "untouched");
    view.bugReportOpen = true;
    // Cleared after the line was set by hand, so a redraw caused by that call is not taken for one
    // by the monitor.
    view.redrawnLines.clear();
    game.scans = 0;
    timers.RunFor(5 * kMonitorPeriodMs);
    EXPECT_EQ(game.scans, 0);
    EXPECT_TRUE(view.redrawnLines.empty());
    EXPECT_EQ(controller.lines().Text(kStatusLine), "untouched");
    EXPECT_EQ(timers.PeriodOf(PlayTimer::Monitor), kMonitorPeriodMs);
    view.bugReportOpen = false;
    timers.RunFor(kMonitorPeriodMs);
    EXPECT_EQ(game.scans, 1);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusMonitoring);
}

TEST_F(PlayTest, TheMonitorLearnsThePlayersFindsOnlyWhileNothingPlays) {
    const std::string anchor = "10,20,30,40,50,60";
    const std::string rope = "70,80,90,10,20,30";
    std::vector<std::string> bar{anchor, rope};
    // Each scan copies the bar into the context, so changing the bar between ticks is how the test
    // makes an item vanish from it.
    game.onScan = [&] {
        ctx.GamePhase = kPhaseScene;
        ctx.CurrentScene = "0x1a2b3c4d";
        ctx.ObjectNames = bar;
        ctx.SceneOrigin = {50, 100};
        ctx.SceneSearchRect = {41, 90, 838, 573};
    };
    ctx.AlwaysHint = false;
    controller.Start();
    const auto tick = [&] { timers.RunFor(kMonitorPeriodMs); };

    // Learning off: the blank rule stands and presses are not even taken.
    game.presses = {{250, 300}};
    tick();
    EXPECT_FALSE(game.scanWithoutQuestions);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusMonitoring);

    // On: presses heard before are no evidence; the next find is learned.
    ctx.LearnFromPlay = true;
    // The anchor vanishes here while the press from before learning was switched on is still
    // waiting. Were that press accepted as evidence, this tick would save a record; instead it
    // only sets the starting point.
    bar = {rope};
    tick();
    EXPECT_TRUE(game.scanWithoutQuestions);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusLearning);
    EXPECT_EQ(controller.PanelCaption(), "Learned: 0");
    EXPECT_TRUE(game.saved.empty());
    // A find is a press followed by an item leaving the bar: the press is made with the rope still
    // listed, and the next scan lacks it. The saved point is relative to the scene's origin,
    // (260,310) less (50,100) giving (210,210).
    game.presses = {{260, 310}};
    tick();
    bar = {};
    tick();
    ASSERT_EQ(game.saved.size(), 1u);
    EXPECT_EQ(FormatLearnedRecord(game.saved[0]), "0x1a2b3c4d:" + rope + "\n(210,210)\n");
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusLearning);
    EXPECT_EQ(controller.PanelCaption(), "Learned: 1");
    EXPECT_EQ(log.CountContaining("learned scene 0x1a2b3c4d item " + rope + " at (210,210)"), 1);

    // AutoPlay, or Play Hint, plays: its presses, heard or left waiting, teach nothing.
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "Play Hint" : "AutoPlay");
        bar = {anchor, rope};
        tick();
        // Set straight in the context, so no play timer is armed and the monitor's ticks are the
        // only thing running. The monitor has to look at these flags itself.
        ctx.AutoPlayOn = true;
        ctx.PlayHintMode = hint;
        game.presses = {{250, 300}};
        bar = {rope};
        tick();
        EXPECT_FALSE(game.scanWithoutQuestions);
        EXPECT_EQ(controller.PanelCaption(), "");
        ctx.AutoPlayOn = false;
        ctx.PlayHintMode = false;
        // The first tick after play must not pick up the press made during it. The rope then
        // vanishes with no press of the player's own, so the number of saved records stays at one.
        tick();
        bar = {};
        tick();
        EXPECT_EQ(game.saved.size(), 1u);
    }
    EXPECT_EQ(controller.LearnedThisRun(), 1);
}

TEST_F(PlayTest, MonitorHintsOnlyWithAlwaysHint) {
    game.decide = [](const std::string&) { return ActionList{kPosOkButton}; };
    controller.Start();
    for (const bool always : {false, true}) {
        ctx.AlwaysHint = always;
        game.decisions = 0;
        timers.RunFor(kMonitorPeriodMs);
        EXPECT_EQ(game.decisions, always ? 1 : 0);
        EXPECT_EQ(controller.panel().markers()[0], always ? PanelPosition(kPosOkButton) : kNoPoint);
    }
}

TEST_F(PlayTest, AutoPlayWhileTheGameIsNotFoundChangesNothing) {
    // The real game screen on an empty desktop: no window to find.
    GameScreen screen(ctx, desk, desk, desk, desk);
    Engine engine(ctx);
    WaitPump wait([this] { return desk.TickMs(); }, [this](int ms) { desk.SleepMs(ms); });
    ActionExecutor executor(screen, wait);
    LiveGame live(screen, engine, executor, desk);
    // This controller shares the rig's timers, but their handler still calls the rig's own
    // controller. The test therefore checks only which timers are armed and lets no time pass.
    PlayController lost(ctx, live, timers, desk, local, view);
    // The rig moved the pointer while it was being built. Clearing the records makes an empty
    // event list mean that the three commands below did nothing to the pointer.
    desk.ClearRecords();

    EXPECT_FALSE(lost.ToggleAutoPlay());
    lost.PlayHint();
    lost.ShowHint();
    EXPECT_FALSE(ctx.AutoPlayOn);
    EXPECT_FALSE(ctx.PlayHintMode);
    EXPECT_FALSE(ctx.ForceReplan);
    for (const PlayTimer id : {PlayTimer::Play, PlayTimer::PlayTime, PlayTimer::Clock,
                               PlayTimer::Front, PlayTimer::DeferredHint}) {
        EXPECT_FALSE(timers.Armed(id)) << static_cast<int>(id);
    }
    EXPECT_TRUE(view.autoPlayStates.empty()) << "the button keeps its face";
    EXPECT_TRUE(desk.events().empty()) << "the pointer stays";
    EXPECT_EQ(log.CountContaining("AutoPlay stays off"), 1);

    // Located a moment ago, but gone when Play Hint switches on: no stale
    // play-hint mode is left for the next AutoPlay.
    game.located = true;
    game.locateSucceeds = false;
    controller.PlayHint();
    EXPECT_FALSE(ctx.AutoPlayOn);
    EXPECT_FALSE(ctx.PlayHintMode);
}

TEST_F(PlayTest, ACommandThatCannotRunSaysWhyFor3Seconds) {
    struct Case {
        const char* name;
        bool known;
        bool located;
        bool autoPlay;
        std::function<void(PlayController&)> command;
        const char* why;
    };
    const auto autoPlay = [](PlayController& c) { c.ToggleAutoPlay(); };
    const auto showHint = [](PlayController& c) { c.ShowHint(); };
    const auto playHint = [](PlayController& c) { c.PlayHint(); };
    const Case cases[] = {
        {"AutoPlay, no window", false, false, false, autoPlay,
         "No game found: open the game in your browser"},
        {"Show Hint, no window", false, false, false, showHint,
         "No game found: open the game in your browser"},
        {"Play Hint, no window", false, false, false, playHint,
         "No game found: open the game in your browser"},
        {"AutoPlay, no game area", true, false, false, autoPlay,
         "Game area not found: show the whole game at 100% zoom"},
        {"Show Hint while playing", true, true, true, showHint,
         "AutoPlay is running: press STOP first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayRig rig;
        rig.game.windowKnown = c.known;
        rig.game.located = c.located;
        rig.game.locateSucceeds = c.located;
        rig.ctx.AutoPlayOn = c.autoPlay;
        rig.controller.Start();
        rig.timers.RunFor(kMonitorPeriodMs);
        c.command(rig.controller);
        EXPECT_EQ(rig.controller.lines().Text(kStatusLine), c.why);
        // The monitor leaves it for 3 s, then says what it sees again.
        rig.timers.RunFor(kRefusalShownMs - kMonitorPeriodMs);
        EXPECT_EQ(rig.controller.lines().Text(kStatusLine), c.why);
        rig.timers.RunFor(2 * kMonitorPeriodMs);
        EXPECT_NE(rig.controller.lines().Text(kStatusLine), c.why);
    }
}

TEST_F(PlayTest, AWaylandSessionSaysTheBrowserMustRunWithX11) {
    LogCatcher log;
    controller.SetWaylandSession(true);
    game.windowKnown = false;
    game.located = false;
    game.locateSucceeds = false;
    controller.Start();
    timers.RunFor(3 * kMonitorPeriodMs);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusBrowserNotVisible);
    // Three monitor ticks without a window log the advice once. It is given again only after the
    // game has been seen and lost, as the end of this test shows.
    EXPECT_EQ(log.CountContaining("--ozone-platform=x11"), 1);
    EXPECT_EQ(log.CountContaining("MOZ_ENABLE_WAYLAND=0"), 1);
    controller.ToggleAutoPlay();
    EXPECT_FALSE(ctx.AutoPlayOn);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusBrowserNotVisible);

    // A window found but no game area in it is not the browser's fault.
    game.windowKnown = true;
    // Waits out the refusal left by ToggleAutoPlay. Until it has expired the status line would
    // still show the old reason.
    timers.RunFor(kRefusalShownMs + kMonitorPeriodMs);
    EXPECT_EQ(controller.lines().Text(kStatusLine), kStatusSearching);
    // Seen once, lost again: the advice is logged again.
    game.locateSucceeds = true;
    timers.RunFor(kMonitorPeriodMs);
    game.windowKnown = false;
    game.located = false;
    game.locateSucceeds = false;
    timers.RunFor(kMonitorPeriodMs);
    EXPECT_EQ(log.CountContaining("--ozone-platform=x11"), 2);
}

// A stop key the test presses, or that another program holds.
struct FakeStopKey : platform::StopKey {
    bool Register(const platform::KeyChord& chord, std::string* error) override {
        // Only a chord with a key can be refused, so the empty chord for "no stop key" is accepted
        // even when the key is taken. A refusal leaves the registered chord as it was.
        if (taken && platform::HasKey(chord)) {
            if (error) {
                *error = "taken";
            }
            return false;
        }
        registered = chord;
        return true;
    }
    // Reading a press also clears it, so one press is reported to one poll only.
    bool TakePressed() override { return std::exchange(pressed, false); }
    bool taken = false;
    bool pressed = false;
    platform::KeyChord registered;
};

TEST_F(PlayTest, TheStopKeyStopsAutoPlayAndPlayHint) {
    FakeStopKey key;
    controller.Start();
    controller.UseStopKey(key, "Ctrl+Alt+S");
    EXPECT_EQ(platform::FormatKeyChord(key.registered), "Ctrl+Alt+S");

    // A press while idle is spent, not kept for the next AutoPlay.
    key.pressed = true;
    timers.RunFor(kStopKeyPollMs);
    ASSERT_TRUE(controller.ToggleAutoPlay());
    timers.RunFor(3 * kStopKeyPollMs);
    EXPECT_TRUE(AutoPlayOn());

    key.pressed = true;
    timers.RunFor(kStopKeyPollMs);
    EXPECT_FALSE(AutoPlayOn());
    EXPECT_EQ(log.CountContaining("the stop key was pressed; AutoPlay stops"), 1);

    // Play Hint waits for its first action; the key ends that wait too.
    controller.PlayHint();
    ASSERT_TRUE(ctx.PlayHintMode);
    key.pressed = true;
    timers.RunFor(kStopKeyPollMs);
    EXPECT_FALSE(AutoPlayOn());
    EXPECT_FALSE(ctx.PlayHintMode);
    EXPECT_EQ(log.CountContaining("the stop key was pressed; Play Hint stops"), 1);
}

TEST_F(PlayTest, AStopKeyThatCannotBeHadIsSaidOnTheStatusLine) {
    struct Case {
        const char* setting;
        bool taken;
        const char* status; // empty: the monitor's own
    };
    // An empty status means that no complaint is expected. The "none" row has the key marked as
    // taken to show that doing without a stop key cannot fail.
    const Case cases[] = {
        {"Ctrl+Alt+S", true,
         "Stop key Ctrl+Alt+S is taken by another program: choose another in Options"},
        {"Ctrl+Alt+Escape", false, "Stop key \"Ctrl+Alt+Escape\" not understood: see Options"},
        {"none", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        PlayRig rig;
        FakeStopKey key;
        key.taken = c.taken;
        rig.controller.Start();
        rig.controller.UseStopKey(key, c.setting);
        rig.timers.RunFor(kMonitorPeriodMs);
        EXPECT_EQ(rig.controller.lines().Text(kStatusLine),
                  *c.status ? c.status : kStatusMonitoring);
        EXPECT_FALSE(platform::HasKey(key.registered));
    }
}

TEST_F(PlayTest, LostWindowStopsPlayAndNeverStartsIt) {
    ASSERT_TRUE(controller.ToggleAutoPlay());
    game.windowKnown = false;
    timers.RunFor(kFirstPlayTickMs);
    EXPECT_FALSE(AutoPlayOn());

    // A tick that stops at the end of a round with the window gone at once
    // must not switch play back on through a fresh locate.
    game.windowKnown = true;
    ctx.AlwaysPlayAgain = false;
    ctx.PlayTime = kPlayTimeNeverStop;
    game.signature = SignatureWith({kPosFrameEdge});
    // The window disappears during the tick's own scan, after AutoPlay has started normally. The
    // recorded button states prove the stop: had the stopping tick toggled play back on, a third
    // true would follow.
    game.onScan = [this] { game.windowKnown = false; };
    ASSERT_TRUE(controller.ToggleAutoPlay());
    timers.RunFor(kFirstPlayTickMs);
    EXPECT_FALSE(AutoPlayOn());
    EXPECT_EQ(view.autoPlayStates, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PlayTest, SlowMiniGamesTickEvery1100Ms) {
    struct Case {
        int phase;
        int speed;
        std::uint32_t periodMs;
    };
    // The ordinary phases take the speed times 301 ms: 1 gives 301, 2 gives 602 and 10 gives 3010.
    // The puzzle and the piece matching keep 1100 ms whatever the speed, whether that is slower or
    // faster than the setting.
    for (const Case& c : {Case{kPhasePuzzle, 2, 1100}, Case{kPhaseMatchPieces, 2, 1100},
                          Case{kPhasePuzzle, 10, 1100}, Case{kPhaseScene, 2, 602},
                          Case{kPhaseCircuit, 1, 301}, Case{kPhaseScene, 10, 3010}}) {
        SCOPED_TRACE(c.phase);
        ctx.PlaySpeed = c.speed;
        game.onScan = [this, phase = c.phase] { ctx.GamePhase = phase; };
        controller.ToggleAutoPlay();
        // The phase becomes known in the scan of the first tick, so the period can only be checked
        // after it.
        timers.RunFor(kFirstPlayTickMs);
        EXPECT_EQ(timers.PeriodOf(PlayTimer::Play), c.periodMs);
        const int before = game.scans;
        timers.RunFor(c.periodMs);
        EXPECT_EQ(game.scans, before + 1);
        controller.ToggleAutoPlay();
    }
}

TEST_F(PlayTest, ClockLineStartsAfterTheFirstMinute) {
    EXPECT_EQ(FormatElapsed(0), "00:00:00");
    // Part seconds are cut off, not rounded: 3,661,999 ms is 1 h 1 min 1.999 s and shows as
    // 01:01:01.
    EXPECT_EQ(FormatElapsed(3'661'999), "01:01:01");
    EXPECT_EQ(FormatElapsed(25 * 3'600'000 + 1000), "01:00:01") << "wraps like a time of day";
    EXPECT_EQ(FormatElapsed(-1000), "23:59:59");
    // The system's local time lies within a day of the universal time.
    const auto utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_LT(std::llabs(SystemLocalClock().LocalMs() - utcMs), 24LL * 3'600'000);

    controller.Start();
    controller.ToggleAutoPlay();
    // The line is still empty at 59.5 s. One second later, at 60.5 s, the clock has passed the
    // minute and shows 00:01:00.
    timers.RunFor(59'500);
    EXPECT_EQ(controller.lines().Text(kClockLine), "");
    EXPECT_FALSE(controller.ClockEnabled());
    timers.RunFor(1'000);
    EXPECT_TRUE(controller.ClockEnabled());
    EXPECT_EQ(controller.lines().Text(kClockLine), "00:01:00");
    controller.ToggleAutoPlay();
    EXPECT_FALSE(timers.Armed(PlayTimer::Clock));
}

TEST_F(PlayTest, ForegroundRuleWaitsOnceThenBringsTheGameBack) {
    controller.ToggleAutoPlay();
    EXPECT_EQ(timers.PeriodOf(PlayTimer::Front), kFrontCheckMs);
    game.inFront = false;
    // The first check that finds the game behind only lengthens the timer, which gives the player
    // a chance to return to it. The game is fetched when it is still behind at the next firing,
    // and the short period then comes back.
    timers.RunFor(kFrontCheckMs);
    EXPECT_EQ(timers.PeriodOf(PlayTimer::Front), kFrontWaitMs) << "first it waits 3 s";
    EXPECT_EQ(game.broughtToFront, 0);
    timers.RunFor(kFrontWaitMs);
    EXPECT_EQ(game.broughtToFront, 1);
    EXPECT_EQ(timers.PeriodOf(PlayTimer::Front), kFrontCheckMs);
}

TEST_F(PlayTest, MinimiseHidesToTheTrayOnlyWhenAsked) {
    for (const bool toTray : {false, true}) {
        ctx.MinimizeToTray = toTray;
        controller.OnMinimize();
        timers.RunFor(kTrayDelayMs);
        EXPECT_EQ(view.hiddenToTray, toTray ? 1 : 0);
        EXPECT_FALSE(timers.Armed(PlayTimer::Tray));
    }
    // An id outside the loop's own timers is logged and otherwise ignored.
    controller.OnTimer(static_cast<PlayTimer>(111));
    EXPECT_EQ(log.CountContaining("timer 111 is not one of the loop's"), 1);
}

// The real executor on the fake desktop, its waits pumping the fake timers.
class ReentryTest : public PlayTest {
  protected:
    ReentryTest() {
        platform::WindowInfo info;
        info.className = "Chromium";
        info.title = "Game - Chromium";
        info.origin = {100, 50};
        info.width = 1000;
        info.height = 800;
        info.visible = true;
        window = desk.AddWindow(info);
        desk.SetForeground(window);
        screen.gameWindow = window;
        screen.originX = 500;
        screen.originY = 600;
        executor.SetMarkProbe([] { return kFound; });
        // A click on the pop-up box spot waits 2000 ms for the box.
        ctx.PopboxPoint = kTarget;
        // The flag brackets the real execution, so the timer handler below can tell a timer that
        // came due inside an executor wait from one fired by the test's own run.
        game.execute = [this](const ActionList& list) {
            executing = true;
            const bool done = executor.ExecuteActions(list);
            executing = false;
            return done;
        };
        timers.handler = [this](PlayTimer id) {
            if (executing) {
                firedInside.push_back(id);
            }
            controller.OnTimer(id);
        };
    }

    WindowId window = kNoWindow;
    GameScreen screen{ctx, desk, desk, desk, desk};
    // The third function is called during waits and fires the timers that are due. This is what
    // lets OnTimer be entered again while an earlier OnTimer is still executing an action.
    WaitPump wait{[this] { return desk.TickMs(); }, [this](int ms) { desk.SleepMs(ms); },
                  [this] { timers.FireDue(); }};
    ActionExecutor executor{screen, wait};
    bool executing = false;
    std::vector<PlayTimer> firedInside;
};

TEST_F(ReentryTest, TimersInsideTheExecutorsWaitStartNoTick) {
    controller.Start();
    DecideByPlanning();
    controller.ToggleAutoPlay();
    timers.RunFor(kFirstPlayTickMs);
    ASSERT_TRUE(timers.Armed(PlayTimer::DeferredPlay));
    EXPECT_EQ(game.decisions, 1);

    FinishPlan(kTarget);
    const int scansBefore = game.scans;
    const std::uint32_t t = Now();
    // One poll period starts the deferred click, whose wait moves the shared clock on by itself.
    // That is why at least 2000 ms pass within this single call.
    timers.RunFor(kPlanPollMs);
    EXPECT_GE(Now() - t, 2000u) << "the click waited for the pop-up box";
    EXPECT_EQ(game.executed, std::vector<ActionList>{{ActionClickTargets}});
    // The play timer and the monitor fired in the wait, yet nothing scanned or decided.
    EXPECT_GE(std::count(firedInside.begin(), firedInside.end(), PlayTimer::Play), 2);
    EXPECT_GE(std::count(firedInside.begin(), firedInside.end(), PlayTimer::Monitor), 2);
    EXPECT_EQ(game.decisions, 1);
    EXPECT_EQ(game.scans, scansBefore + 1) << "only the deferred play's own scan";
    EXPECT_TRUE(controller.TickReady());
    EXPECT_TRUE(AutoPlayOn());

    // Stopped inside the wait: the monitor, free to scan again, still
    // leaves the capture alone until the execution has ended.
    DecideByPlanning();
    timers.RunFor(2 * kPlaySpeedUnitMs);
    ASSERT_TRUE(timers.Armed(PlayTimer::DeferredPlay));
    FinishPlan(kTarget);
    bool stopped = false;
    // This pump first presses the AutoPlay button and then fires the timers, so the monitor comes
    // due with play already off but the click unfinished. The flag limits it to one press, since a
    // second would start AutoPlay again.
    wait.SetPump([this, &stopped] {
        if (!stopped) {
            stopped = true;
            controller.ToggleAutoPlay();
        }
        timers.FireDue();
    });
    const int scansAtStop = game.scans;
    timers.RunFor(kPlanPollMs);
    EXPECT_FALSE(AutoPlayOn());
    EXPECT_EQ(game.scans, scansAtStop + 1) << "no monitor scan inside the wait";
    timers.RunFor(kMonitorPeriodMs);
    EXPECT_EQ(game.scans, scansAtStop + 2) << "the monitor scans once the execution is over";
}

} // namespace
