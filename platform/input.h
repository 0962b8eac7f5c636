#pragma once
// Synthesised mouse and keys, and what the input queue tells about the
// pointer, the buttons and the screen.

#include <cstdint>
#include <optional>
#include <vector>

#include "util/geometry.h"

namespace platform {

// Physical buttons, as the hardware numbers them (before any swapping).
enum class MouseButton { Left = 1, Right, Middle };

// The only keys the program ever types: the zoom reset Ctrl+0.
enum class Key { Control = 1, Digit0 };

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Input {
  public:
    virtual ~Input() = default;
    // Moves the pointer to an absolute screen pixel.
    virtual void MoveTo(Point screen) = 0;
    // Presses or releases a button where the pointer is.
    virtual void SetButton(MouseButton button, bool down) = 0;
    virtual void SetKey(Key key, bool down) = 0;
    virtual std::optional<Point> PointerPosition() = 0;
    // The physical button is held down at this moment.
    virtual bool IsButtonHeld(MouseButton button) = 0;
    // Ctrl is held now, or the user pressed it since the previous call (a tap
    // between two calls counts); the call clears that memory. The program's
    // own SetKey presses are not the user's and are not remembered.
    virtual bool WasControlPressed() = 0;
    // Where the user pressed the primary button (screen pixels, oldest first)
    // since the previous call, anywhere on the screen; the call clears them.
    // The program's own SetButton presses are not the user's and never show.
    virtual std::vector<Point> TakeUserPrimaryPresses() = 0;
    // The user swapped the primary and secondary buttons (left-handed mouse).
    virtual bool ButtonsSwapped() = 0;
    virtual ScreenSize GetScreenSize() = 0;
};

// The waits of the gestures and the tick count, injectable so that tests
// record the waits instead of sleeping.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual void SleepMs(int delayMs) = 0;
    // Milliseconds of a monotonic clock, wrapping at 2^32.
    virtual std::uint32_t TickMs() = 0;
};

} // namespace platform
