// Top-level windows through the window manager's EWMH properties, or the
// window tree where no window manager runs or it keeps no client list.

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "platform/x11/x11_backend.h"

namespace platform::x11 {
namespace {

// The _NET_WM_DESKTOP of a window shown on every desktop.
constexpr unsigned long kAllDesktops = 0xFFFFFFFFul;

// Turns X windows into WindowInfo records, reading through the shared Connection. Windows can
// close between two calls, so lookups answer with nothing, false or a fallback. Where a manager
// puts a frame around a window, the top-level lookups give the client inside, found by ClientOf,
// not the frame.
class X11Desktop : public Desktop {
  public:
    explicit X11Desktop(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    std::vector<WindowInfo> TopLevelWindows() override;
    std::optional<WindowInfo> Describe(WindowId window) override;
    bool IsLive(WindowId window) override;
    WindowId DesktopWindow() override { return c_->root(); }
    WindowId ForegroundWindow() override;
    bool Activate(WindowId window) override;
    WindowId WindowAtPoint(Point screen) override;
    WindowId TopLevelAncestor(WindowId window) override;
    bool ResizeKeepingPosition(WindowId window, int width, int height) override;
    std::vector<WindowInfo> Descendants(WindowId window) override;
    std::vector<Rect> Monitors() override { return c_->Monitors(); }

  private:
    Display* d() const { return c_->display(); }
    // `parent` is None for the root. `children` run from the bottom of the stack to the top, an
    // order TopLevelWindows relies on.
    struct TreeLinks {
        Window parent;
        std::vector<Window> children;
    };
    std::optional<TreeLinks> QueryTree(Window window);
    std::vector<Window> Children(Window window);
    std::optional<Window> Parent(Window window);
    // The client window inside a window-manager frame (or the window itself).
    Window ClientOf(Window rootChild);
    WindowType TypeOf(Window window);
    bool Minimised(Window window);
    // Its input shape holds no rectangle: every click goes to the window below.
    bool ClickThrough(Window window);
    // The window manager keeps it on another desktop than the current one.
    bool OffDesktop(Window window);
    std::optional<WindowInfo> DescribeChild(Window window);

    std::shared_ptr<Connection> c_;
    // Input shapes came with SHAPE 1.1; asked once, on first use.
    std::optional<bool> inputShapes_;
};

std::optional<X11Desktop::TreeLinks> X11Desktop::QueryTree(Window window) {
    Window rootReturn = None;
    Window parent = None;
    Window* raw = nullptr;
    unsigned int count = 0;
    ErrorTrap trap(d());
    const Status ok = XQueryTree(d(), window, &rootReturn, &parent, &raw, &count);
    XPtr<Window> children(raw);
    if (trap.Failed() || !ok) {
        return std::nullopt;
    }
    TreeLinks links{parent, {}};
    if (children) {
        links.children.assign(children.get(), children.get() + count);
    }
    return links;
}

// A window that is gone looks like one without children, which lets the tree walks simply go on.
std::vector<Window> X11Desktop::Children(Window window) {
    auto links = QueryTree(window);
    return links ? std::move(links->children) : std::vector<Window>{};
}

std::optional<Window> X11Desktop::Parent(Window window) {
    auto links = QueryTree(window);
    if (!links) {
        return std::nullopt;
    }
    return links->parent;
}

// Searches breadth first for the nearest window carrying WM_STATE, the property a window manager
// sets on the clients it manages. The start is tested first, so an unframed client returns itself.
// The start also comes back when nothing is found, so a caller that must tell the two apart has to
// check WM_STATE itself.
Window X11Desktop::ClientOf(Window rootChild) {
    const Atom wmState = c_->atom("WM_STATE");
    std::deque<Window> queue{rootChild};
    while (!queue.empty()) {
        const Window w = queue.front();
        queue.pop_front();
        if (c_->LongProperty(w, "WM_STATE", wmState)) {
            return w;
        }
        for (Window child : Children(w)) {
            queue.push_back(child);
        }
    }
    return rootChild;
}

WindowType X11Desktop::TypeOf(Window window) {
    const auto types = c_->LongProperty(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (!types) {
        return WindowType::Normal;
    }
    static const std::pair<const char*, WindowType> kTypes[] = {
        {"_NET_WM_WINDOW_TYPE_NORMAL", WindowType::Normal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", WindowType::Dialog},
        {"_NET_WM_WINDOW_TYPE_UTILITY", WindowType::Utility},
        {"_NET_WM_WINDOW_TYPE_TOOLBAR", WindowType::Toolbar},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", WindowType::Desktop},
        {"_NET_WM_WINDOW_TYPE_DOCK", WindowType::Dock},
        {"_NET_WM_WINDOW_TYPE_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_COMBO", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", WindowType::Tooltip},
        {"_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowType::Notification},
        {"_NET_WM_WINDOW_TYPE_SPLASH", WindowType::Splash},
        {"_NET_WM_WINDOW_TYPE_DND", WindowType::Tooltip},
    };
    // The first type the window lists that we know decides, as for the WM.
    for (unsigned long t : *types) {
        // Unknown types are passed over: an unknown type followed by DOCK gives Dock. The atoms
        // come from the connection's cache, so a name costs a round trip only the first time.
        for (const auto& [name, type] : kTypes) {
            if (t == c_->atom(name)) {
                return type;
            }
        }
    }
    return WindowType::Normal;
}

// Either sign is enough: the hidden state of EWMH, or IconicState as the first item of the older
// WM_STATE.
bool X11Desktop::Minimised(Window window) {
    const auto state = c_->LongProperty(window, "_NET_WM_STATE", XA_ATOM);
    if (state) {
        const Atom hidden = c_->atom("_NET_WM_STATE_HIDDEN");
        if (std::find(state->begin(), state->end(), hidden) != state->end()) {
            return true;
        }
    }
    const Atom wmState = c_->atom("WM_STATE");
    const auto icccm = c_->LongProperty(window, "WM_STATE", wmState);
    return icccm && !icccm->empty() && (*icccm)[0] == IconicState;
}

bool X11Desktop::ClickThrough(Window window) {
    if (!inputShapes_) {
        int event = 0, error = 0, major = 0, minor = 0;
        inputShapes_ = XShapeQueryExtension(d(), &event, &error) &&
                       XShapeQueryVersion(d(), &major, &minor) &&
                       (major > 1 || (major == 1 && minor >= 1));
    }
    if (!*inputShapes_) {
        return false;
    }
    int count = 0;
    int ordering = 0;
    ErrorTrap trap(d());
    XPtr<XRectangle> rectangles(XShapeGetRectangles(d(), window, ShapeInput, &count, &ordering));
    // A window that never set an input shape reports one rectangle, its own area, so a count of 0
    // means the shape was emptied. A failed call leaves 0 as well, hence the trap is asked first.
    return !trap.Failed() && count == 0;
}

bool X11Desktop::OffDesktop(Window window) {
    const auto desktop = c_->LongProperty(window, "_NET_WM_DESKTOP", XA_CARDINAL);
    // Xlib hands 32-bit items over in longs, sign-extended on some systems.
    if (!desktop || desktop->empty() || ((*desktop)[0] & kAllDesktops) == kAllDesktops) {
        return false;
    }
    const auto current = c_->LongProperty(c_->root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    // With the window on 2 and 0 current, the numbers differ; only then is the window manager
    // looked for, which spares its property reads for windows on the current desktop.
    if (!current || current->empty() ||
        ((*current)[0] & kAllDesktops) == ((*desktop)[0] & kAllDesktops)) {
        return false;
    }
    // A window manager that has gone leaves its desktops behind, meaning nothing.
    return c_->HasWindowManager();
}

// Measures the outer rectangle, frame included, and gathers the properties the window rules go by.
// Only a failed geometry query means no result; a missing title, class or type leaves an empty or
// default value, since windows need not set them.
std::optional<WindowInfo> X11Desktop::Describe(WindowId id) {
    const Window window = static_cast<Window>(id);
    if (window == None) {
        return std::nullopt;
    }
    XWindowAttributes attrs{};
    Window child = None;
    int clientX = 0;
    int clientY = 0;
    {
        ErrorTrap trap(d());
        const Status ok = XGetWindowAttributes(d(), window, &attrs);
        // Gives the root position of the client's inner corner, inside its border. The attributes
        // hold a position relative to the parent, which may be a frame.
        const Bool translated =
            XTranslateCoordinates(d(), window, c_->root(), 0, 0, &clientX, &clientY, &child);
        if (trap.Failed() || !ok || !translated) {
            return std::nullopt;
        }
    }
    WindowInfo info;
    info.id = id;

    XClassHint hint{};
    {
        ErrorTrap trap(d());
        const Status ok = XGetClassHint(d(), window, &hint);
        XPtr<char> name(hint.res_name);
        XPtr<char> cls(hint.res_class);
        if (!trap.Failed() && ok) {
            info.instanceName = name ? name.get() : "";
            info.className = cls ? cls.get() : "";
        }
    }
    auto title = c_->TextProperty(window, "_NET_WM_NAME");
    if (!title || title->empty()) {
        title = c_->TextProperty(window, "WM_NAME");
    }
    info.title = title.value_or("");

    // The frame the window manager drew around the client belongs to the window.
    long left = 0, right = 0, top = 0, bottom = 0;
    // The numbers come in the order left, right, top, bottom; a list of another length counts as
    // no frame.
    if (const auto extents = c_->LongProperty(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        extents && extents->size() == 4) {
        left = static_cast<long>((*extents)[0]);
        right = static_cast<long>((*extents)[1]);
        top = static_cast<long>((*extents)[2]);
        bottom = static_cast<long>((*extents)[3]);
    }
    // Steps back over border and frame from the inner corner. A client at (105,130), 800 by 600,
    // without border and with extents 5, 5, 30, 5 gives origin (100,100) and 810 by 635.
    info.origin = {clientX - attrs.border_width - static_cast<int>(left),
                   clientY - attrs.border_width - static_cast<int>(top)};
    info.width = attrs.width + 2 * attrs.border_width + static_cast<int>(left + right);
    info.height = attrs.height + 2 * attrs.border_width + static_cast<int>(top + bottom);
    info.minimised = Minimised(window);
    // Minimising usually unmaps the window, so the map state alone would make it look hidden;
    // `minimised` tells the two apart.
    info.visible = attrs.map_state == IsViewable || info.minimised;
    info.type = TypeOf(window);
    info.clickThrough = ClickThrough(window);
    info.offDesktop = OffDesktop(window);
    if (const auto pid = c_->LongProperty(window, "_NET_WM_PID", XA_CARDINAL);
        pid && !pid->empty()) {
        info.ownProcess = static_cast<pid_t>((*pid)[0]) == getpid();
    }
    return info;
}

std::vector<WindowInfo> X11Desktop::TopLevelWindows() {
    std::vector<Window> bottomUp;
    const bool managed = c_->HasWindowManager();
    std::optional<std::vector<unsigned long>> list;
    if (managed) {
        list = c_->LongProperty(c_->root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    }
    // An empty list is taken as it stands and gives no windows; only a missing one leads to the
    // tree.
    if (list) {
        for (unsigned long w : *list) {
            bottomUp.push_back(static_cast<Window>(w));
        }
    } else {
        // Without a client list (no window manager, or one that keeps none,
        // as XWayland's under weston) the root's children are the top-level
        // windows, bottom first; menus and tool tips bypass management.
        const Atom wmState = c_->atom("WM_STATE");
        for (Window w : Children(c_->root())) {
            XWindowAttributes attrs{};
            {
                ErrorTrap trap(d());
                // Override-redirect windows are the menus and tool tips meant above, and InputOnly
                // windows have no picture. A window closed meanwhile is skipped as well.
                if (!XGetWindowAttributes(d(), w, &attrs) || trap.Failed() ||
                    attrs.override_redirect || attrs.c_class != InputOutput) {
                    continue;
                }
            }
            if (!managed) {
                bottomUp.push_back(w);
                continue;
            }
            // A manager's frame holds its client; a window without a managed
            // client inside is the manager's own.
            const Window client = ClientOf(w);
            // ClientOf returns `w` both for an unframed client and when it finds none; WM_STATE on
            // `w` separates the two.
            if (client != w || c_->LongProperty(w, "WM_STATE", wmState)) {
                bottomUp.push_back(client);
            }
        }
    }
    std::vector<WindowInfo> out;
    // Both sources list the bottom window first, so walking backwards puts the topmost one first
    // in the result.
    for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it) {
        // A window closed since the list was read is skipped.
        if (auto info = Describe(*it)) {
            out.push_back(std::move(*info));
        }
    }
    return out;
}

bool X11Desktop::IsLive(WindowId id) {
    if (id == kNoWindow) {
        return false;
    }
    XWindowAttributes attrs{};
    ErrorTrap trap(d());
    const Status ok = XGetWindowAttributes(d(), static_cast<Window>(id), &attrs);
    return !trap.Failed() && ok;
}

WindowId X11Desktop::ForegroundWindow() {
    if (c_->HasWindowManager()) {
        const auto active = c_->LongProperty(c_->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active && !active->empty() ? (*active)[0] : kNoWindow;
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d(), &focus, &revert);
    if (focus == None || focus == PointerRoot) {
        return kNoWindow;
    }
    // The focus may sit on a child deep inside the program's window, so climb to the top-level
    // one.
    return TopLevelAncestor(focus);
}

// True means the request went out, not that the window is in front: a window manager may refuse or
// delay it. Without a manager the server is told directly.
bool X11Desktop::Activate(WindowId id) {
    const Window window = static_cast<Window>(id);
    if (!IsLive(id)) {
        return false;
    }
    if (c_->HasWindowManager()) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = c_->atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // a request on the user's behalf
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d(), c_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        ErrorTrap trap(d());
        XRaiseWindow(d(), window);
        XSetInputFocus(d(), window, RevertToParent, CurrentTime);
    }
    // No reply is awaited after XSendEvent, so without the flush the message could stay in Xlib's
    // buffer.
    XFlush(d());
    return true;
}

WindowId X11Desktop::WindowAtPoint(Point p) {
    Window child = None;
    int x = 0;
    int y = 0;
    ErrorTrap trap(d());
    // Translating from root to root leaves the point as it is; the call is made for `child`, the
    // root's child under the point, which may be a frame.
    XTranslateCoordinates(d(), c_->root(), c_->root(), p.x, p.y, &x, &y, &child);
    if (trap.Failed()) {
        return kNoWindow;
    }
    return child == None ? c_->root() : ClientOf(child);
}

WindowId X11Desktop::TopLevelAncestor(WindowId id) {
    Window window = static_cast<Window>(id);
    if (window == c_->root()) {
        return id;
    }
    // Climbs to the root's child, then goes down to the client: from a widget in a client in a
    // frame, `window` ends on the frame and ClientOf returns the client. The bound of 64 keeps the
    // climb finite while other programs rearrange the tree; past it, or when a window vanishes,
    // the id comes back unchanged.
    for (int depth = 0; depth < 64; ++depth) {
        const auto parent = Parent(window);
        if (!parent || *parent == None) {
            return id;
        }
        if (*parent == c_->root()) {
            return ClientOf(window);
        }
        window = *parent;
    }
    return id;
}

bool X11Desktop::ResizeKeepingPosition(WindowId id, int width, int height) {
    const auto info = Describe(id);
    if (!info) {
        return false;
    }
    XWindowAttributes attrs{};
    ErrorTrap trap(d());
    XGetWindowAttributes(d(), static_cast<Window>(id), &attrs);
    // The wanted size is the outer one; the client gets it less the frame.
    const int clientW = width - (info->width - attrs.width);
    // With an outer height of 635 and a client of 600, 35 belong to frame and border, so a wanted
    // 700 leaves the client 665.
    const int clientH = height - (info->height - attrs.height);
    // X refuses a size of zero, and a negative one would turn into a huge unsigned number.
    if (clientW < 1 || clientH < 1) {
        return false;
    }
    XResizeWindow(d(), static_cast<Window>(id), static_cast<unsigned>(clientW),
                  static_cast<unsigned>(clientH));
    // Says only that the server accepted the request; a window manager may still grant another
    // size, so a caller that needs the exact size has to measure again.
    return !trap.Failed();
}

// A lighter Describe for windows inside a program's own: it reads no frame, class or type, leaving
// those fields at their defaults, and the origin is the inner corner.
std::optional<WindowInfo> X11Desktop::DescribeChild(Window window) {
    XWindowAttributes attrs{};
    Window child = None;
    int x = 0;
    int y = 0;
    ErrorTrap trap(d());
    if (!XGetWindowAttributes(d(), window, &attrs) ||
        !XTranslateCoordinates(d(), window, c_->root(), 0, 0, &x, &y, &child) || trap.Failed()) {
        return std::nullopt;
    }
    WindowInfo info;
    info.id = window;
    info.origin = {x, y};
    info.width = attrs.width;
    info.height = attrs.height;
    info.visible = attrs.map_state == IsViewable;
    info.title = c_->TextProperty(window, "WM_NAME").value_or("");
    return info;
}

// Walks level by level, so a parent comes before its children; `id` itself is left out.
std::vector<WindowInfo> X11Desktop::Descendants(WindowId id) {
    std::vector<WindowInfo> out;
    std::deque<Window> queue;
    for (Window c : Children(static_cast<Window>(id))) {
        queue.push_back(c);
    }
    // The limit bounds the work on a huge tree, as each entry costs several round trips.
    while (!queue.empty() && out.size() < 4096) {
        const Window w = queue.front();
        queue.pop_front();
        if (auto info = DescribeChild(w)) {
            out.push_back(std::move(*info));
        }
        for (Window c : Children(w)) {
            queue.push_back(c);
        }
    }
    return out;
}

} // namespace

std::unique_ptr<Desktop> MakeDesktop(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11Desktop>(std::move(connection));
}

} // namespace platform::x11
