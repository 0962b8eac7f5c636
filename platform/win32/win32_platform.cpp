// Opens the Windows desktop for the program: the backend's parts, the text
// conversions they share, and the process's pixel scale.

#include <algorithm>

#include "platform/platform.h"
#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform {
namespace win32 {

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    }
    return out;
}

std::wstring Utf16(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int chars = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(chars, 0)), L'\0');
    if (chars > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), chars);
    }
    return out;
}

VirtualScreen GetVirtualScreen() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

namespace {

// Window rectangles, captures and input must all count physical pixels; a
// process the system thinks scale-unaware gets scaled rectangles on a
// high-DPI display. The per-monitor call exists from Windows 10 1703 on.
void UsePhysicalPixels() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto setContext = user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void*>(
                                   GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                             : nullptr;
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) {
        return;
    }
    SetProcessDPIAware();
}

} // namespace
} // namespace win32

std::unique_ptr<Platform> OpenPlatform() {
    static const Logger kLog("platform");
    win32::UsePhysicalPixels();
    if (GetSystemMetrics(SM_CXVIRTUALSCREEN) <= 0) {
        const std::string problem = "the Windows desktop reports no screen";
        kLog.warning(problem);
        return OpenNullPlatform(problem);
    }
    auto p = std::make_unique<Platform>();
    p->desktop = win32::MakeDesktop();
    p->screen = win32::MakeScreen();
    p->input = win32::MakeInput();
    p->clock = MakeSteadyClock();
    p->overlay = win32::MakeHintOverlay();
    p->stopKey = win32::MakeStopKey();
    return p;
}

} // namespace platform
