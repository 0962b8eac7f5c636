/*
 * Drives the helper from timers. The monitor tick finds the game and, while play is off, scans it
 * for the panel, the statistics and, when enabled, the learner; the play tick scans, decides and
 * executes. When a decision leaves a plan running, a deferred timer polls until it ends, then
 * clicks or marks its targets. ToggleAutoPlay switches play on and off together with its timers,
 * and tickReady_ holds back play ticks and hint commands while a decision or an execution is
 * unfinished.
 */
#include "play/play_controller.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "screen/scaled_game.h"
#include "state/game_phase.h"
#include "state/signature.h"
#include "util/geometry_ops.h"
#include "util/log.h"

namespace play {

namespace {

const Logger kLog("play");

constexpr std::uint32_t kHourMs = 3600000;
constexpr std::array<std::uint32_t, 6> kPlayTimesMs = {1 * kHourMs, 2 * kHourMs,  4 * kHourMs,
                                                       8 * kHourMs, 16 * kHourMs, 24 * kHourMs};

bool LimitedPlayTime(int playTime) {
    return playTime >= 0 && playTime < static_cast<int>(kPlayTimesMs.size());
}

} // namespace

// Index 3 gives 8 hours, 28,800,000 ms. Any index outside 0 to 5 gives 0, meaning no limit, so
// callers test LimitedPlayTime before setting a timer with it.
std::uint32_t PlayTimeMs(int playTime) {
    return LimitedPlayTime(playTime) ? kPlayTimesMs[static_cast<std::size_t>(playTime)] : 0;
}

PlayController::PlayController(Context& ctx, PlayGame& game, TimerHost& timers,
                               platform::Clock& ticks, LocalClock& local, PlayView& view)
    : ctx_(ctx), game_(game), timers_(timers), ticks_(ticks), local_(local), view_(view),
      panel_(ctx), statistics_(game, lines_) {
    // Both callbacks capture this, so the controller must stay at the same address while lines_
    // and panel_ can call them.
    lines_.SetRedraw([this](int line) { view_.RedrawTextLine(line); });
    panel_.SetRepaint([this] { view_.RepaintPanel(); });
}

void PlayController::Start() {
    clockEnabled_ = false;
    tickReady_ = true;
    statistics_.ShowInitialLines();
    timers_.SetTimer(PlayTimer::Monitor, kMonitorPeriodMs);
    timers_.SetTimer(PlayTimer::ClockEnable, kClockEnableDelayMs);
}

// Keeps a pointer to stopKey for PollStopKey, so the object must outlive the polling. A chord that
// cannot be used is reported to the user but stops nothing else.
void PlayController::UseStopKey(platform::StopKey& stopKey, const std::string& setting) {
    stopKey_ = &stopKey;
    std::string error;
    const auto chord = platform::ParseKeyChord(setting, &error);
    if (!chord) {
        kLog.warning(error + "; no stop key");
        stopKey.Register(platform::KeyChord{});
        ShowNotice("Stop key \"" + setting + "\" not understood: see Options");
    } else if (!stopKey.Register(*chord, &error)) {
        ShowNotice("Stop key " + platform::FormatKeyChord(*chord) +
                   " is taken by another program: choose another in Options");
    }
    // Polled even without a chord: it costs nothing and a later one needs it.
    timers_.SetTimer(PlayTimer::StopKey, kStopKeyPollMs);
}

void PlayController::OnMinimize() {
    if (ctx_.MinimizeToTray) {
        timers_.SetTimer(PlayTimer::Tray, kTrayDelayMs);
    }
}

// A timer goes on firing until it is killed, so the one-shot cases kill theirs first, while Clock
// and StopKey are left running.
void PlayController::OnTimer(PlayTimer id) {
    switch (id) {
    case PlayTimer::Tray:
        timers_.KillTimer(PlayTimer::Tray);
        view_.HideToTray();
        return;
    case PlayTimer::Monitor:
        Monitor();
        return;
    case PlayTimer::Play:
        PlayTimerFired();
        return;
    case PlayTimer::PlayTime:
        timers_.KillTimer(PlayTimer::PlayTime);
        // The game in progress is finished; the next end-of-round screen stops play.
        ctx_.AlwaysPlayAgain = false;
        kLog.info("the play time has run out; play stops at the end of this game");
        return;
    case PlayTimer::Clock:
        ShowClock();
        return;
    case PlayTimer::ClockEnable:
        timers_.KillTimer(PlayTimer::ClockEnable);
        clockEnabled_ = true;
        return;
    case PlayTimer::Front:
        KeepGameInFront();
        return;
    case PlayTimer::DeferredHint:
        DeferredHint();
        return;
    case PlayTimer::DeferredPlay:
        DeferredPlay();
        return;
    case PlayTimer::StopKey:
        PollStopKey();
        return;
    }
    kLog.warning("timer " + std::to_string(static_cast<int>(id)) +
                 " is not one of the loop's; ignored");
}

// The acquire load lets the caller see what the plan wrote before it cleared the flag, provided
// the flag is cleared with a release store.
bool PlayController::PlanRunning() const {
    return ctx_.PlanRunning.load(std::memory_order_acquire);
}

// The first slot answers for the whole list: a negative coordinate there means that there is
// nothing to click or mark.
bool PlayController::FirstTargetFound() const {
    const Point first = ctx_.TargetPoints[0];
    return first.x >= 0 && first.y >= 0;
}

std::uint32_t PlayController::PlayPeriodMs() const {
    // These two phases run at a fixed period, whatever PlaySpeed says.
    if (ctx_.GamePhase == kPhasePuzzle || ctx_.GamePhase == kPhaseMatchPieces) {
        return kSlowPhasePeriodMs;
    }
    return SpeedPeriodMs();
}

std::uint32_t PlayController::SpeedPeriodMs() const {
    // Negative speeds are raised to 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    return static_cast<std::uint32_t>(std::max(ctx_.PlaySpeed, 0)) * kPlaySpeedUnitMs;
}

// A depth rather than a flag, so the end of a nested execution does not make the outer one look
// finished to the timer handlers.
bool PlayController::Execute(const ActionList& list) {
    ++executingDepth_;
    const bool done = game_.ExecuteActions(list);
    --executingDepth_;
    return done;
}

bool PlayController::ExecuteDecided(const ActionList& list) {
    if (!list.empty()) {
        // The picture must be kept before the clicks, because AwaitingPage later compares the
        // screen with it. The wait is also counted from here, so the time spent executing is part
        // of it. An empty list changes nothing on the page and starts no wait.
        game_.KeepScanPicture();
        pageAnswerAwaited_ = true;
        actedAtMs_ = NowMs();
    }
    return Execute(list);
}

// Holds back the next decision until the picture changes or kPageAnswerWaitMs has passed, so the
// same actions are not repeated on a page that has not answered yet. Either event ends the wait
// for good, until ExecuteDecided starts another.
bool PlayController::AwaitingPage() {
    if (!pageAnswerAwaited_) {
        return false;
    }
    if (NowMs() - actedAtMs_ < kPageAnswerWaitMs && game_.ScanPictureUnchanged()) {
        kLog.debug("the game looks as it did before the last actions; waiting for the page");
        return true;
    }
    pageAnswerAwaited_ = false;
    return false;
}

void PlayController::Monitor() {
    // Off during the tick and set again at the end, so the period counts from the end of the work
    // and a slow search does not pile up ticks.
    timers_.KillTimer(PlayTimer::Monitor);
    if (view_.BugReportWindowOpen()) {
        // The user is describing a fault; leave the screen and the status as they are.
    } else if (game_.IsLocated() || game_.LocateGameArea()) {
        MonitorTick();
    } else if (!game_.IsWindowKnown()) {
        ShowGameNotFound();
    } else if (const int percent = game_.DetectedScalePercent(); percent != 0) {
        scaledStatus_ = ScaledGameStatus(percent);
        ShowStatus(scaledStatus_.c_str());
    } else if (!game_.IsLocated()) {
        ShowStatus(ctx_.ZoomResetPending ? kStatusSearchingZoom : kStatusSearching);
    }
    timers_.SetTimer(PlayTimer::Monitor, kMonitorPeriodMs);
}

void PlayController::ShowGameNotFound() {
    if (!waylandSession_) {
        ShowStatus(kStatusGameNotFound);
        return;
    }
    if (!waylandHintLogged_) {
        kLog.info("no game window among the X11 windows of this Wayland session; a browser "
                  "running as a Wayland client cannot be seen: start Chromium with "
                  "--ozone-platform=x11, or Firefox with MOZ_ENABLE_WAYLAND=0");
        waylandHintLogged_ = true;
    }
    ShowStatus(kStatusBrowserNotVisible);
}

void PlayController::MonitorTick() {
    // The game is located, so losing it later may log the Wayland hint once more.
    waylandHintLogged_ = false;
    const bool learning = Learning();
    // The scan mode has to be set before ScanScreen, and the presses go to the learner ahead of
    // the scan that may show their effect.
    game_.SetScanWithoutQuestions(learning);
    FeedPresses(learning);
    // A scan inside an execution's wait would move the capture under the clicks.
    if (!ctx_.AutoPlayOn && !Executing()) {
        const std::string signature = game_.ScanScreen();
        if (learning) {
            LearnFromScan();
        }
        statistics_.UpdateStatistics(signature, ctx_.AnchorInLeftThird);
        panel_.SetSignature(signature);
        if (ctx_.AlwaysHint) {
            panel_.ShowHintMarkers(game_.Decide(signature));
        }
    }
    // Thinking is tested first because a plan can run while AutoPlay is on, and also for a hint
    // while it is off.
    if (PlanRunning()) {
        ShowStatus(kStatusThinking);
    } else if (ctx_.AutoPlayOn) {
        ShowStatus(kStatusPlaying);
    } else if (learning) {
        ShowStatus(kStatusLearning);
    } else {
        ShowStatus(kStatusMonitoring);
    }
}

std::string PlayController::PanelCaption() const {
    return Learning() ? kPanelLearnedCaption + std::to_string(learnedThisRun_) : std::string();
}

bool PlayController::Learning() const {
    return ctx_.LearnFromPlay && !ctx_.AutoPlayOn && !ctx_.PlayHintMode;
}

void PlayController::FeedPresses(bool learning) {
    if (!learning) {
        // Presses heard meanwhile meet a learner that has seen no scan, and
        // teach nothing.
        learner_ = PlayLearner{};
        return;
    }
    // A press is stamped with the time of this tick, not with the moment the button went down.
    for (const Point at : game_.TakePlayerPresses()) {
        learner_.OnPlayerPress(at, NowMs());
    }
}

void PlayController::LearnFromScan() {
    const SceneView view = ViewOfScan(ctx_);
    // Outside the scene phase the name is empty, so coming back to the same scene counts as a
    // change and is logged again.
    const std::string scene = view.phase == kPhaseScene ? view.scene : std::string();
    if (scene != learningScene_) {
        learningScene_ = scene;
        if (!scene.empty()) {
            kLog.info("learning on scene " + scene + ": " + std::to_string(view.items.size()) +
                      " items on the bar");
        }
    }
    const std::optional<LearnedRecord> record = learner_.OnScan(view, NowMs());
    if (!record) {
        return;
    }
    const qna question = QuestionOf(*record);
    const LearnResult saved = game_.SaveLearnedRecord(*record);
    switch (saved.outcome) {
    case LearnOutcome::Added:
        // Only new records count towards the number in the panel's caption; a known one leaves it
        // alone.
        ++learnedThisRun_;
        kLog.info("learned scene " + record->scene + " item " + record->fingerprint + " at " +
                  question.answer);
        break;
    case LearnOutcome::AlreadyKnown:
        kLog.info("scene " + record->scene + " item " + record->fingerprint + " at " +
                  question.answer + " was already known");
        break;
    case LearnOutcome::Failed:
        kLog.warning("scene " + record->scene + " item " + record->fingerprint + " at " +
                     question.answer + " was not saved: " + saved.error);
        ShowNotice(kStatusLearnedNotSaved);
        break;
    }
}

// Routine status texts are dropped while a notice is fresh; otherwise the next monitor tick would
// overwrite it. ShowNotice bypasses this, so a newer notice replaces an older one at once and
// restarts the period.
void PlayController::ShowStatus(const char* text) {
    if (refusalShown_ && NowMs() - refusalTick_ < kRefusalShownMs) {
        return;
    }
    refusalShown_ = false;
    lines_.SetTextLine(kStatusLine, text, true);
}

void PlayController::Refuse(const char* why) {
    kLog.info(std::string("command refused: ") + why);
    ShowNotice(why);
}

void PlayController::ShowNotice(const std::string& text) {
    lines_.SetTextLine(kStatusLine, text, true);
    refusalShown_ = true;
    refusalTick_ = NowMs();
}

// TakePressed has to stand before the AutoPlayOn test in the condition: the other way round,
// short-circuiting would leave an idle press waiting.
void PlayController::PollStopKey() {
    // Read even while idle, so a press made before AutoPlay cannot stop it later.
    if (!stopKey_ || !stopKey_->TakePressed() || !ctx_.AutoPlayOn) {
        return;
    }
    kLog.info(ctx_.PlayHintMode ? "the stop key was pressed; Play Hint stops"
                                : "the stop key was pressed; AutoPlay stops");
    ToggleAutoPlay();
}

const char* PlayController::WhyNoGameArea() {
    if (game_.IsWindowKnown()) {
        return kStatusNoGameArea;
    }
    return waylandSession_ ? kStatusBrowserNotVisible : kStatusNoGame;
}

// Returns the first reason that applies, or null when a hint may run. The busy case can occur with
// AutoPlay off: stopping it during a plan leaves tickReady_ false until DeferredPlay finishes.
const char* PlayController::WhyNotPlayable() {
    if (!game_.IsLocated()) {
        return WhyNoGameArea();
    }
    if (ctx_.AutoPlayOn) {
        return kStatusStopFirst;
    }
    if (!tickReady_) {
        return kStatusBusy;
    }
    return nullptr;
}

void PlayController::PlayTimerFired() {
    timers_.KillTimer(PlayTimer::Play);
    // Without this the first hold would be measured from whatever activityTick_ held before play
    // began.
    if (!activityTickSet_) {
        activityTick_ = NowMs();
        activityTickSet_ = true;
    }
    // Only the scan and the decision are skipped while a plan runs; the checks below still go on,
    // so a lost window or a held button can stop play meanwhile.
    if (tickReady_) {
        PlayTick();
    }
    // A lost window stops play; it must never start it again.
    if (!game_.IsWindowKnown() && ctx_.AutoPlayOn) {
        kLog.info("the game window is gone; AutoPlay stops");
        ToggleAutoPlay();
    }
    PressAndHold();
    // Read again because each step above may have switched play off, and setting the timer then
    // would revive it.
    if (ctx_.AutoPlayOn) {
        timers_.SetTimer(PlayTimer::Play, PlayPeriodMs());
    }
}

void PlayController::PlayTick() {
    const std::string signature = game_.ScanScreen();
    statistics_.UpdateStatistics(signature, ctx_.AnchorInLeftThird);
    panel_.SetSignature(signature);
    // The length is tested before the index, since a short signature has no such position.
    if (!ctx_.AlwaysPlayAgain && signature.size() > static_cast<std::size_t>(kPosFrameEdge) &&
        signature[kPosFrameEdge] == kFound) {
        kLog.info("the round has ended and another game is not wanted; AutoPlay stops");
        ToggleAutoPlay();
        return;
    }
    if (ctx_.PlayHintMode && !game_.IsGameInFront()) {
        // The press of Play Hint raised velmora's window; its one action
        // would be dropped until the window manager brings the game back.
        if (NowMs() - playHintStartTick_ >= kPlayHintGiveUpMs) {
            kLog.info("the game window did not come to the front; Play Hint stops");
            ToggleAutoPlay();
        }
        return;
    }
    if (AwaitingPage()) {
        return;
    }
    // Lowered only after the early returns above, which must leave the next tick free to scan.
    tickReady_ = false;
    const ActionList list = game_.Decide(signature);
    // The list is dropped here: once the plan has ended, DeferredPlay clicks its targets instead.
    if (PlanRunning()) {
        timers_.SetTimer(PlayTimer::DeferredPlay, kPlanPollMs);
        return;
    }
    tickReady_ = ExecuteDecided(list);
    // A stop during the execution has already cleared PlayHintMode, so this toggle cannot start
    // play again.
    if (ctx_.PlayHintMode) {
        // One non-empty list completes a Play Hint; empty ones are retried on later ticks until
        // the give-up time.
        if (!list.empty() || NowMs() - playHintStartTick_ >= kPlayHintGiveUpMs) {
            ToggleAutoPlay();
        }
    }
}

// Completes a play tick whose decision needed a plan. Without a target nothing is clicked and a
// Play Hint stays on, to be tried again at the next tick.
void PlayController::DeferredPlay() {
    // Polls on while the plan runs, or while an execution waits: no scan inside it.
    if (PlanRunning() || Executing()) {
        return;
    }
    timers_.KillTimer(PlayTimer::DeferredPlay);
    const ActionList list = {ActionClickTargets};
    // Refreshes the capture and the game's place before the clicks.
    game_.ScanScreen();
    if (FirstTargetFound()) {
        // Play may have been stopped while the plan ran; its targets are then left unclicked.
        if (ctx_.AutoPlayOn) {
            ExecuteDecided(list);
        }
        if (ctx_.PlayHintMode) {
            ToggleAutoPlay();
        }
    }
    // Raised whether or not there was a target, since no play tick would scan again otherwise.
    tickReady_ = true;
    if (ctx_.AutoPlayOn) {
        timers_.SetTimer(PlayTimer::Play, SpeedPeriodMs());
    }
}

// Unlike DeferredPlay it neither clicks nor touches tickReady_, which ShowHint never lowered. When
// no target is found, the panel keeps its earlier markers.
void PlayController::DeferredHint() {
    // Polls on while the plan runs, or while an execution waits: no scan inside it.
    if (PlanRunning() || Executing()) {
        return;
    }
    timers_.KillTimer(PlayTimer::DeferredHint);
    const ActionList list = {ActionClickTargets};
    const std::string signature = game_.ScanScreen();
    if (FirstTargetFound()) {
        panel_.SetSignature(signature);
        panel_.ShowHintMarkers(list);
    }
}

// Stops play when the button stays down with the pointer nearly still. The time restarts at each
// check that finds the button up or the pointer more than kHoldMovePx from activityPoint_. That
// point follows only such larger moves, so a slow drift adds up until it counts as one.
void PlayController::PressAndHold() {
    const std::uint32_t now = NowMs();
    if (!game_.IsPrimaryButtonDown() || !ctx_.AutoPlayOn) {
        activityTick_ = now;
        return;
    }
    if (const auto p = game_.CursorPosition()) {
        if (Distance(activityPoint_.x, activityPoint_.y, p->x, p->y) > kHoldMovePx) {
            activityPoint_ = *p;
            activityTick_ = now;
        }
    }
    if (now - activityTick_ >= kHoldStopMs) {
        // An unknown pointer position cannot be matched to the button, so it stops play too.
        const auto p = game_.CursorPosition();
        // Over the AutoPlay button its own command serves.
        if (!p || !view_.IsAutoPlayButtonAt(*p)) {
            kLog.info("the primary button was held still for 3 s; AutoPlay stops");
            ToggleAutoPlay();
        }
    }
}

// Takes two checks to raise the game: the first that finds it behind sets frontWait_ and waits
// kFrontWaitMs, the next one raises it. A held button postpones this, so a drag in another window
// is not interrupted.
void PlayController::KeepGameInFront() {
    timers_.KillTimer(PlayTimer::Front);
    if (game_.IsGameInFront() || game_.IsPrimaryButtonDown()) {
        timers_.SetTimer(PlayTimer::Front, kFrontCheckMs);
    } else if (frontWait_) {
        game_.BringGameToFront();
        frontWait_ = false;
        timers_.SetTimer(PlayTimer::Front, kFrontCheckMs);
    } else {
        frontWait_ = true;
        timers_.SetTimer(PlayTimer::Front, kFrontWaitMs);
    }
}

void PlayController::ShowClock() {
    if (clockEnabled_) {
        lines_.SetTextLine(kClockLine, FormatElapsed(local_.LocalMs() - autoPlayStartMs_), true);
    }
}

bool PlayController::ToggleAutoPlay() {
    // The game is looked for only when starting; stopping must work after the window has gone. A
    // failed start returns before AutoPlayOn or any timer changes.
    if (!ctx_.AutoPlayOn && !game_.LocateGameArea()) {
        kLog.info("AutoPlay stays off: the game area cannot be found");
        Refuse(WhyNoGameArea());
        return false;
    }
    ctx_.AutoPlayOn = !ctx_.AutoPlayOn;
    const bool on = ctx_.AutoPlayOn;
    pageAnswerAwaited_ = false;
    // The command ran; an older refusal no longer holds.
    refusalShown_ = false;
    if (on) {
        game_.AcceptPointerWhereItIs();
    }
    if (on && !ctx_.PlayHintMode) {
        // Off the button, so the pointer does not hide the game under it.
        if (const auto p = game_.CursorPosition()) {
            game_.MoveCursorTo({p->x, p->y - kCursorLiftPx});
        }
    }
    if (on) {
        timers_.SetTimer(PlayTimer::Play, kFirstPlayTickMs);
        if (LimitedPlayTime(ctx_.PlayTime)) {
            timers_.SetTimer(PlayTimer::PlayTime, PlayTimeMs(ctx_.PlayTime));
        } else {
            if (ctx_.PlayTime != kPlayTimeNeverStop) {
                kLog.warning("play time index " + std::to_string(ctx_.PlayTime) +
                             " is not one of 0 to 6; playing without a time limit");
            }
            // Removes a limit that an earlier run may have left pending.
            timers_.KillTimer(PlayTimer::PlayTime);
        }
        autoPlayStartMs_ = local_.LocalMs();
        timers_.SetTimer(PlayTimer::Clock, kClockPeriodMs);
    } else {
        // Cleared on each stop, which callers rely on when they test it after an execution.
        // DeferredPlay is not killed here, because it still has to raise tickReady_ again.
        ctx_.PlayHintMode = false;
        timers_.KillTimer(PlayTimer::Play);
        timers_.KillTimer(PlayTimer::PlayTime);
        timers_.KillTimer(PlayTimer::Clock);
    }
    // The PlayTime timer ends a run by clearing this flag. Setting it again at each toggle lets
    // the next timed run continue past the end of a round.
    if (LimitedPlayTime(ctx_.PlayTime) && !ctx_.AlwaysPlayAgain) {
        ctx_.AlwaysPlayAgain = true;
    }
    ctx_.LastActionTick = NowMs();
    if (on) {
        if (!game_.IsGameInFront()) {
            game_.BringGameToFront();
        }
        timers_.SetTimer(PlayTimer::Front, kFrontCheckMs);
    } else {
        timers_.KillTimer(PlayTimer::Front);
    }
    view_.ShowAutoPlayState(on);
    ctx_.ForceReplan = true;
    return true;
}

// Scans and decides as PlayTick does but only marks the result. If a plan is running, the list is
// ignored and DeferredHint shows the targets later.
void PlayController::ShowHint() {
    if (const char* why = WhyNotPlayable()) {
        Refuse(why);
        return;
    }
    const std::string signature = game_.ScanScreen();
    panel_.SetSignature(signature);
    statistics_.UpdateStatistics(signature, ctx_.AnchorInLeftThird);
    const ActionList list = game_.Decide(signature);
    if (PlanRunning()) {
        timers_.SetTimer(PlayTimer::DeferredHint, kPlanPollMs);
    } else {
        panel_.ShowHintMarkers(list);
    }
}

void PlayController::PlayHint() {
    if (const char* why = WhyNotPlayable()) {
        Refuse(why);
        return;
    }
    // Both values are set before the toggle: ToggleAutoPlay reads the mode to leave the pointer
    // where it is, and the play ticks measure the give-up time from this moment.
    playHintStartTick_ = NowMs();
    ctx_.PlayHintMode = true;
    // A start that fails must not leave the next AutoPlay in play-hint mode.
    if (!ToggleAutoPlay()) {
        ctx_.PlayHintMode = false;
    }
}

} // namespace play
