#include "screen/mouse_input.h"

#include <cstdlib>
#include <optional>

using platform::MouseButton;

namespace {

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

int StepToward(int from, int to, int step) {
    return to > from ? from + step : from - step;
}

} // namespace

Point NormalisedMouseCoordinates(Point screen, platform::ScreenSize size) {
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

void Mouse::MoveMouseTo(int x, int y) {
    input_.MoveTo({x, y});
}

void Mouse::PressAndRelease(MouseButton button) {
    input_.SetButton(button, true);
    clock_.SleepMs(RandomPressMs());
    input_.SetButton(button, false);
}

bool Mouse::ClickAt(WindowId window, int x, int y, int button, bool restoreCursor, bool doubleClick,
                    int restoreDelayMs, int pressDelayMs) {
    const int code = ExchangeSwappedButton(button, input_.ButtonsSwapped());
    const auto info = desktop_.Describe(window);
    if (!info) {
        return false;
    }
    std::optional<Point> saved;
    if (restoreCursor) {
        saved = input_.PointerPosition();
    }
    MoveMouseTo(info->origin.x + x, info->origin.y + y);
    clock_.SleepMs(pressDelayMs);
    PressAndRelease(ClickButton(code));
    if (doubleClick) {
        clock_.SleepMs(10);
        PressAndRelease(ClickButton(code));
    }
    if (saved) {
        clock_.SleepMs(restoreDelayMs);
        MoveMouseTo(saved->x, saved->y);
    }
    return true;
}

bool Mouse::ClickInRect(WindowId window, int x1, int y1, int x2, int y2, int button,
                        bool restoreCursor, bool doubleClick, int restoreDelayMs,
                        int pressDelayMs) {
    const int x = x2 > x1 ? x1 + std::rand() % (x2 - x1) : x1;
    const int y = y2 > y1 ? y1 + std::rand() % (y2 - y1) : y1;
    return ClickAt(window, x, y, button, restoreCursor, doubleClick, restoreDelayMs, pressDelayMs);
}

bool Mouse::DragFromTo(WindowId window, int x1, int y1, int x2, int y2, int button,
                       bool restoreCursor, int restoreDelayMs, int holdDelayMs, int pressDelayMs,
                       bool threeSteps, int afterPressDelayMs) {
    const int code = ExchangeSwappedButton(button, input_.ButtonsSwapped());
    const auto info = desktop_.Describe(window);
    if (!info) {
        return false;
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

    MoveMouseTo(sx1, sy1);
    clock_.SleepMs(pressDelayMs);
    input_.SetButton(held, true);
    clock_.SleepMs(afterPressDelayMs);

    const int steps = threeSteps ? 3 : 2;
    const int stepX = std::abs(sx2 - sx1) / steps;
    const int stepY = std::abs(sy2 - sy1) / steps;
    MoveMouseTo(StepToward(sx1, sx2, stepX), StepToward(sy1, sy2, stepY));
    clock_.SleepMs(50);
    if (threeSteps) {
        MoveMouseTo(StepToward(sx1, sx2, 2 * stepX), StepToward(sy1, sy2, 2 * stepY));
        clock_.SleepMs(50);
    }
    MoveMouseTo(sx2 + 1, sy2 - 1);
    clock_.SleepMs(50);
    MoveMouseTo(sx2, sy2);
    clock_.SleepMs(100);
    clock_.SleepMs(RandomPressMs() + holdDelayMs);
    input_.SetButton(held, false);

    if (saved) {
        clock_.SleepMs(restoreDelayMs);
        MoveMouseTo(saved->x, saved->y);
    }
    return true;
}
