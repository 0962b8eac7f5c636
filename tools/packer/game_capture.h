#pragma once
// A screenshot of the game taken now: the window velmora would play in is
// found on the current desktop and its contents captured, as velmora
// captures them while it plays.

#include <string>

#include "screen/image/image.h"

struct GameCapture {
    Image picture;     // empty on failure
    std::string error; // why there is no picture: no desktop, no game window
};

// Captures the game window; never clicks or raises it.
GameCapture CaptureGameNow();
