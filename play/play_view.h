#pragma once
// The window the play loop shows itself in, as small as the loop needs it:
// the front end (Qt, Win32, or a test) implements it and does the painting.

#include "util/geometry.h"

namespace play {

class PlayView {
  public:
    virtual ~PlayView() = default;
    // Text line `line` (0 to 4) has new text to draw.
    virtual void RedrawTextLine(int line) = 0;
    // The status panel has changed and should be painted again.
    virtual void RepaintPanel() = 0;
    // AutoPlay switched on or off: the AutoPlay button shows STOP while on,
    // Show Hint and Play Hint are disabled while on (ButtonFacesFor).
    virtual void ShowAutoPlayState(bool on) = 0;
    // The bug-report window ("Send Bug Report") is open.
    virtual bool BugReportWindowOpen() = 0;
    // The window under screen point `screen` is the AutoPlay button.
    virtual bool IsAutoPlayButtonAt(Point screen) = 0;
    // Hide the dialog and show the tray icon.
    virtual void HideToTray() = 0;
};

} // namespace play
