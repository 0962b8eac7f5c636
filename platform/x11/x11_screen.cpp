// Screen pictures through MIT-SHM, one shared segment kept while the size
// stays, and plain XGetImage where shared memory is not available.

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/capture_area.h"
#include "platform/x11/x11_backend.h"
#include "util/log.h"

namespace platform::x11 {
namespace {

// Grabs a screen rectangle, or part of one window, into a caller's image with three bytes per
// pixel. Each capture first has the wanted rectangle cut to an area that can be read, then tries
// the shared segment, then XGetImage, and blackens the image if both fail. Grabs from the root
// window take our own overlays down first. The segment is kept between calls and replaced when the
// size changes; if one cannot be created, shared memory stays off for that screen object.
const Logger kLog("platform");

// One shared-memory picture the server writes into. The segment is removed
// right after both sides attached, so it disappears with the last detach
// even if this process dies.
class ShmImage {
  public:
    // Each step needs the one before: the image header gives the line length, that gives the
    // segment size, and the server can attach only to an existing segment. On failure it returns
    // null, and the destructor undoes whatever was reached.
    static std::unique_ptr<ShmImage> Create(Display* d, int screen, int width, int height) {
        std::unique_ptr<ShmImage> s(new ShmImage(d));
        s->image_.reset(XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen),
                                        ZPixmap, nullptr, &s->info_, width, height));
        if (!s->image_) {
            return nullptr;
        }
        const std::size_t bytes =
            static_cast<std::size_t>(s->image_->bytes_per_line) * static_cast<std::size_t>(height);
        s->info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (s->info_.shmid < 0) {
            return nullptr;
        }
        void* addr = shmat(s->info_.shmid, nullptr, 0);
        // shmat reports failure as -1, not null. The removal further down is not reached from
        // here, so the segment is removed now or it would outlast the process.
        if (addr == reinterpret_cast<void*>(-1)) {
            shmctl(s->info_.shmid, IPC_RMID, nullptr);
            s->info_.shmid = -1;
            return nullptr;
        }
        s->info_.shmaddr = s->image_->data = static_cast<char*>(addr);
        s->info_.readOnly = False;
        {
            ErrorTrap trap(d);
            // XShmAttach only queues the request. A refusal, for instance from a server on another
            // machine, comes back later as an X error, so the trap has to be asked as well.
            s->attached_ = XShmAttach(d, &s->info_) && !trap.Failed();
        }
        shmctl(s->info_.shmid, IPC_RMID, nullptr);
        if (!s->attached_) {
            return nullptr;
        }
        return s;
    }

    // Also runs on a half-built object, so each part is checked. The server detaches first, while
    // info_ still describes the segment, and our own mapping goes last.
    ~ShmImage() {
        if (attached_) {
            ErrorTrap trap(display_);
            XShmDetach(display_, &info_);
        }
        if (image_) {
            image_->data = nullptr; // the segment is not Xlib's to free
        }
        image_.reset();
        if (info_.shmaddr) {
            shmdt(info_.shmaddr);
        }
    }

    XImage* image() const { return image_.get(); }

  private:
    // Zero is a valid segment id, so -1 marks that there is none.
    explicit ShmImage(Display* d) : display_(d) { info_.shmid = -1; }
    Display* display_;
    XShmSegmentInfo info_{};
    XImagePtr image_;
    bool attached_ = false;
};

// Counts the zero bits below a colour mask: 0xFF00 gives 8. An empty mask gives 0; without that
// test the loop would never end.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Copies an X picture into `out` at (dx, dy), dropping the fourth byte of
// 32-bit pixels.
void CopyPixels(const XImage& src, Image& out, int dx, int dy) {
    // With these masks and the low byte first, a pixel lies in memory as blue, green, red and a
    // spare byte. The output has the same order, so rows can be copied without taking pixels
    // apart.
    const bool bgrx = src.bits_per_pixel == 32 && src.red_mask == 0xFF0000 &&
                      src.green_mask == 0xFF00 && src.blue_mask == 0xFF &&
                      src.byte_order == LSBFirst;
    for (int y = 0; y < src.height; ++y) {
        // There is no bounds check here: the caller must pass an offset at which the whole source
        // fits into out.
        std::uint8_t* dst = out.row(dy + y) + 3 * dx;
        if (bgrx) {
            const auto* s = reinterpret_cast<const std::uint8_t*>(src.data) +
                            static_cast<std::size_t>(y) * src.bytes_per_line;
            // Four bytes written per pixel, the fourth overwritten by the next
            // pixel; the last pixel of the row copies only its three.
            int x = 0;
            for (; x + 1 < src.width; ++x, s += 4, dst += 3) {
                std::memcpy(dst, s, 4);
            }
            if (x < src.width) {
                std::memcpy(dst, s, 3);
            }
            continue;
        }
        const int rs = ShiftOf(src.red_mask), gs = ShiftOf(src.green_mask),
                  bs = ShiftOf(src.blue_mask);
        // The shifted mask is also the channel's largest value, used below to stretch it to 0 to
        // 255. A 5-bit red mask 0xF800 has shift 11 and maximum 31, so 31 becomes 255 and 16
        // becomes 131. A channel with an empty mask is divided by 1 and reads 0.
        const unsigned long rm = src.red_mask >> rs, gm = src.green_mask >> gs,
                            bm = src.blue_mask >> bs;
        for (int x = 0; x < src.width; ++x, dst += 3) {
            const unsigned long p = XGetPixel(const_cast<XImage*>(&src), x, y);
            dst[0] = static_cast<std::uint8_t>(((p >> bs) & bm) * 255 / (bm ? bm : 1));
            dst[1] = static_cast<std::uint8_t>(((p >> gs) & gm) * 255 / (gm ? gm : 1));
            dst[2] = static_cast<std::uint8_t>(((p >> rs) & rm) * 255 / (rm ? rm : 1));
        }
    }
}

// A screen area holding no pixel.
constexpr Rect kNoPixels{0, 0, -1, -1};

// How long the windows beneath a just-hidden overlay get to repaint the few
// pixels it covered before the grab.
constexpr int kOverlayRepaintMs = 20;

// Takes our own overlays that cross a screen rectangle off the screen for the
// life of this object, so a grab never reads the hint ring; puts them back on
// top afterwards.
class OverlaysHidden {
  public:
    OverlaysHidden(Connection& c, int x1, int y1, int x2, int y2) : c_(c) {
        if (c_.overlays().empty()) {
            return;
        }
        Display* d = c_.display();
        ErrorTrap trap(d);
        for (Window w : c_.overlays()) {
            XWindowAttributes a{};
            // An overlay that is not on the screen is left out of hidden_, so the destructor does
            // not bring up a ring that Hide took down.
            if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) {
                continue;
            }
            // x2 and y2 belong to the area, while a.x + a.width is one past the window. A window
            // at x = 100 with width 21 covers 100 to 120, so it is skipped for an area ending at
            // 99 or starting at 121.
            if (a.x > x2 || a.y > y2 || a.x + a.width <= x1 || a.y + a.height <= y1) {
                continue;
            }
            XUnmapWindow(d, w);
            hidden_.push_back(w);
        }
        // The wait is paid only when something was really taken down. The sync comes first, so the
        // pause starts after the server has handled the unmaps.
        if (!hidden_.empty()) {
            XSync(d, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(kOverlayRepaintMs));
        }
    }
    ~OverlaysHidden() {
        if (hidden_.empty()) {
            return;
        }
        ErrorTrap trap(c_.display());
        for (Window w : hidden_) {
            XMapRaised(c_.display(), w);
        }
    }
    OverlaysHidden(const OverlaysHidden&) = delete;
    OverlaysHidden& operator=(const OverlaysHidden&) = delete;

  private:
    Connection& c_;
    std::vector<Window> hidden_;
};

class X11Screen : public Screen {
  public:
    X11Screen(std::shared_ptr<Connection> c, bool useShm) : c_(std::move(c)) {
        // Shared memory needs both the caller's wish and the server's extension; CaptureShm may
        // still turn it off later.
        useShm_ = useShm && XShmQueryExtension(c_->display());
    }

    Image Capture(const Rect& r) override {
        Image out;
        CaptureInto(r, out);
        return out;
    }

    void CaptureInto(const Rect& r, Image& out) override {
        Display* d = c_->display();
        // Rectangle bounds are inclusive, hence the - 1: a 1920 by 1080 screen is 0, 0 to 1919,
        // 1079. No area means there is nothing to grab.
        const auto area = PrepareCapture(
            r, {0, 0, DisplayWidth(d, c_->screen()) - 1, DisplayHeight(d, c_->screen()) - 1}, out);
        if (!area) {
            return;
        }
        const int x1 = area->x1, y1 = area->y1, x2 = area->x2, y2 = area->y2;
        const int w = area->width(), h = area->height();
        // Must stay a named object in this scope: it keeps the overlays down through both ways of
        // grabbing and puts them back on return.
        const OverlaysHidden hidden(*c_, x1, y1, x2, y2);
        if (useShm_ && CaptureShm(c_->root(), x1, y1, w, h)) {
            // The area may start later than the request. If r starts at x = -10 and the area at 0,
            // the pixels go in at column 10.
            CopyPixels(*shm_->image(), out, x1 - r.x1, y1 - r.y1);
            return;
        }
        ErrorTrap trap(d);
        XImagePtr image(XGetImage(d, c_->root(), x1, y1, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap));
        if (image && !trap.Failed()) {
            CopyPixels(*image, out, x1 - r.x1, y1 - r.y1);
        } else {
            out.fill(0); // a failed grab reads black, never stale memory
        }
    }

    void CaptureWindowInto(WindowId window, const Rect& r, Image& out) override {
        // The window itself is read only when the root has no picture to give; otherwise this is
        // an ordinary screen grab, overlays hidden.
        if (!c_->RootHoldsNoPicture()) {
            CaptureInto(r, out);
            return;
        }
        Display* d = c_->display();
        const Window w = static_cast<Window>(window);
        XWindowAttributes attrs{};
        int wx = 0;
        int wy = 0;
        {
            // The window belongs to another program and can vanish between any two requests, so X
            // errors are caught here and count as a window that is gone.
            ErrorTrap trap(d);
            Window child = None;
            if (!XGetWindowAttributes(d, w, &attrs) ||
                !XTranslateCoordinates(d, w, c_->root(), 0, 0, &wx, &wy, &child) || trap.Failed() ||
                attrs.map_state != IsViewable) {
                // A window gone or unmapped reads black.
                PrepareCapture(r, kNoPixels, out);
                return;
            }
        }
        const auto area =
            PrepareCapture(r, {wx, wy, wx + attrs.width - 1, wy + attrs.height - 1}, out);
        if (!area) {
            return;
        }
        // r is in screen coordinates, but the grab wants them relative to the window. For a window
        // at (200, 100), an area starting at (250, 130) is read from (50, 30).
        const int x = area->x1 - wx, y = area->y1 - wy;
        const int width = area->width(), height = area->height();
        if (useShm_ && CaptureShm(w, x, y, width, height)) {
            CopyPixels(*shm_->image(), out, area->x1 - r.x1, area->y1 - r.y1);
            return;
        }
        ErrorTrap trap(d);
        XImagePtr image(XGetImage(d, w, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap));
        if (image && !trap.Failed()) {
            CopyPixels(*image, out, area->x1 - r.x1, area->y1 - r.y1);
        } else {
            out.fill(0);
        }
    }

    void DrawFrameOnWindow(WindowId window, const Rect& rect, Colour pen) override {
        auto desktop = MakeDesktop(c_);
        const auto info = desktop->Describe(window);
        if (!info) {
            return;
        }
        Display* d = c_->display();
        XGCValues values{};
        // Drawing on the root is normally clipped by the windows above it; this mode draws across
        // them, so the frame shows on the target.
        values.subwindow_mode = IncludeInferiors;
        values.foreground = PixelOf(d, c_->screen(), pen);
        GcPtr gc(XCreateGC(d, c_->root(), GCSubwindowMode | GCForeground, &values), GcDeleter{d});
        const int x = info->origin.x + rect.x1;
        const int y = info->origin.y + rect.y1;
        // XDrawRectangle's outline covers one pixel more than the width it is given, so x2 - x1 is
        // right for inclusive bounds: 5 to 15 passes 10 and touches both columns.
        XDrawRectangle(d, c_->root(), gc.get(), x, y, static_cast<unsigned>(rect.x2 - rect.x1),
                       static_cast<unsigned>(rect.y2 - rect.y1));
        XFlush(d);
    }

  private:
    bool CaptureShm(Drawable from, int x, int y, int w, int h) {
        Display* d = c_->display();
        // XShmGetImage fills the whole image and takes no size, so the segment must match the area
        // exactly. The old one is released before the new one is made. Callers that alternate
        // between sizes pay for a new segment each time.
        if (!shm_ || shm_->image()->width != w || shm_->image()->height != h) {
            shm_.reset();
            shm_ = ShmImage::Create(d, c_->screen(), w, h);
            if (!shm_) {
                kLog.warning("MIT-SHM unavailable, capturing with XGetImage");
                useShm_ = false;
                return false;
            }
        }
        ErrorTrap trap(d);
        const Bool ok = XShmGetImage(d, from, shm_->image(), x, y, AllPlanes);
        // A failed grab returns false but keeps the segment and useShm_, so just this picture goes
        // through XGetImage.
        return ok && !trap.Failed();
    }

    std::shared_ptr<Connection> c_;
    bool useShm_ = false;
    std::unique_ptr<ShmImage> shm_;
};

} // namespace

std::unique_ptr<Screen> MakeScreen(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11Screen>(std::move(connection), true);
}

// Never tries shared memory, even where the server offers it: every grab uses XGetImage.
std::unique_ptr<Screen> MakePlainScreen(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11Screen>(std::move(connection), false);
}

} // namespace platform::x11
