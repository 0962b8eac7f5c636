#pragma once
// Playing with the real pointer: moves, clicks and drags on the game window,
// paced like a person. Points are window coordinates of the window's outer
// rectangle (frame included), the coordinates the capture uses.

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/window_id.h"
#include "util/geometry.h"

// Button codes of the callers: 0 primary, 1 secondary, 2 middle.
constexpr int kPrimaryButton = 0;
constexpr int kSecondaryButton = 1;
constexpr int kMiddleButton = 2;

// The 0..65535 absolute mouse coordinates of a screen pixel, as a Windows
// input record carries them; truncated toward zero, negatives kept.
Point NormalisedMouseCoordinates(Point screen, platform::ScreenSize size);

// Codes 0 and 1 trade places when the user swapped the buttons.
int ExchangeSwappedButton(int code, bool swapped);

// The user is holding the button that acts as primary right now.
bool IsPrimaryButtonDown(platform::Input& input);

class Mouse {
  public:
    Mouse(platform::Desktop& desktop, platform::Input& input, platform::Clock& clock)
        : desktop_(desktop), input_(input), clock_(clock) {}

    // One absolute move to a screen pixel.
    void MoveMouseTo(int x, int y);
    // false when the window no longer exists; nothing is sent then.
    bool ClickAt(WindowId window, int x, int y, int button, bool restoreCursor, bool doubleClick,
                 int restoreDelayMs, int pressDelayMs);
    // Clicks a random point with x1 <= x < x2 and y1 <= y < y2; a rectangle
    // without width or height is clicked on its x1 or y1 edge.
    bool ClickInRect(WindowId window, int x1, int y1, int x2, int y2, int button,
                     bool restoreCursor, bool doubleClick, int restoreDelayMs, int pressDelayMs);
    bool DragFromTo(WindowId window, int x1, int y1, int x2, int y2, int button, bool restoreCursor,
                    int restoreDelayMs, int holdDelayMs, int pressDelayMs, bool threeSteps,
                    int afterPressDelayMs);

  private:
    void PressAndRelease(platform::MouseButton button);

    platform::Desktop& desktop_;
    platform::Input& input_;
    platform::Clock& clock_;
};
