// Top-level windows through EnumWindows, which lists them in Z order,
// topmost first; their class, title and outer rectangle as the window
// manager keeps them.

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

// The buffers the window texts are read into: a longer class name or title
// is cut to one character less than these.
constexpr int kClassNameChars = 100;
constexpr int kTitleChars = 250;
// Windows listed per enumeration at most; a browser has a few dozen
// children, a desktop a few hundred top-level windows.
constexpr std::size_t kMaxWindowsListed = 4096;

std::string HexId(WindowId id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

std::string ClassNameOf(HWND window) {
    std::array<wchar_t, kClassNameChars> buffer{};
    const int n = GetClassNameW(window, buffer.data(), kClassNameChars);
    return n > 0 ? Utf8(buffer.data(), n) : std::string();
}

// Another process's title is read from the window manager without a message
// to that process, so a hung browser cannot stall us.
std::string TitleOf(HWND window) {
    std::array<wchar_t, kTitleChars> buffer{};
    const int n = GetWindowTextW(window, buffer.data(), kTitleChars);
    return n > 0 ? Utf8(buffer.data(), n) : std::string();
}

// DwmGetWindowAttribute's attribute DWMWA_CLOAKED: non-zero while the
// window manager keeps a shown window off the screen (another virtual
// desktop, a suspended store app).
constexpr DWORD kDwmCloakedAttribute = 14;

using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// Loaded on first use, so the program runs where the window manager's
// library is missing; null then.
DwmGetWindowAttributeCall DwmAttributeReader() {
    static const DwmGetWindowAttributeCall reader = [] {
        HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
        return dwm ? reinterpret_cast<DwmGetWindowAttributeCall>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    return reader;
}

// A window manager that cannot tell (an error, as under Wine) leaves the
// window counted as shown.
bool Cloaked(HWND window) {
    const DwmGetWindowAttributeCall read = DwmAttributeReader();
    DWORD cloaked = 0;
    return read && SUCCEEDED(read(window, kDwmCloakedAttribute, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

// Class, title, rectangle and visibility; nothing when the window went away
// meanwhile.
std::optional<WindowInfo> Read(HWND window) {
    RECT r{};
    if (!IsWindow(window) || !GetWindowRect(window, &r)) {
        return std::nullopt;
    }
    WindowInfo info;
    info.id = ToId(window);
    info.className = ClassNameOf(window);
    info.title = TitleOf(window);
    info.origin = {r.left, r.top};
    info.width = r.right - r.left;
    info.height = r.bottom - r.top;
    info.visible = IsWindowVisible(window) != FALSE;
    info.minimised = IsIconic(window) != FALSE;
    info.clickThrough = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
    info.offDesktop = info.visible && Cloaked(window);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    info.ownProcess = pid == GetCurrentProcessId();
    // Still there after the reads: a window closed midway gives nothing.
    if (!IsWindow(window)) {
        return std::nullopt;
    }
    return info;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
    windows->push_back(window);
    return windows->size() < kMaxWindowsListed ? TRUE : FALSE;
}

class Win32Desktop : public Desktop {
  public:
    std::vector<WindowInfo> TopLevelWindows() override {
        std::vector<HWND> windows;
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
        std::vector<WindowInfo> out;
        out.reserve(windows.size());
        for (HWND w : windows) {
            // A window closed since the list was read is skipped.
            if (auto info = Read(w)) {
                out.push_back(std::move(*info));
            }
        }
        return out;
    }

    std::optional<WindowInfo> Describe(WindowId window) override {
        if (window == kNoWindow) {
            return std::nullopt;
        }
        auto info = Read(ToHwnd(window));
        if (!info) {
            kLog.info("window " + HexId(window) + " no longer exists");
        }
        return info;
    }

    bool IsLive(WindowId window) override {
        return window != kNoWindow && IsWindow(ToHwnd(window));
    }

    WindowId DesktopWindow() override { return ToId(GetDesktopWindow()); }

    WindowId ForegroundWindow() override { return ToId(GetForegroundWindow()); }

    bool Activate(WindowId window) override {
        if (!IsLive(window)) {
            kLog.info("cannot bring window " + HexId(window) +
                      " to the front: it no longer exists");
            return false;
        }
        return SetForegroundWindow(ToHwnd(window)) != FALSE;
    }

    // Layered click-through windows (our hint ring) are passed over here, as
    // they are by the mouse.
    WindowId WindowAtPoint(Point screen) override {
        return ToId(WindowFromPoint(POINT{screen.x, screen.y}));
    }

    WindowId TopLevelAncestor(WindowId window) override {
        HWND root = GetAncestor(ToHwnd(window), GA_ROOT);
        return root ? ToId(root) : window;
    }

    // The browser's position and stacking stay; only the size is asked for.
    bool ResizeKeepingPosition(WindowId window, int width, int height) override {
        if (!IsLive(window)) {
            kLog.info("cannot resize window " + HexId(window) + ": it no longer exists");
            return false;
        }
        if (width < 1 || height < 1) {
            return false;
        }
        return SetWindowPos(ToHwnd(window), nullptr, 0, 0, width, height,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER) != FALSE;
    }

    // EnumChildWindows visits every depth, parents before their children.
    std::vector<WindowInfo> Descendants(WindowId window) override {
        std::vector<WindowInfo> out;
        if (!IsLive(window)) {
            return out;
        }
        std::vector<HWND> children;
        EnumChildWindows(ToHwnd(window), CollectWindow, reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) {
            if (auto info = Read(child)) {
                out.push_back(std::move(*info));
            }
        }
        return out;
    }

    std::vector<Rect> Monitors() override {
        std::vector<Rect> out;
        EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&out));
        return out;
    }

  private:
    // RECT's right and bottom lie one past the monitor's last pixel.
    static BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM list) {
        reinterpret_cast<std::vector<Rect>*>(list)->push_back(
            {r->left, r->top, r->right - 1, r->bottom - 1});
        return TRUE;
    }
};

} // namespace

std::unique_ptr<Desktop> MakeDesktop() {
    return std::make_unique<Win32Desktop>();
}

} // namespace platform::win32
