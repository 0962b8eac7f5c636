#pragma once
// Playing with the real pointer: moves, clicks and drags on the game window,
// paced like a person. Points are window coordinates of the window's outer
// rectangle (frame included), the coordinates the capture uses. The pointer
// is shared with the user: a gesture gives way as soon as the user's hand is
// on one of this program's own windows, so a click meant for the dialog is
// never fought and no press of ours lands there.

#include <optional>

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

    // One absolute move to a screen pixel; the pointer counts as placed there
    // by the program.
    void MoveMouseTo(int x, int y);
    // false when the window no longer exists; nothing is sent then. A click
    // that gives way to the user (see GaveWay) still answers true.
    bool ClickAt(WindowId window, int x, int y, int button, bool restoreCursor, bool doubleClick,
                 int restoreDelayMs, int pressDelayMs);
    // Clicks a random point with x1 <= x < x2 and y1 <= y < y2; a rectangle
    // without width or height is clicked on its x1 or y1 edge.
    bool ClickInRect(WindowId window, int x1, int y1, int x2, int y2, int button,
                     bool restoreCursor, bool doubleClick, int restoreDelayMs, int pressDelayMs);
    bool DragFromTo(WindowId window, int x1, int y1, int x2, int y2, int button, bool restoreCursor,
                    int restoreDelayMs, int holdDelayMs, int pressDelayMs, bool threeSteps,
                    int afterPressDelayMs);

    // The last ClickAt, ClickInRect or DragFromTo gave way before it was
    // complete, to the user's hand or to the program's own window lying
    // where it was to press: it sent no further step, released the button it
    // held and left the pointer where it was.
    bool GaveWay() const { return gaveWay_; }
    // The last ClickAt, ClickInRect or DragFromTo sent nothing at all: a
    // point it was to press lies on no monitor (a part of the game window
    // beyond the screen's edge), where a press would land elsewhere.
    bool Unseen() const { return unseen_; }
    // The user's hand is on one of this program's own windows: the pointer
    // lies over it and either was moved there since the program last placed
    // it, or the user holds a button the program does not. False when the
    // system cannot tell where the pointer is.
    bool UserOnOwnWindow();
    // The pointer lies over one of this program's own windows (overlays that
    // let clicks through do not count).
    bool PointerOnOwnWindow();
    // The pointer's present spot counts as placed by the program: play was
    // started from there, so a pointer resting on the program's window at
    // that spot does not hold the gestures back.
    void AcceptPointerWhereItIs();

  private:
    void PressAndRelease(platform::MouseButton button);
    // Whether a monitor shows the screen point; else marks the gesture Unseen.
    bool Seen(Point screen);
    bool OverOwnWindow(Point screen);
    // True while the gesture may take its next step; else releases the
    // button it holds and marks the gesture as having given way.
    bool MayGoOn();
    // MayGoOn, and the pointer is not over one of the program's own windows
    // at all: no press of ours ever lands there.
    bool MayPress();

    platform::Desktop& desktop_;
    platform::Input& input_;
    platform::Clock& clock_;
    // Where the program last put the pointer.
    std::optional<Point> placed_;
    // The button a drag holds down at this moment.
    std::optional<platform::MouseButton> holding_;
    bool gaveWay_ = false;
    bool unseen_ = false;
};
