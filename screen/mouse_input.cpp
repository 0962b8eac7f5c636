/*
 * Turns points in window coordinates into screen pixels by adding the window's origin, and plays
 * them as moves, presses and sleeps. A gesture clears its two outcome flags, resolves the button,
 * checks that its points are on a monitor, then asks permission again after its waits, since the
 * user may act meanwhile. Those checks compare the pointer with the spot last placed, so a
 * gesture's moves go through MoveMouseTo, which records it. A drag also records the button it
 * holds, so that giving way can release it.
 */
#include "screen/mouse_input.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "util/log.h"

using platform::MouseButton;

namespace {

const Logger kLog("screen");

// 8 to 15 ms: a press as long as a quick human one, never the same twice.
int RandomPressMs() {
    return 8 + std::rand() % 8;
}

MouseButton ClickButton(int code) {
    switch (code) {
    case kPrimaryButton:
        return MouseButton::Left;
    case kSecondaryButton:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

// The step has no sign; the direction comes from comparing the ends. Equal ends take the minus
// branch, which changes nothing in a drag because the step is then 0.
int StepToward(int from, int to, int step) {
    return to > from ? from + step : from - step;
}

// Absolute moves may land a pixel off the asked spot (Windows' 0..65535
// scale); farther than this, the pointer was moved by someone else.
constexpr int kPlacedSlackPx = 2;

bool NearlyAt(Point p, Point q) {
    return std::abs(p.x - q.x) <= kPlacedSlackPx && std::abs(p.y - q.y) <= kPlacedSlackPx;
}

constexpr MouseButton kAllButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

} // namespace

Point NormalisedMouseCoordinates(Point screen, platform::ScreenSize size) {
    // Dividing by size - 1 spreads the pixels over the whole scale: at width 1920, x = 960 gives
    // 32784. A side of one pixel or less gives 0 instead of a division by zero.
    const double sx = size.width > 1 ? 65535.0 / (size.width - 1) : 0.0;
    const double sy = size.height > 1 ? 65535.0 / (size.height - 1) : 0.0;
    return {static_cast<int>(sx * screen.x), static_cast<int>(sy * screen.y)};
}

int ExchangeSwappedButton(int code, bool swapped) {
    if (!swapped) {
        return code;
    }
    if (code == kPrimaryButton) {
        return kSecondaryButton;
    }
    if (code == kSecondaryButton) {
        return kPrimaryButton;
    }
    return code;
}

bool IsPrimaryButtonDown(platform::Input& input) {
    return input.IsButtonHeld(input.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

bool Mouse::Seen(Point screen) {
    if (platform::OnSomeMonitor(screen, desktop_.Monitors())) {
        return true;
    }
    unseen_ = true;
    kLog.debug("no press at " + std::to_string(screen.x) + "," + std::to_string(screen.y) +
               ": no monitor shows that point");
    return false;
}

void Mouse::MoveMouseTo(int x, int y) {
    input_.MoveTo({x, y});
    // The asked spot is kept, not the one the pointer reached, so comparisons with it need
    // NearlyAt's slack.
    placed_ = Point{x, y};
}

bool Mouse::OverOwnWindow(Point screen) {
    const WindowId under = desktop_.WindowAtPoint(screen);
    if (under == kNoWindow) {
        return false;
    }
    // The window under the point may be a child, so ownership is asked of its top-level ancestor.
    const auto info = desktop_.Describe(desktop_.TopLevelAncestor(under));
    return info && info->ownProcess && !info->clickThrough;
}

bool Mouse::PointerOnOwnWindow() {
    const auto at = input_.PointerPosition();
    return at && OverOwnWindow(*at);
}

bool Mouse::UserOnOwnWindow() {
    const auto at = input_.PointerPosition();
    if (!at) {
        return false;
    }
    // Until something has been placed, position proves nothing and only a held button can show the
    // user's hand.
    bool usersHand = placed_ && !NearlyAt(*at, *placed_);
    for (const MouseButton button : kAllButtons) {
        if (usersHand) {
            break;
        }
        // An empty holding_ differs from all buttons, so outside a drag any held button counts as
        // the user's.
        usersHand = button != holding_ && input_.IsButtonHeld(button);
    }
    // The window lookup costs the most, so it comes last.
    return usersHand && OverOwnWindow(*at);
}

void Mouse::AcceptPointerWhereItIs() {
    // If the position cannot be read, placed_ becomes empty and only held buttons count until the
    // next move.
    placed_ = input_.PointerPosition();
}

bool Mouse::MayGoOn() {
    if (!UserOnOwnWindow()) {
        return true;
    }
    // Nothing is left held: the user's click must reach the dialog.
    if (holding_) {
        input_.SetButton(*holding_, false);
        holding_.reset();
    }
    gaveWay_ = true;
    return false;
}

bool Mouse::MayPress() {
    if (!MayGoOn()) {
        return false;
    }
    // Not even where the program put the pointer itself: its own window may
    // lie over the game there.
    if (PointerOnOwnWindow()) {
        // Both callers ask before pressing, so there is no held button to release here.
        gaveWay_ = true;
        return false;
    }
    return true;
}

// holding_ stays unset because no check runs between this press and its release.
void Mouse::PressAndRelease(MouseButton button) {
    input_.SetButton(button, true);
    clock_.SleepMs(RandomPressMs());
    input_.SetButton(button, false);
}

bool Mouse::ClickAt(WindowId window, int x, int y, int button, bool restoreCursor, bool doubleClick,
                    int restoreDelayMs, int pressDelayMs) {
    gaveWay_ = false;
    unseen_ = false;
    // With swapped buttons, code 0 becomes 1 and so sends the right button, which then acts as
    // primary.
    const int code = ExchangeSwappedButton(button, input_.ButtonsSwapped());
    const auto info = desktop_.Describe(window);
    if (!info) {
        return false;
    }
    if (!Seen({info->origin.x + x, info->origin.y + y})) {
        // True only says that the window was found; Unseen and GaveWay tell whether the click was
        // carried out.
        return true;
    }
    std::optional<Point> saved;
    if (restoreCursor) {
        saved = input_.PointerPosition();
    }
    if (!MayGoOn()) {
        return true;
    }
    MoveMouseTo(info->origin.x + x, info->origin.y + y);
    clock_.SleepMs(pressDelayMs);
    if (!MayPress()) {
        return true;
    }
    PressAndRelease(ClickButton(code));
    if (doubleClick) {
        clock_.SleepMs(10);
        // Giving way here leaves a single click already sent.
        if (!MayPress()) {
            return true;
        }
        PressAndRelease(ClickButton(code));
    }
    if (saved) {
        clock_.SleepMs(restoreDelayMs);
        // The click is done; the pointer is simply not taken back from the user.
        if (!UserOnOwnWindow()) {
            MoveMouseTo(saved->x, saved->y);
        }
    }
    return true;
}

bool Mouse::ClickInRect(WindowId window, int x1, int y1, int x2, int y2, int button,
                        bool restoreCursor, bool doubleClick, int restoreDelayMs,
                        int pressDelayMs) {
    // The test also keeps the divisor above zero for empty or inverted rectangles.
    const int x = x2 > x1 ? x1 + std::rand() % (x2 - x1) : x1;
    const int y = y2 > y1 ? y1 + std::rand() % (y2 - y1) : y1;
    return ClickAt(window, x, y, button, restoreCursor, doubleClick, restoreDelayMs, pressDelayMs);
}

bool Mouse::DragFromTo(WindowId window, int x1, int y1, int x2, int y2, int button,
                       bool restoreCursor, int restoreDelayMs, int holdDelayMs, int pressDelayMs,
                       bool threeSteps, int afterPressDelayMs) {
    gaveWay_ = false;
    unseen_ = false;
    const int code = ExchangeSwappedButton(button, input_.ButtonsSwapped());
    const auto info = desktop_.Describe(window);
    if (!info) {
        return false;
    }
    // Both ends are checked before the press, so no drag starts towards an end that cannot be
    // seen.
    if (!Seen({info->origin.x + x1, info->origin.y + y1}) ||
        !Seen({info->origin.x + x2, info->origin.y + y2})) {
        return true;
    }
    // Drags hold the left button for the primary code and the right one otherwise.
    const MouseButton held = code == kPrimaryButton ? MouseButton::Left : MouseButton::Right;
    std::optional<Point> saved;
    if (restoreCursor) {
        saved = input_.PointerPosition();
    }
    const int ox = info->origin.x;
    const int oy = info->origin.y;
    const int sx1 = ox + x1, sy1 = oy + y1, sx2 = ox + x2, sy2 = oy + y2;

    if (!MayGoOn()) {
        return true;
    }
    MoveMouseTo(sx1, sy1);
    clock_.SleepMs(pressDelayMs);
    if (!MayPress()) {
        return true;
    }
    input_.SetButton(held, true);
    // Set right after the press: from here MayGoOn can release the button, and UserOnOwnWindow
    // does not mistake it for the user's.
    holding_ = held;
    clock_.SleepMs(afterPressDelayMs);

    // Every step first makes sure the user's hand has not come to our window.
    const int steps = threeSteps ? 3 : 2;
    // From x 100 to 400 in three steps, stepX is 100 and the pointer visits 200, 300, 401 and
    // finally 400; in two steps it visits 250, 401 and 400.
    const int stepX = std::abs(sx2 - sx1) / steps;
    const int stepY = std::abs(sy2 - sy1) / steps;
    std::vector<Point> path{{StepToward(sx1, sx2, stepX), StepToward(sy1, sy2, stepY)}};
    if (threeSteps) {
        path.push_back({StepToward(sx1, sx2, 2 * stepX), StepToward(sy1, sy2, 2 * stepY)});
    }
    // One pixel right of and above the target, so the last move still shifts the pointer on both
    // axes.
    path.push_back({sx2 + 1, sy2 - 1});
    for (const Point p : path) {
        if (!MayGoOn()) {
            return true;
        }
        MoveMouseTo(p.x, p.y);
        clock_.SleepMs(50);
    }
    if (!MayGoOn()) {
        return true;
    }
    MoveMouseTo(sx2, sy2);
    clock_.SleepMs(100);
    if (!MayGoOn()) {
        return true;
    }
    clock_.SleepMs(RandomPressMs() + holdDelayMs);
    if (!MayGoOn()) {
        return true;
    }
    // Reached only by a completed drag; the earlier exits after the press go through MayGoOn,
    // which has already released the button.
    input_.SetButton(held, false);
    holding_.reset();

    if (saved) {
        clock_.SleepMs(restoreDelayMs);
        if (!UserOnOwnWindow()) {
            MoveMouseTo(saved->x, saved->y);
        }
    }
    return true;
}
