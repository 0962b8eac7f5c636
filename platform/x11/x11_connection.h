#pragma once
// The one Xlib connection the backend shares, the owners of every X resource
// it hands out, and a scoped trap for errors of windows that vanish mid-call.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/geometry.h"

namespace platform::x11 {

struct DisplayCloser {
    void operator()(Display* d) const {
        if (d) {
            XCloseDisplay(d);
        }
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Memory Xlib allocated for us: properties, class hints, child lists.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) {
            XFree(p);
        }
    }
};
template <typename T> using XPtr = std::unique_ptr<T, XFreeDeleter>;

struct XImageDeleter {
    void operator()(XImage* image) const {
        if (image) {
            XDestroyImage(image);
        }
    }
};
using XImagePtr = std::unique_ptr<XImage, XImageDeleter>;

// A server-side resource named by an id (window, pixmap), freed with
// `Free` when its owner goes. The display must outlive it.
template <auto Free> class OwnedXid {
  public:
    OwnedXid() = default;
    OwnedXid(Display* display, XID id) : display_(display), id_(id) {}
    ~OwnedXid() { reset(); }
    OwnedXid(OwnedXid&& other) noexcept
        : display_(other.display_), id_(std::exchange(other.id_, None)) {}
    OwnedXid& operator=(OwnedXid&& other) noexcept {
        if (this != &other) {
            reset();
            display_ = other.display_;
            id_ = std::exchange(other.id_, None);
        }
        return *this;
    }
    OwnedXid(const OwnedXid&) = delete;
    OwnedXid& operator=(const OwnedXid&) = delete;

    XID get() const { return id_; }
    explicit operator bool() const { return id_ != None; }
    void reset() {
        if (id_ != None) {
            Free(display_, id_);
            id_ = None;
        }
    }

  private:
    Display* display_ = nullptr;
    XID id_ = None;
};
using WindowOwner = OwnedXid<XDestroyWindow>;
using PixmapOwner = OwnedXid<XFreePixmap>;

struct GcDeleter {
    Display* display;
    void operator()(GC gc) const {
        if (gc) {
            XFreeGC(display, gc);
        }
    }
};
using GcPtr = std::unique_ptr<std::remove_pointer_t<GC>, GcDeleter>;

// The pixel value of a colour in the screen's default (true-colour) visual.
unsigned long PixelOf(Display* display, int screen, Colour colour);

class Connection {
  public:
    // Null with the reason in `problem` when the display cannot be opened.
    static std::shared_ptr<Connection> Open(std::string& problem);

    Display* display() const { return display_.get(); }
    Window root() const { return root_; }
    int screen() const { return screen_; }
    Atom atom(const char* name);

    // A property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when absent.
    std::optional<std::vector<unsigned long>> LongProperty(Window window, const char* name,
                                                           Atom type);
    // A text property; UTF8_STRING or STRING.
    std::optional<std::string> TextProperty(Window window, const char* name);
    // The running window manager's check window, None when none runs.
    bool HasWindowManager();
    // The server is XWayland: its root holds no picture of the windows, so
    // each window is read from its own drawable. Asked once.
    bool RootHoldsNoPicture();
    // Reads each window from its own drawable (true) or from the root
    // (false) from now on, whatever the server is; for measuring the two.
    void ReadWindowsFromOwnDrawables(bool own) { rootless_ = own; }
    // The RandR monitors' rectangles (both edges included), in screen pixels;
    // the whole root where RandR 1.5 is missing or lists no monitor.
    std::vector<Rect> Monitors();

    // Windows of ours drawn over the game (the hint ring). Captures and
    // window lookups on this connection look through them.
    void AddOverlay(Window window);
    void RemoveOverlay(Window window);
    const std::vector<Window>& overlays() const { return overlays_; }
    bool IsOverlay(Window window) const;

  private:
    explicit Connection(DisplayPtr display);
    DisplayPtr display_;
    Window root_ = None;
    int screen_ = 0;
    std::map<std::string, Atom> atoms_;
    std::vector<Window> overlays_;
    std::optional<bool> rootless_;
};

// Errors raised while it lives are recorded instead of ending the process;
// the previous handler is back in place when it goes, once every error of
// the calls made meanwhile is in (a round trip only when some are unanswered).
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server's answer to every call so far, then tells
    // whether any failed.
    bool Failed();

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    bool outerFailed_;
};

} // namespace platform::x11
