// The hint ring on Windows: a layered, click-through, topmost tool window
// whose picture is handed to the system with UpdateLayeredWindow, so it is
// painted without a message of ours. Clicks and WindowFromPoint pass through
// it to the window beneath, and screen grabs without CAPTUREBLT leave it out.

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

constexpr wchar_t kRingClass[] = L"VelmoraHintRing";

// 0xAARRGGBB, premultiplied: the ring is opaque, the rest fully clear.
std::uint32_t Opaque(Colour c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | BlueOf(c);
}

bool RegisterRingClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kRingClass;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

class Win32HintOverlay : public HintOverlay {
  public:
    Win32HintOverlay() = default;
    Win32HintOverlay(const Win32HintOverlay&) = delete;
    Win32HintOverlay& operator=(const Win32HintOverlay&) = delete;

    void ShowRing(Point centre, int radiusPx) override {
        const int radius = std::clamp(radiusPx, kHintRingMinRadiusPx, kHintRingMaxRadiusPx);
        if (radius != radiusPx) {
            kLog.warning("hint ring radius " + std::to_string(radiusPx) + " px is out of range; " +
                         "drawing " + std::to_string(radius) + " px");
        }
        if (!EnsureWindow()) {
            return;
        }
        if (!Paint(centre, radius)) {
            kLog.warning("the system refused to show the hint ring");
            return;
        }
        SetWindowPos(window_.get(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        visible_ = true;
    }

    void Hide() override {
        if (!window_ || !visible_) {
            return;
        }
        ShowWindow(window_.get(), SW_HIDE);
        visible_ = false;
    }

    bool Visible() const override { return visible_; }

  private:
    // Creates the window on first use; false, logged once, when it cannot be.
    bool EnsureWindow() {
        if (window_) {
            return true;
        }
        if (unusable_) {
            return false;
        }
        if (RegisterRingClass()) {
            window_.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST |
                                              WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                          kRingClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr));
        }
        if (!window_) {
            kLog.warning("cannot create the hint ring window");
            unusable_ = true;
            return false;
        }
        return true;
    }

    // Draws the ring into a 32-bit picture and hands it to the system at its
    // place on the screen.
    bool Paint(Point centre, int radius) {
        const int side = 2 * radius + 1;
        WindowDc screen(nullptr);
        MemoryDcPtr dc(CreateCompatibleDC(screen.get()));
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = side;
        bi.bmiHeader.biHeight = -side;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        BitmapPtr bitmap(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!screen || !dc || !bitmap || !bits) {
            return false;
        }
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const RingPart part = RingPartAt(x - radius, y - radius, radius);
                pixels[y * side + x] = part == RingPart::Outside ? 0u
                                       : part == RingPart::Fill  ? Opaque(kHintRingFill)
                                                                 : Opaque(kHintRingEdge);
            }
        }
        GdiFlush();
        const SelectionScope selected(dc.get(), bitmap.get());
        POINT at{centre.x - radius, centre.y - radius};
        SIZE size{side, side};
        POINT from{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return UpdateLayeredWindow(window_.get(), screen.get(), &at, &size, dc.get(), &from, 0,
                                   &blend, ULW_ALPHA) != FALSE;
    }

    WindowPtr window_;
    bool visible_ = false;
    bool unusable_ = false;
};

} // namespace

std::unique_ptr<HintOverlay> MakeHintOverlay() {
    return std::make_unique<Win32HintOverlay>();
}

} // namespace platform::win32
