/*
 * Turns a decided action list into mouse gestures on the game window, one code at a time. Before
 * each action, and after each pumped wait, StopReason is asked again, because pumped events can
 * switch play off or move the game away. A false answer from ClickTargets, Move or PressElement
 * travels up to ExecuteActions and drops the rest of the list. Targets come from the shared
 * context, and the outcome goes back there as click history, fallback index and stuck flag, which
 * later planning depends on.
 */
#include "engine/execute_actions.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "screen/game_screen.h"
#include "state/game_phase.h"
#include "state/signature.h"
#include "util/geometry_ops.h"
#include "util/log.h"
#include "util/wait_pumping.h"

namespace {

const Logger kLog("actions");

// The end-of-round stripes are where "play again" is pressed.
constexpr int kPlayAgainPosition = kPosFrameEdge;
// Targets closer than this to the window edge are not clicked.
constexpr int kEdgeMarginPx = 3;
constexpr int kClickRestoreDelayMs = 20;
constexpr std::uint32_t kPauseUnitMs = 301;
constexpr std::uint32_t kAfterMainButtonMs = 1000;
constexpr std::uint32_t kPopboxOpenMs = 2000;
constexpr int kStuckRepeats = 5;
constexpr std::size_t kSceneHistoryLimit = 100;
// The Main button's follow-up click, relative to the game area's origin.
constexpr Point kMainFollowUpOffset{-351, 42};
// StopReason's callers recognise this case by comparing pointers, so it must return this very
// constant; another literal with the same text might not compare equal.
const char* const kVanished = "the game window vanished";
// How often a list held back by the user's hand looks whether it has gone.
constexpr std::uint32_t kHandPollMs = 50;

bool IsEmpty(Point p) {
    return p.x == -1 && p.y == -1;
}

bool IsColumnGamePhase(int phase) {
    return phase == kPhaseSwap || phase == kPhaseDrag || phase == kPhaseColumn;
}

} // namespace

// The default probe keeps a reference to the screen, so the screen must outlive the executor.
ActionExecutor::ActionExecutor(GameScreen& screen, WaitPump& wait)
    : screen_(screen), wait_(wait), markProbe_([&screen] { return screen.ProbeMiniGameMark(); }) {}

bool ActionExecutor::ExecuteActions(const ActionList& list) {
    if (!screen_.IsLocated()) {
        kLog.debug("actions skipped: the game is not located");
        return true;
    }
    if (screen_.IsPrimaryButtonDown()) {
        kLog.debug("actions cancelled: the user holds the primary button");
        return true;
    }
    // Probed once, before any gesture, so a Move later in the list judges by the screen as it was
    // when the list began. The probe runs even for an empty list.
    const bool markAbsent = markProbe_() == '.';
    if (list.empty()) {
        return true;
    }
    Context& ctx = screen_.context();
    // A negative PlaySpeed counts as 0, which would otherwise wrap to a huge unsigned wait.
    // PlaySpeed 2 gives 2 * 301 = 602 ms between actions.
    const std::uint32_t pauseMs =
        static_cast<std::uint32_t>(std::max(ctx.PlaySpeed, 0)) * kPauseUnitMs;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int code = list[i];
        if (!MayContinue(code)) {
            return true;
        }
        ctx.LastActionTick = screen_.clock().TickMs();
        bool goOn = true;
        if (code == ActionClickTargets) {
            goOn = ClickTargets();
        } else if (code == ActionMove) {
            goOn = Move(markAbsent);
        } else if (code >= 0 && code < kProbeCount) {
            goOn = PressElement(code);
        } else {
            kLog.warning("unknown action code " + std::to_string(code) + " ignored");
        }
        // The pause falls only between actions; the last one is followed by none.
        if (goOn && i + 1 < list.size()) {
            goOn = WaitAndRecheck(pauseMs);
        }
        if (!goOn) {
            return true;
        }
    }
    return true;
}

const char* ActionExecutor::StopReason() {
    if (!screen_.context().AutoPlayOn) {
        return "play was switched off";
    }
    if (!screen_.IsLocated()) {
        return "the game is no longer located";
    }
    // The window's own corner serves as the test that the window still exists, so this must come
    // before the foreground check for a vanished window to be reported as such.
    if (!Inside(0, 0)) {
        return kVanished;
    }
    if (!screen_.IsGameInFront()) {
        return "the game window is no longer in front or was minimised";
    }
    return nullptr;
}

// Refusing one code ends the whole list, since the caller returns on false; codes after a refused
// play-again press are not tried.
bool ActionExecutor::MayContinue(int code) {
    const Context& ctx = screen_.context();
    // Starting another game is left to the user unless asked for.
    if (code == kPlayAgainPosition && !ctx.AlwaysPlayAgain && !ctx.PlayHintMode) {
        return false;
    }
    const char* reason = StopReason();
    if (reason == kVanished) {
        kLog.warning(std::string(reason) + "; the remaining actions are dropped");
    }
    return reason == nullptr;
}

bool ActionExecutor::WaitAndRecheck(std::uint32_t delayMs) {
    wait_.WaitPumping(delayMs);
    // The pumped events may have switched play off or moved the game away.
    if (const char* reason = StopReason()) {
        kLog.write(reason == kVanished ? LogLevel::Warning : LogLevel::Info,
                   std::string(reason) + " during a wait; the remaining actions are dropped");
        return false;
    }
    return true;
}

bool ActionExecutor::Inside(int x, int y) {
    return screen_.PointInWindow(screen_.gameWindow, x, y);
}

// The answer reflects only whether the gesture gave way. A vanished window is logged here, and it
// is StopReason that ends the list.
bool ActionExecutor::Click(Point p) {
    if (!screen_.mouse().ClickAt(screen_.gameWindow, p.x, p.y, kPrimaryButton, true, false,
                                 kClickRestoreDelayMs, 0)) {
        kLog.warning("the game window vanished; a click was dropped");
    }
    return !screen_.mouse().GaveWay();
}

bool ActionExecutor::Drag(Point from, Point to, int restoreDelayMs, int holdDelayMs,
                          int pressDelayMs, int afterPressDelayMs) {
    if (!screen_.mouse().DragFromTo(screen_.gameWindow, from.x, from.y, to.x, to.y, kPrimaryButton,
                                    true, restoreDelayMs, holdDelayMs, pressDelayMs, true,
                                    afterPressDelayMs)) {
        kLog.warning("the game window vanished; a drag was dropped");
    }
    return !screen_.mouse().GaveWay();
}

bool ActionExecutor::Press(const Rect& r) {
    if (!screen_.mouse().ClickInRect(screen_.gameWindow, r.x1, r.y1, r.x2, r.y2, kPrimaryButton,
                                     true, false, kClickRestoreDelayMs, 0)) {
        kLog.warning("the game window vanished; a button press was dropped");
    }
    return !screen_.mouse().GaveWay();
}

bool ActionExecutor::Yielded() {
    Mouse& mouse = screen_.mouse();
    if (!mouse.GaveWay() && !mouse.UserOnOwnWindow()) {
        return false;
    }
    kLog.info("the pointer is on velmora's own window: play waits until it leaves, and the rest "
              "of the list is dropped");
    WaitForTheHand();
    return true;
}

// StopReason is part of the condition so that switching play off in the dialog ends the wait even
// while the pointer still rests on it.
void ActionExecutor::WaitForTheHand() {
    // The dialog's events go on meanwhile, so the user's click reaches it.
    while (screen_.mouse().PointerOnOwnWindow() && StopReason() == nullptr) {
        wait_.WaitPumping(kHandPollMs);
    }
}

// Compares FirstTarget with that of the previous click. The first click on a new spot sets the
// count to 0, clicks two to five raise it to 4, and the sixth reaches kStuckRepeats and sets
// StuckInScene. A different target, another phase or an already set flag starts the count over.
void ActionExecutor::CountRepeat() {
    Context& ctx = screen_.context();
    const Point first = ctx.FirstTarget();
    if (PointsEqual(lastClick_.x, lastClick_.y, first.x, first.y) && !ctx.StuckInScene &&
        ctx.GamePhase == kPhaseScene) {
        if (++sameClickCount_ >= kStuckRepeats) {
            ctx.StuckInScene = true;
            sameClickCount_ = 0;
        }
    } else {
        sameClickCount_ = 0;
    }
    lastClick_ = first;
}

bool ActionExecutor::ClickTargets() {
    Context& ctx = screen_.context();
    for (const Point p : ctx.TargetPoints) {
        // The margin is tested at two opposite corners: a target at (100, 50) needs both (97, 47)
        // and (103, 53) inside. An unsuitable slot is passed over and the next one tried.
        if (IsEmpty(p) || !Inside(p.x - kEdgeMarginPx, p.y - kEdgeMarginPx) ||
            !Inside(p.x + kEdgeMarginPx, p.y + kEdgeMarginPx)) {
            continue;
        }
        // A click that gave way leaves before CountRepeat and RecordSceneClick, so neither the
        // repeat count nor the history includes it.
        if (!Click(p)) {
            return !Yielded();
        }
        CountRepeat();
        // Only the grid game takes every target in one go.
        if (ctx.GamePhase != kPhaseGrid) {
            break;
        }
    }
    // Recorded before the hand is checked, so a completed click still counts when the user's
    // pointer arrives just afterwards.
    if (ctx.GamePhase == kPhaseScene) {
        RecordSceneClick();
    }
    if (Yielded()) {
        return false;
    }
    // Only a real pop-up box spot is worth waiting for; both empty is no box.
    const Point first = ctx.FirstTarget();
    if (!IsEmpty(first) && PointsEqual(first.x, first.y, ctx.PopboxPoint.x, ctx.PopboxPoint.y)) {
        return WaitAndRecheck(kPopboxOpenMs);
    }
    return true;
}

void ActionExecutor::RecordSceneClick() {
    Context& ctx = screen_.context();
    const Point first = ctx.FirstTarget();
    // The count is taken before the point is stored, so SceneClickCount grows only on revisits:
    // clicks on A, B, A add 0, 0 and 1.
    const auto repeats =
        std::count(ctx.SceneClickHistory.begin(), ctx.SceneClickHistory.end(), first);
    if (repeats == 0) {
        ctx.SceneClickHistory.push_back(first);
    }
    ctx.SceneClickCount += static_cast<int>(repeats);
    // The history is emptied as a whole once it passes the limit, including the point just added,
    // so earlier spots count as new again.
    if (ctx.SceneClickHistory.size() > kSceneHistoryLimit) {
        ctx.SceneClickHistory.clear();
    }
    // Moves the next fallback plan on to another spot; PlanTargets swaps the slot at this index to
    // the front and wraps the index when it runs past the candidates.
    if (ctx.FallbackActive) {
        ++ctx.FallbackIndex;
    }
    ctx.SceneClicked = true;
}

bool ActionExecutor::Move(bool markAbsent) {
    Context& ctx = screen_.context();
    const Point a = ctx.FirstTarget();
    const Point b = ctx.SecondTarget();
    // Both ends and their margins inside: a drag between them stays inside too.
    const bool inside = Inside(a.x - kEdgeMarginPx, a.y - kEdgeMarginPx) &&
                        Inside(a.x + kEdgeMarginPx, a.y + kEdgeMarginPx) &&
                        Inside(b.x - kEdgeMarginPx, b.y - kEdgeMarginPx) &&
                        Inside(b.x + kEdgeMarginPx, b.y + kEdgeMarginPx);
    // The pair is spent whether or not the move is made; the next scan gives new ones.
    ctx.PairPoints.clear();
    if (!inside) {
        return true;
    }
    if (IsColumnGamePhase(ctx.GamePhase)) {
        // Set before the drag, so the request stands even when the drag gives way halfway.
        ctx.RelearnCellHash = true;
        Drag(a, b, 20, 100, 20, 20);
        return !Yielded();
    }
    bool made = false;
    if (ctx.GamePhase == kPhaseMatchPieces) {
        made = Drag(a, b, 20, 100, 20, 20);
    } else {
        // The second click is made only if the first was completed.
        made = Click(a) && Click(b);
    }
    // Without the mini-game mark the piece went astray: put it back.
    if (made && markAbsent) {
        // The return drag decides the result anew: if it gives way, made turns false and
        // PieceAnchor is kept.
        made = Drag(b, a, 150, 150, 150, 150);
    }
    // A move cut short leaves the piece the scan found where it was.
    if (made) {
        ctx.PieceAnchor = kNoPoint;
    }
    return !Yielded();
}

bool ActionExecutor::PressElement(int code) {
    Context& ctx = screen_.context();
    // The index is unchecked here; ExecuteActions has already limited the code to 0 up to
    // kProbeCount - 1.
    const Rect r = screen_.ProbeRects[static_cast<std::size_t>(code)];
    // The press lands at most one pixel before x2 and y2.
    if (Inside(r.x1, r.y1) && Inside(std::max(r.x1, r.x2 - 1), std::max(r.y1, r.y2 - 1))) {
        Press(r);
        if (Yielded()) {
            return false;
        }
    }
    if (ctx.GamePhase == kPhaseMainButton && code == kPosMainButton) {
        if (!WaitAndRecheck(kAfterMainButtonMs)) {
            return false;
        }
        // The origin is read after the wait, so a change made by pumped events is taken into
        // account. An origin of (500, 200) gives (149, 242).
        const Point followUp{screen_.originX + kMainFollowUpOffset.x,
                             screen_.originY + kMainFollowUpOffset.y};
        if (Inside(followUp.x, followUp.y)) {
            Click(followUp);
            if (Yielded()) {
                return false;
            }
        }
    }
    return true;
}
