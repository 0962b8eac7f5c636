#pragma once
// The window system the program runs on, opened once at start-up.

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/hint_overlay.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "platform/stop_key.h"

namespace platform {

struct Platform {
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Input> input;
    std::unique_ptr<Clock> clock;
    // The click-through hint ring over the game; never seen by `screen`
    // captures nor answered by `desktop` lookups.
    std::unique_ptr<HintOverlay> overlay;
    // The key combination that stops play from anywhere on the desktop.
    std::unique_ptr<StopKey> stopKey;
    // Empty when the window system answered; else why it did not.
    std::string problem;
    // The desktop is a Wayland session seen through XWayland: only windows
    // of X11 clients can be found, captured and clicked.
    bool waylandSession = false;

    bool available() const { return problem.empty(); }
};

// The native backend when the window system can be reached, else a null
// platform (no windows, black captures, input ignored, no ring) with the reason in
// `problem`. Never null members.
std::unique_ptr<Platform> OpenPlatform();

// The null platform on its own, e.g. for tools without a display.
std::unique_ptr<Platform> OpenNullPlatform(std::string problem);

// A stop key that takes every chord and is never pressed, where no key can
// reach the program.
std::unique_ptr<StopKey> MakeNullStopKey();

// Real waits and the steady clock's milliseconds.
std::unique_ptr<Clock> MakeSteadyClock();

} // namespace platform
