// Synthesised input through SendInput; pointer, button and key state from
// the system's asynchronous state, and the user's presses from a low-level
// mouse hook.

#include <mutex>
#include <utility>

#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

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

// The hook procedure has no context of its own: what it heard waits here.
std::mutex gPressMutex;
std::vector<Point> gUserPresses;
// The button message that is the user's primary press now.
WPARAM gPrimaryDownMessage = WM_LBUTTONDOWN;
// Presses kept for a caller that stopped asking: the oldest go first.
constexpr std::size_t kMaxKeptPresses = 256;

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && message == gPrimaryDownMessage) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        // Synthesised presses, ours or any program's, are no hand on the mouse.
        if ((info->flags & LLMHF_INJECTED) == 0) {
            const std::lock_guard lock(gPressMutex);
            if (gUserPresses.size() >= kMaxKeptPresses) {
                gUserPresses.erase(gUserPresses.begin());
            }
            gUserPresses.push_back({static_cast<int>(info->pt.x), static_cast<int>(info->pt.y)});
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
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
        // Over the virtual screen, so monitors left of or above the primary
        // are reached too.
        const Point absolute = VirtualScreenAbsolute(p, GetVirtualScreen());
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = absolute.x;
        in.mi.dy = absolute.y;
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

    // The hook is set on the first call, from the thread that pumps the
    // dialog's messages, as a low-level hook needs.
    std::vector<Point> TakeUserPrimaryPresses() override {
        if (!hook_ && !hookFailed_) {
            hook_ = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
            if (!hook_) {
                hookFailed_ = true;
                kLog.warning("no low-level mouse hook (error " + std::to_string(GetLastError()) +
                             "): the player's presses go unseen");
            }
        }
        const std::lock_guard lock(gPressMutex);
        gPrimaryDownMessage = ButtonsSwapped() ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        return std::exchange(gUserPresses, {});
    }

    bool ButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

    ScreenSize GetScreenSize() override {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    Win32Input() = default;
    Win32Input(const Win32Input&) = delete;
    Win32Input& operator=(const Win32Input&) = delete;
    ~Win32Input() override {
        if (hook_) {
            UnhookWindowsHookEx(hook_);
        }
    }

  private:
    bool ownControlPress_ = false;
    HHOOK hook_ = nullptr;
    bool hookFailed_ = false;
};

} // namespace

std::unique_ptr<Input> MakeInput() {
    return std::make_unique<Win32Input>();
}

} // namespace platform::win32
