/*
 * Opens the X display and answers the backend's questions about it: atoms, window properties,
 * monitors, whether a window manager runs and whether the root shows the windows. Other programs'
 * windows can vanish at any time, so property reads run inside an ErrorTrap and turn a failure
 * into an empty result. Traps share one flag and may nest. Atoms and the XWayland answer are
 * cached, while properties and monitors are read afresh.
 */
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "util/log.h"

namespace platform::x11 {
namespace {

// The trap's flag; only the dialog's thread talks to the X server.
bool gTrapFailed = false;

int RecordError(Display*, XErrorEvent*) {
    gTrapFailed = true;
    return 0;
}

const Logger kLog("platform");

// The name XWayland gives each of its outputs, followed by a number.
constexpr std::string_view kXWaylandOutputPrefix = "XWAYLAND";

// Xlib ends the process once this returns; the log says why first.
int LostServer(Display* display) {
    kLog.error(std::string("lost the connection to the X server ") + DisplayString(display) +
               "; ending");
    return 0;
}

// Counts the zero bits below the mask: 0xF800 gives 11. A mask of 0 gives 0 instead of looping
// forever.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

unsigned long PixelOf(Display* display, int screen, Colour colour) {
    Visual* v = DefaultVisual(display, screen);
    // Scales 0..255 to the mask's own width, then moves it into place. With mask 0xF800 the shift
    // is 11 and max is 31, so 128 becomes 128 * 31 / 255 = 15 and the result is 0x7800.
    auto scale = [](std::uint8_t value, unsigned long mask) {
        const int shift = ShiftOf(mask);
        const unsigned long max = mask >> shift;
        return ((value * max / 255) << shift) & mask;
    };
    return scale(RedOf(colour), v->red_mask) | scale(GreenOf(colour), v->green_mask) |
           scale(BlueOf(colour), v->blue_mask);
}

std::shared_ptr<Connection> Connection::Open(std::string& problem) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        problem = "DISPLAY is not set: no X display to work on";
        return nullptr;
    }
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        problem = std::string("cannot open X display ") + name;
        return nullptr;
    }
    // The handler is the process's, not the display's: set it once.
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { XSetIOErrorHandler(LostServer); });
    return std::shared_ptr<Connection>(new Connection(std::move(display)));
}

Connection::Connection(DisplayPtr display) : display_(std::move(display)) {
    screen_ = DefaultScreen(display_.get());
    root_ = RootWindow(display_.get(), screen_);
}

Atom Connection::atom(const char* name) {
    auto it = atoms_.find(name);
    if (it != atoms_.end()) {
        return it->second;
    }
    // False creates an atom the server does not know yet, so an unknown name gets an id too.
    // Asking costs a round trip, hence the cache.
    const Atom a = XInternAtom(display(), name, False);
    atoms_.emplace(name, a);
    return a;
}

std::optional<std::vector<unsigned long>> Connection::LongProperty(Window window, const char* name,
                                                                   Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    ErrorTrap trap(display());
    // The length counts 32-bit units, so at most 4096 items come back. An absent property has type
    // None and fails the type check below; one that exists without items gives an empty vector, so
    // callers test for both.
    const int status = XGetWindowProperty(display(), window, atom(name), 0, 4096, False, type,
                                          &actualType, &format, &count, &after, &raw);
    XPtr<unsigned char> data(raw);
    if (trap.Failed() || status != Success || !data || format != 32 || actualType != type) {
        return std::nullopt;
    }
    // Xlib hands 32-bit items out as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data.get());
    return std::vector<unsigned long>(items, items + count);
}

std::optional<std::string> Connection::TextProperty(Window window, const char* name) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    ErrorTrap trap(display());
    // 1024 units of 32 bits are at most 4096 bytes. With format 8, `count` is in bytes, and they
    // are passed on in the property's own encoding.
    const int status =
        XGetWindowProperty(display(), window, atom(name), 0, 1024, False, AnyPropertyType,
                           &actualType, &format, &count, &after, &raw);
    XPtr<unsigned char> data(raw);
    if (trap.Failed() || status != Success || !data || format != 8) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(data.get()), count);
}

bool Connection::HasWindowManager() {
    const auto check = LongProperty(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check || check->empty()) {
        return false;
    }
    // A stale check window left by a window manager that has gone.
    const auto self =
        LongProperty(static_cast<Window>((*check)[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // A live manager's check window names itself: if the root says 0x400001, that window must say
    // 0x400001 too. If it is gone, the read gives nothing and the answer is no.
    return self && !self->empty() && (*self)[0] == (*check)[0];
}

bool Connection::RootHoldsNoPicture() {
    if (rootless_) {
        return *rootless_;
    }
    // Stored before the questions, so the early returns below also leave a lasting no and the
    // server is not asked again.
    rootless_ = false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display(), &eventBase, &errorBase)) {
        return false;
    }
    ErrorTrap trap(display());
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display(), root_);
    if (!resources || trap.Failed()) {
        return false;
    }
    // XWayland names every output after itself.
    for (int i = 0; i < resources->noutput && !*rootless_; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display(), resources, resources->outputs[i]);
        if (output) {
            rootless_ = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                            .substr(0, kXWaylandOutputPrefix.size()) == kXWaylandOutputPrefix;
            XRRFreeOutputInfo(output);
        }
    }
    XRRFreeScreenResources(resources);
    if (*rootless_) {
        kLog.info("the X server is XWayland: windows are captured from their own pictures");
    }
    return *rootless_;
}

std::vector<Rect> Connection::Monitors() {
    const Rect wholeRoot{0, 0, DisplayWidth(display(), screen_) - 1,
                         DisplayHeight(display(), screen_) - 1};
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitors came with RandR 1.5.
    if (!XRRQueryExtension(display(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display(), &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
        return {wholeRoot};
    }
    ErrorTrap trap(display());
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display(), root_, True, &count);
    std::vector<Rect> out;
    for (int i = 0; monitors && i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width > 0 && m.height > 0) {
            // RandR gives a size, Rect wants the last pixel: x 1920 with width 1280 gives x2 3199.
            out.push_back({m.x, m.y, m.x + m.width - 1, m.y + m.height - 1});
        }
    }
    if (monitors) {
        XRRFreeMonitors(monitors);
    }
    if (trap.Failed() || out.empty()) {
        return {wholeRoot};
    }
    return out;
}

void Connection::AddOverlay(Window window) {
    if (!IsOverlay(window)) {
        overlays_.push_back(window);
    }
}

void Connection::RemoveOverlay(Window window) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), window), overlays_.end());
}

bool Connection::IsOverlay(Window window) const {
    return std::find(overlays_.begin(), overlays_.end(), window) != overlays_.end();
}

namespace {

// A round trip is needed only while requests wait for their answer: a call
// that returned a reply (or failed) has had every earlier error delivered.
void SyncIfPending(Display* display) {
    // NextRequest is the number the coming request will get. With 10 answered and 11 next, nothing
    // is open; with 8 answered, 9 and 10 are, and XSync waits for them.
    if (LastKnownRequestProcessed(display) + 1 < NextRequest(display)) {
        XSync(display, False);
    }
}

} // namespace

// Syncing before the switch sends errors of earlier calls to the handler they belong to. The outer
// trap's flag is set aside, so an inner trap starts clear.
ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previous_(nullptr), outerFailed_(false) {
    SyncIfPending(display_);
    outerFailed_ = gTrapFailed;
    gTrapFailed = false;
    previous_ = XSetErrorHandler(RecordError);
}

// Late errors must arrive while RecordError is still installed; only then does the outer trap get
// its flag back, untouched by errors in here. Nested traps must therefore end in reverse order of
// their creation.
ErrorTrap::~ErrorTrap() {
    SyncIfPending(display_);
    XSetErrorHandler(previous_);
    gTrapFailed = outerFailed_;
}

bool ErrorTrap::Failed() {
    SyncIfPending(display_);
    return gTrapFailed;
}

} // namespace platform::x11
