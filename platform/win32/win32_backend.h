#pragma once
// The Win32 implementations of the platform interfaces, the owners of the
// handles they use, and the text conversions at the W calls.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/desktop.h"
#include "platform/hint_overlay.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "platform/stop_key.h"
#include "platform/virtual_screen.h"

namespace platform::win32 {

struct WindowDeleter {
    void operator()(HWND window) const {
        if (window) {
            DestroyWindow(window);
        }
    }
};
using WindowPtr = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// A device context that belongs to a DC-less window or the screen: released,
// not deleted, and only with the window it came from.
class WindowDc {
  public:
    explicit WindowDc(HWND window, bool wholeWindow = false)
        : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
    ~WindowDc() {
        if (dc_) {
            ReleaseDC(window_, dc_);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HWND window_;
    HDC dc_;
};

struct MemoryDcDeleter {
    void operator()(HDC dc) const {
        if (dc) {
            DeleteDC(dc);
        }
    }
};
using MemoryDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// Pens, brushes and bitmaps; the object must not be selected into a DC when
// its owner goes (SelectionScope puts the old one back first).
template <typename Handle> struct GdiObjectDeleter {
    void operator()(Handle object) const {
        if (object) {
            DeleteObject(object);
        }
    }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter<HBITMAP>>;
using PenPtr = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiObjectDeleter<HPEN>>;

// Selects an object into a DC for the life of this scope.
class SelectionScope {
  public:
    SelectionScope(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectionScope() {
        if (previous_) {
            SelectObject(dc_, previous_);
        }
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;
    bool ok() const { return previous_ != nullptr; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

inline HWND ToHwnd(WindowId id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}
inline WindowId ToId(HWND window) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window));
}

// UTF-16 from the W calls into the program's UTF-8, and back; invalid
// sequences become U+FFFD.
std::string Utf8(const wchar_t* text, int length);
std::wstring Utf16(const std::string& text);

// The virtual screen as the system reports it now.
VirtualScreen GetVirtualScreen();

std::unique_ptr<Desktop> MakeDesktop();
// dibBitsPerPixel is 32 (the screen's own format, no conversion inside GDI)
// or 24; the picture is the same either way.
std::unique_ptr<Screen> MakeScreen(int dibBitsPerPixel = 32);
std::unique_ptr<Input> MakeInput();
std::unique_ptr<HintOverlay> MakeHintOverlay();
// The stop key through RegisterHotKey on a message-only window.
std::unique_ptr<StopKey> MakeStopKey();

} // namespace platform::win32
