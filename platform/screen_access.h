#pragma once
// Pictures straight from the screen, and the diagnostic outline on a window.

#include "platform/window_id.h"
#include "screen/image/image.h"
#include "util/geometry.h"

namespace platform {

class Screen {
  public:
    virtual ~Screen() = default;
    // The inclusive screen rectangle as a picture of its size; pixels beyond
    // the screen's edge are black. Empty only for a rectangle without pixels.
    virtual Image Capture(const Rect& screenRect) = 0;
    // The same picture, written into `picture`, whose memory is reused when
    // it is large enough: for the caller that captures every frame.
    virtual void CaptureInto(const Rect& screenRect, Image& picture) {
        picture = Capture(screenRect);
    }
    // The same picture of a window's screen rectangle, for a screen whose
    // whole cannot be read (a rootless X server under Wayland): there it
    // comes from the window's own drawable, black beyond the window.
    virtual void CaptureWindowInto(WindowId /*window*/, const Rect& screenRect, Image& picture) {
        CaptureInto(screenRect, picture);
    }
    // Outlines a rectangle (window coordinates of the outer rectangle) on the
    // live window, one pixel wide. Diagnostics only: the next repaint removes it.
    virtual void DrawFrameOnWindow(WindowId window, const Rect& windowRect, Colour pen) = 0;
};

} // namespace platform
