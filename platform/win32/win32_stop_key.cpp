// The stop key on Windows: RegisterHotKey on a message-only window of ours,
// whose WM_HOTKEY any message loop of the thread delivers, the dialog's own
// or an execution's pumped wait.

#include <string>

#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

constexpr wchar_t kStopKeyClass[] = L"VelmoraStopKey";
constexpr int kHotKeyId = 1;

// The function keys have consecutive codes and functionKey counts from 1, so 5 gives VK_F1 + 4,
// which is VK_F5; 0 means the chord uses a letter or digit instead.
UINT VirtualKeyOf(const KeyChord& chord) {
    if (chord.functionKey != 0) {
        return static_cast<UINT>(VK_F1 + chord.functionKey - 1);
    }
    // Letters and digits are their own virtual-key codes.
    return static_cast<UINT>(chord.key);
}

// MOD_NOREPEAT keeps a chord that is held down from sending a fresh WM_HOTKEY at each keyboard
// repeat.
UINT ModifiersOf(const KeyChord& chord) {
    return (chord.ctrl ? MOD_CONTROL : 0u) | (chord.alt ? MOD_ALT : 0u) |
           (chord.shift ? MOD_SHIFT : 0u) | MOD_NOREPEAT;
}

class Win32StopKey : public StopKey {
  public:
    ~Win32StopKey() override { Unregister(); }

    // The old chord is given up first, so after a failure no stop key is active. A chord without a
    // key just turns the stop key off and counts as success. Call this and TakePressed from one
    // thread, since the hot key and its messages belong to the thread that created the window.
    bool Register(const KeyChord& chord, std::string* error) override {
        Unregister();
        if (!HasKey(chord)) {
            return true;
        }
        if (!EnsureWindow()) {
            return Fail("no window for the stop key", error);
        }
        if (!RegisterHotKey(window_.get(), kHotKeyId, ModifiersOf(chord), VirtualKeyOf(chord))) {
            // Read at once, before the string building and logging below can change the thread's
            // last error.
            const DWORD code = GetLastError();
            return Fail(FormatKeyChord(chord) + (code == ERROR_HOTKEY_ALREADY_REGISTERED
                                                     ? std::string(" is taken by another program")
                                                     : " was refused by the system (error " +
                                                           std::to_string(code) + ")"),
                        error);
        }
        registered_ = true;
        kLog.info("stop key " + FormatKeyChord(chord));
        return true;
    }

    // Reports and clears the press, so several presses between two calls count as one.
    bool TakePressed() override {
        if (window_) {
            // The press may still wait in the queue when no loop ran since.
            MSG message;
            while (PeekMessageW(&message, window_.get(), WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
                // Runs WindowProc before returning, so pressed_ is up to date when it is read
                // below.
                DispatchMessageW(&message);
            }
        }
        const bool pressed = pressed_;
        pressed_ = false;
        return pressed;
    }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_HOTKEY && wParam == kHotKeyId) {
            // Null until EnsureWindow has stored the pointer.
            if (auto* self =
                    reinterpret_cast<Win32StopKey*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
                self->pressed_ = true;
            }
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    bool EnsureWindow() {
        if (window_) {
            return true;
        }
        // Tried once per process and the result kept; a class that already exists serves as well.
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &Win32StopKey::WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = kStopKeyClass;
            return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        if (!registered) {
            return false;
        }
        window_.reset(CreateWindowExW(0, kStopKeyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        if (window_) {
            // The window holds a bare pointer to this object, which must therefore stay at the
            // same address while the window lives.
            SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
        return window_ != nullptr;
    }

    void Unregister() {
        if (registered_) {
            UnregisterHotKey(window_.get(), kHotKeyId);
            registered_ = false;
        }
        // A press noted for the old chord must not count for the next one.
        pressed_ = false;
    }

    static bool Fail(const std::string& why, std::string* error) {
        kLog.warning("no stop key: " + why);
        if (error) {
            *error = why;
        }
        return false;
    }

    // Kept across chord changes; the destructor's body gives up the hot key while this window
    // still exists.
    WindowPtr window_;
    bool registered_ = false;
    bool pressed_ = false;
};

} // namespace

std::unique_ptr<StopKey> MakeStopKey() {
    return std::make_unique<Win32StopKey>();
}

} // namespace platform::win32
