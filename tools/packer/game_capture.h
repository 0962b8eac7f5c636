#pragma once
// A screenshot of the game taken now: the window velmora would play in is
// found on the current desktop and its contents captured, as velmora
// captures them while it plays.

#include <string>

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "screen/image/image.h"

struct GameCapture {
    Image picture;     // empty on failure
    std::string error; // why there is no picture: no desktop, no game window
};

// Captures the game window of the desktop velmora would play on; never
// clicks or raises it.
GameCapture CaptureGameNow();

// The same on the given desktop. The packer's own windows are never taken
// for the game's, and where one lies over the game nothing is captured.
GameCapture CaptureGameFrom(platform::Desktop& desktop, platform::Screen& screen,
                            platform::Input& input, platform::Clock& clock);
