#pragma once
// The one Xlib connection the backend shares, the owners of every X resource
// it hands out, and a scoped trap for errors of windows that vanish mid-call.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

  private:
    explicit Connection(DisplayPtr display);
    DisplayPtr display_;
    Window root_ = None;
    int screen_ = 0;
    std::map<std::string, Atom> atoms_;
};

// Errors raised while it lives are recorded instead of ending the process;
// the previous handler is back in place when it goes, after a round trip
// that flushes out every error of the calls made meanwhile.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Syncs with the server, then tells whether any call failed so far.
    bool Failed();

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    bool outerFailed_;
};

} // namespace platform::x11
