// The hint ring on X11: an override-redirect window shaped to the ring, whose
// input shape is empty so every click passes to the window beneath. Its
// picture is the window's background pixmap, so the server repaints it
// without our help and no event loop is needed.

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/x11_backend.h"
#include "util/log.h"

namespace platform::x11 {
namespace {

// Keeps one small window for the hint ring and reuses it for as long as the overlay lives. The
// first request to show a ring creates the window; a change of radius redraws and recuts it; a
// call with the same radius only moves and raises it. Hiding unmaps the window but keeps it, with
// its shape and picture, for the next call. The window is also listed with the shared connection,
// where the screen capture code finds it and takes it down during a grab. A failed creation is
// remembered, so later calls return quietly.
const Logger kLog("platform");

class X11HintOverlay : public HintOverlay {
  public:
    explicit X11HintOverlay(std::shared_ptr<Connection> c) : c_(std::move(c)) {}
    // The window leaves the connection's overlay list before it is destroyed, so a capture never
    // walks over a dead window id. The connection is shared and may live on, so the flush sends
    // the buffered request now.
    ~X11HintOverlay() override {
        if (window_) {
            c_->RemoveOverlay(window_.get());
            window_.reset();
            XFlush(c_->display());
        }
    }
    X11HintOverlay(const X11HintOverlay&) = delete;
    X11HintOverlay& operator=(const X11HintOverlay&) = delete;

    void ShowRing(Point centre, int radiusPx) override {
        const int radius = std::clamp(radiusPx, kHintRingMinRadiusPx, kHintRingMaxRadiusPx);
        if (radius != radiusPx) {
            kLog.warning("hint ring radius " + std::to_string(radiusPx) + " px is out of range; " +
                         "drawing " + std::to_string(radius) + " px");
        }
        if (!EnsureWindow()) {
            return;
        }
        Display* d = c_->display();
        ErrorTrap trap(d);
        // A ring of unchanged radius skips the drawing, since the server still holds its shape and
        // background.
        if (radius != radius_ && !Reshape(radius)) {
            return;
        }
        // The box is 2 * radius + 1 wide, so the middle pixel has index radius. A centre of (100,
        // 80) with radius 10 puts the corner at (90, 70), and the box covers x from 90 to 110.
        XMoveWindow(d, window_.get(), centre.x - radius, centre.y - radius);
        XMapRaised(d, window_.get());
        visible_ = !trap.Failed();
        if (!visible_) {
            kLog.warning("the X server refused to show the hint ring");
        }
    }

    void Hide() override {
        // Nothing is sent for a ring that was never created or is already down.
        if (!window_ || !visible_) {
            return;
        }
        XUnmapWindow(c_->display(), window_.get());
        // Waits until the server has handled the unmap, so the ring is off the screen when the
        // caller goes on.
        XSync(c_->display(), False);
        visible_ = false;
    }

    bool Visible() const override { return visible_; }

  private:
    // Creates the window on first use; false, logged once, when the server
    // cannot make it click-through.
    bool EnsureWindow() {
        if (window_) {
            return true;
        }
        // A failure is final for this object: one warning, then no further tries.
        if (unusable_) {
            return false;
        }
        Display* d = c_->display();
        int event = 0, error = 0, major = 0, minor = 0;
        // Input shapes came with SHAPE 1.1; without them the ring would take clicks.
        if (!XShapeQueryExtension(d, &event, &error) || !XShapeQueryVersion(d, &major, &minor) ||
            major < 1 || (major == 1 && minor < 1)) {
            kLog.warning("the X server has no SHAPE 1.1 extension: the hint ring stays off");
            unusable_ = true;
            return false;
        }
        ErrorTrap trap(d);
        XSetWindowAttributes attrs{};
        // The window manager leaves such a window alone: no frame, no placement, no focus.
        attrs.override_redirect = True;
        attrs.background_pixel = PixelOf(d, c_->screen(), kHintRingEdge);
        attrs.event_mask = NoEventMask;
        WindowOwner window(d,
                           XCreateWindow(d, c_->root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                         CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs));
        // Zero rectangles with ShapeSet make the input region empty rather than leaving it at its
        // default, the whole window.
        XShapeCombineRectangles(d, window.get(), ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        XClassHint hint{};
        std::string instance = "velmora-hint", cls = "Velmora";
        hint.res_name = instance.data();
        hint.res_class = cls.data();
        XSetClassHint(d, window.get(), &hint);
        // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so
        // the pid is widened first.
        const long pid = static_cast<long>(getpid());
        XChangeProperty(d, window.get(), c_->atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        if (trap.Failed() || !window) {
            kLog.warning("cannot create the hint ring window");
            unusable_ = true;
            return false;
        }
        // The member is set only after every step has worked, so a window_ that is set is one
        // ready for Reshape.
        window_ = std::move(window);
        c_->AddOverlay(window_.get());
        // Zero means not shaped yet: the 1 by 1 window must go through Reshape before it can show
        // a ring.
        radius_ = 0;
        return true;
    }

    // Resizes the window to the ring's box, cuts it to the ring and paints
    // the ring into its background.
    bool Reshape(int radius) {
        Display* d = c_->display();
        const int side = 2 * radius + 1;
        std::vector<XRectangle> spans;
        // With no data and a line length of 0, Xlib works out bytes_per_line itself from the depth
        // and the 32-bit padding; the allocation below depends on that value.
        XImagePtr picture(XCreateImage(
            d, DefaultVisual(d, c_->screen()), static_cast<unsigned>(DefaultDepth(d, c_->screen())),
            ZPixmap, 0, nullptr, static_cast<unsigned>(side), static_cast<unsigned>(side), 32, 0));
        if (!picture) {
            kLog.warning("cannot draw the hint ring");
            return false;
        }
        // XDestroyImage frees the pixels with free().
        picture->data = static_cast<char*>(
            std::calloc(static_cast<std::size_t>(picture->bytes_per_line), side));
        if (!picture->data) {
            return false;
        }
        const unsigned long fill = PixelOf(d, c_->screen(), kHintRingFill);
        const unsigned long edge = PixelOf(d, c_->screen(), kHintRingEdge);
        for (int y = 0; y < side; ++y) {
            int runStart = -1;
            // Runs one step past the row, where the part counts as Outside, so a run that touches
            // the right edge is closed too. With side 21, a run starting at 18 ends at x = 21 and
            // gives a span 3 wide. Pixels outside the ring stay zero and are cut away by the
            // shape.
            for (int x = 0; x <= side; ++x) {
                const RingPart part =
                    x < side ? RingPartAt(x - radius, y - radius, radius) : RingPart::Outside;
                if (part != RingPart::Outside) {
                    XPutPixel(picture.get(), x, y, part == RingPart::Fill ? fill : edge);
                    if (runStart < 0) {
                        runStart = x;
                    }
                } else if (runStart >= 0) {
                    spans.push_back({static_cast<short>(runStart), static_cast<short>(y),
                                     static_cast<unsigned short>(x - runStart), 1});
                    runStart = -1;
                }
            }
        }
        PixmapOwner pixmap(d, XCreatePixmap(d, c_->root(), static_cast<unsigned>(side),
                                            static_cast<unsigned>(side),
                                            static_cast<unsigned>(DefaultDepth(d, c_->screen()))));
        GcPtr gc(XCreateGC(d, pixmap.get(), 0, nullptr), GcDeleter{d});
        XPutImage(d, pixmap.get(), gc.get(), picture.get(), 0, 0, 0, 0, static_cast<unsigned>(side),
                  static_cast<unsigned>(side));
        XResizeWindow(d, window_.get(), static_cast<unsigned>(side), static_cast<unsigned>(side));
        // YXBanded promises rectangles sorted by y, then x, all of one height within a row. The
        // loops above produce just that order, so a change to them must keep it or pass Unsorted.
        XShapeCombineRectangles(d, window_.get(), ShapeBounding, 0, 0, spans.data(),
                                static_cast<int>(spans.size()), ShapeSet, YXBanded);
        // The server keeps its own reference; ours goes with `pixmap`.
        XSetWindowBackgroundPixmap(d, window_.get(), pixmap.get());
        // A new background is not painted by itself; clearing the window draws it if the ring is
        // already on the screen.
        XClearWindow(d, window_.get());
        // Recorded last, so an early return above leaves the old radius and the next call tries
        // again.
        radius_ = radius;
        return true;
    }

    std::shared_ptr<Connection> c_;
    WindowOwner window_;
    int radius_ = 0;
    bool visible_ = false;
    bool unusable_ = false;
};

} // namespace

// Makes no X request: the window waits for the first ShowRing.
std::unique_ptr<HintOverlay> MakeHintOverlay(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11HintOverlay>(std::move(connection));
}

} // namespace platform::x11
