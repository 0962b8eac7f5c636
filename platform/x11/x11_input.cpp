// Synthesised input through XTest; pointer and key state from the server,
// and the user's Ctrl presses and primary-button presses from XInput2 raw
// events.

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/x11/x11_backend.h"
#include "util/log.h"

namespace platform::x11 {
namespace {

const Logger kLog("platform");

bool IsControlKey(Display* d, int keycode) {
    const KeySym sym = XkbKeycodeToKeysym(d, static_cast<KeyCode>(keycode), 0, 0);
    return sym == XK_Control_L || sym == XK_Control_R;
}

bool ControlDown(Display* d) {
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (KeySym sym : {XK_Control_L, XK_Control_R}) {
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (code && (keys[code / 8] & (1 << (code % 8)))) {
            return true;
        }
    }
    return false;
}

// A connection of its own that hears every key press on the screen, whichever
// window has the focus; its queue holds nothing but those, so the shared
// connection's events are left alone. Null when the server has no XInput2.
DisplayPtr OpenKeyListener(Display* shared, int& opcode) {
    DisplayPtr d(XOpenDisplay(DisplayString(shared)));
    int event = 0, error = 0;
    int major = 2, minor = 2;
    if (!d || !XQueryExtension(d.get(), "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(d.get(), &major, &minor) != Success) {
        kLog.warning("no XInput2 raw key events: a Ctrl tap between two scans goes unseen");
        return nullptr;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(d.get(), DefaultRootWindow(d.get()), &mask, 1);
    XSync(d.get(), False);
    return d;
}

// How long the press listener sleeps between looks at its stop request.
constexpr int kPressPollMs = 50;
// Presses kept for a caller that stopped asking: the oldest go first.
constexpr std::size_t kMaxKeptPresses = 256;
// Physical buttons 1 to 3 are counted; index 0 is unused.
constexpr std::size_t kCountedButtons = 4;

// Hears every button press on the screen through XInput2 raw events, on a
// connection and a thread of its own: a raw event carries no position, so
// the pointer is asked at once, before the hand has moved on. Presses that
// the program synthesised itself are announced first and skipped.
class PressListener {
  public:
    // Null when the server has no XInput2.
    static std::unique_ptr<PressListener> Open(Display* shared) {
        DisplayPtr d(XOpenDisplay(DisplayString(shared)));
        int opcode = 0, event = 0, error = 0;
        int major = 2, minor = 2;
        if (!d || !XQueryExtension(d.get(), "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(d.get(), &major, &minor) != Success) {
            kLog.warning("no XInput2 raw button events: the player's presses go unseen");
            return nullptr;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
        XISelectEvents(d.get(), DefaultRootWindow(d.get()), &mask, 1);
        XSync(d.get(), False);
        return std::unique_ptr<PressListener>(new PressListener(std::move(d), opcode));
    }
    PressListener(const PressListener&) = delete;
    PressListener& operator=(const PressListener&) = delete;
    ~PressListener() {
        thread_.request_stop();
        thread_.join(); // before the connection closes
    }

    // The program is about to press physical button `button` itself.
    void ExpectOwnPress(unsigned int button) {
        if (button < kCountedButtons) {
            ++own_[button];
        }
    }
    void SetPrimary(unsigned int button) { primary_ = button; }
    std::vector<Point> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(presses_, {});
    }

  private:
    PressListener(DisplayPtr d, int opcode) : d_(std::move(d)), opcode_(opcode) {
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    void Run(const std::stop_token& stop) {
        pollfd fd{ConnectionNumber(d_.get()), POLLIN, 0};
        while (!stop.stop_requested()) {
            while (XPending(d_.get()) > 0) {
                XEvent event;
                XNextEvent(d_.get(), &event);
                XGenericEventCookie& cookie = event.xcookie;
                if (event.type != GenericEvent || !XGetEventData(d_.get(), &cookie)) {
                    continue;
                }
                if (cookie.extension == opcode_ && cookie.evtype == XI_RawButtonPress) {
                    Heard(static_cast<unsigned int>(static_cast<XIRawEvent*>(cookie.data)->detail));
                }
                XFreeEventData(d_.get(), &cookie);
            }
            poll(&fd, 1, kPressPollMs);
        }
    }

    void Heard(unsigned int button) {
        if (button < kCountedButtons) {
            int expected = own_[button].load();
            while (expected > 0 && !own_[button].compare_exchange_weak(expected, expected - 1)) {
            }
            if (expected > 0) {
                return;
            }
        }
        if (button != primary_.load()) {
            return;
        }
        Window rootReturn = None, child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(d_.get(), DefaultRootWindow(d_.get()), &rootReturn, &child, &rx, &ry,
                           &wx, &wy, &mask)) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (presses_.size() >= kMaxKeptPresses) {
            presses_.erase(presses_.begin());
        }
        presses_.push_back({rx, ry});
    }

    DisplayPtr d_;
    int opcode_ = 0;
    std::array<std::atomic<int>, kCountedButtons> own_{};
    std::atomic<unsigned int> primary_{1};
    std::mutex mutex_;
    std::vector<Point> presses_;
    std::jthread thread_;
};

unsigned int PhysicalButton(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return 1;
    case MouseButton::Middle:
        return 2;
    case MouseButton::Right:
        return 3;
    }
    return 1;
}

class X11Input : public Input {
  public:
    explicit X11Input(std::shared_ptr<Connection> c)
        : c_(std::move(c)), keys_(OpenKeyListener(c_->display(), xiOpcode_)) {}

    void MoveTo(Point p) override {
        XTestFakeMotionEvent(d(), c_->screen(), p.x, p.y, CurrentTime);
        XSync(d(), False); // processed, and stamped, before the caller waits
    }

    // XTest presses the physical button; the pointer mapping then applies,
    // as for a real mouse.
    void SetButton(MouseButton button, bool down) override {
        if (presses_ && down) {
            presses_->ExpectOwnPress(PhysicalButton(button)); // heard too, but not the user's
        }
        XTestFakeButtonEvent(d(), PhysicalButton(button), down ? True : False, CurrentTime);
        XSync(d(), False); // processed, and stamped, before the caller waits
    }

    void SetKey(Key key, bool down) override {
        const KeySym sym = key == Key::Control ? XK_Control_L : XK_0;
        const KeyCode code = XKeysymToKeycode(d(), sym);
        if (code == 0) {
            return;
        }
        XTestFakeKeyEvent(d(), code, down ? True : False, CurrentTime);
        XSync(d(), False); // processed, and stamped, before the caller waits
        if (keys_ && key == Key::Control && down) {
            ++ownControlPresses_; // the listener hears it too; it is not the user's
        }
    }

    std::optional<Point> PointerPosition() override {
        Window rootReturn = None, child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(d(), c_->root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask)) {
            return std::nullopt;
        }
        return Point{rx, ry};
    }

    bool IsButtonHeld(MouseButton button) override {
        Window rootReturn = None, child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(d(), c_->root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        // The server reports logical buttons: follow the mapping from the physical one.
        unsigned char map[32] = {};
        const int n = XGetPointerMapping(d(), map, sizeof map);
        const unsigned int physical = PhysicalButton(button);
        const unsigned int logical = physical <= static_cast<unsigned>(n) ? map[physical - 1] : 0;
        if (logical < 1 || logical > 5) {
            return false;
        }
        return (mask & (Button1Mask << (logical - 1))) != 0;
    }

    bool WasControlPressed() override {
        if (!keys_) {
            return ControlDown(d());
        }
        // The keymap round trip also queues every raw event sent before it.
        const bool held = ControlDown(keys_.get());
        bool pressed = false;
        while (XPending(keys_.get()) > 0) {
            XEvent event;
            XNextEvent(keys_.get(), &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (event.type != GenericEvent || !XGetEventData(keys_.get(), &cookie)) {
                continue;
            }
            if (cookie.extension == xiOpcode_ && cookie.evtype == XI_RawKeyPress &&
                IsControlKey(keys_.get(), static_cast<XIRawEvent*>(cookie.data)->detail)) {
                if (ownControlPresses_ > 0) {
                    --ownControlPresses_;
                } else {
                    pressed = true;
                }
            }
            XFreeEventData(keys_.get(), &cookie);
        }
        return held || pressed;
    }

    // The listener starts on the first call: a program that never learns
    // keeps no thread for it.
    std::vector<Point> TakeUserPrimaryPresses() override {
        if (!presses_ && !pressesTried_) {
            pressesTried_ = true;
            presses_ = PressListener::Open(d());
        }
        if (!presses_) {
            return {};
        }
        presses_->SetPrimary(ButtonsSwapped() ? PhysicalButton(MouseButton::Right)
                                              : PhysicalButton(MouseButton::Left));
        return presses_->Take();
    }

    bool ButtonsSwapped() override {
        unsigned char map[32] = {};
        const int n = XGetPointerMapping(d(), map, sizeof map);
        return n >= 3 && map[0] == 3 && map[2] == 1;
    }

    ScreenSize GetScreenSize() override {
        return {DisplayWidth(d(), c_->screen()), DisplayHeight(d(), c_->screen())};
    }

  private:
    Display* d() const { return c_->display(); }
    std::shared_ptr<Connection> c_;
    int xiOpcode_ = 0;
    DisplayPtr keys_;
    int ownControlPresses_ = 0; // synthesised, not yet drained from keys_
    std::unique_ptr<PressListener> presses_;
    bool pressesTried_ = false;
};

} // namespace

std::unique_ptr<Input> MakeInput(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11Input>(std::move(connection));
}

} // namespace platform::x11
