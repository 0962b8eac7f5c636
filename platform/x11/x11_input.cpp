// Synthesised input through XTest; pointer and key state from the server.

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/x11/x11_backend.h"

namespace platform::x11 {
namespace {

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
    explicit X11Input(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    void MoveTo(Point p) override {
        XTestFakeMotionEvent(d(), c_->screen(), p.x, p.y, CurrentTime);
        XSync(d(), False); // processed, and stamped, before the caller waits
    }

    // XTest presses the physical button; the pointer mapping then applies,
    // as for a real mouse.
    void SetButton(MouseButton button, bool down) override {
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

    bool IsControlHeld() override {
        char keys[32] = {};
        XQueryKeymap(d(), keys);
        for (KeySym sym : {XK_Control_L, XK_Control_R}) {
            const KeyCode code = XKeysymToKeycode(d(), sym);
            if (code && (keys[code / 8] & (1 << (code % 8)))) {
                return true;
            }
        }
        return false;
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
};

} // namespace

std::unique_ptr<Input> MakeInput(std::shared_ptr<Connection> connection) {
    return std::make_unique<X11Input>(std::move(connection));
}

} // namespace platform::x11
