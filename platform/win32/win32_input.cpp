// Synthesised input through SendInput; pointer, button and key state from
// the system's asynchronous state.

#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

// The 0..65535 absolute coordinate of the centre of pixel `offset` on an
// axis `size` pixels long. Aiming at the pixel's centre hits it whether the
// system scales by size or by size - 1, and truncates or rounds.
LONG Absolute(int offset, int size) {
    if (size < 1) {
        return 0;
    }
    const long long twice = 2LL * offset + 1;
    return static_cast<LONG>(twice * 65536 / (2LL * size));
}

void Send(INPUT& input) {
    if (SendInput(1, &input, sizeof(INPUT)) != 1) {
        kLog.warning("the system refused a synthesised input event");
    }
}

DWORD ButtonFlag(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::Left:
        return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case MouseButton::Right:
        return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case MouseButton::Middle:
        return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    }
    return 0;
}

int VirtualKeyOf(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

class Win32Input : public Input {
  public:
    void MoveTo(Point p) override {
        const VirtualScreen vs = GetVirtualScreen();
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = Absolute(p.x - vs.x, vs.width);
        in.mi.dy = Absolute(p.y - vs.y, vs.height);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        Send(in);
    }

    // The system applies the user's swapped-buttons setting to these, as to
    // a real mouse: Left is the physical left button.
    void SetButton(MouseButton button, bool down) override {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = ButtonFlag(button, down);
        Send(in);
    }

    void SetKey(Key key, bool down) override {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key == Key::Control ? VK_CONTROL : '0';
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        Send(in);
        if (key == Key::Control && down) {
            ownControlPress_ = true; // its "pressed since" bit is not the user's
        }
    }

    std::optional<Point> PointerPosition() override {
        POINT p{};
        if (!GetCursorPos(&p)) {
            return std::nullopt;
        }
        return Point{p.x, p.y};
    }

    // The asynchronous state of VK_LBUTTON is the physical left button,
    // whatever the swap setting makes of it.
    bool IsButtonHeld(MouseButton button) override {
        return (GetAsyncKeyState(VirtualKeyOf(button)) & 0x8000) != 0;
    }

    // The low bit says the key went down since the previous query; after
    // our own Ctrl+0 it is ours, and dropped once. Each side is asked too:
    // some systems keep that bit only for the left or right key.
    bool WasControlPressed() override {
        bool held = false;
        bool pressed = false;
        for (int key : {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}) {
            const SHORT state = GetAsyncKeyState(key);
            held = held || (state & 0x8000) != 0;
            pressed = pressed || (state & 0x0001) != 0;
        }
        if (ownControlPress_) {
            pressed = false;
            ownControlPress_ = false;
        }
        return held || pressed;
    }

    bool ButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

    ScreenSize GetScreenSize() override {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

  private:
    bool ownControlPress_ = false;
};

} // namespace

std::unique_ptr<Input> MakeInput() {
    return std::make_unique<Win32Input>();
}

} // namespace platform::win32
