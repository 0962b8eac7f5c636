// Screen pictures with one BitBlt from the screen into a top-down DIB
// section kept while the size stays, its rows read in place.

#include <algorithm>
#include <cstring>

#include "platform/capture_area.h"
#include "platform/win32/win32_backend.h"
#include "util/log.h"

namespace platform::win32 {
namespace {

const Logger kLog("platform");

// A memory DC holding a top-down DIB section of 24 or 32 bits a pixel whose
// pixels we read directly; rows are padded to four bytes.
class DibSection {
  public:
    static std::unique_ptr<DibSection> Create(HDC screen, int width, int height, int bitsPerPixel) {
        std::unique_ptr<DibSection> d(new DibSection);
        d->dc_.reset(CreateCompatibleDC(screen));
        if (!d->dc_) {
            return nullptr;
        }
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height; // top-down: row 0 is the top row
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        d->bitmap_.reset(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!d->bitmap_ || !bits) {
            return nullptr;
        }
        d->bits_ = static_cast<const std::uint8_t*>(bits);
        d->width_ = width;
        d->height_ = height;
        d->bytesPerPixel_ = bitsPerPixel / 8;
        d->stride_ = (static_cast<std::size_t>(width) * d->bytesPerPixel_ + 3) &
                     ~static_cast<std::size_t>(3);
        d->selection_ = std::make_unique<SelectionScope>(d->dc_.get(), d->bitmap_.get());
        if (!d->selection_->ok()) {
            return nullptr;
        }
        return d;
    }
    ~DibSection() { selection_.reset(); } // deselect before the bitmap is deleted

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    const std::uint8_t* row(int y) const { return bits_ + static_cast<std::size_t>(y) * stride_; }

  private:
    DibSection() = default;
    MemoryDcPtr dc_;
    BitmapPtr bitmap_;
    std::unique_ptr<SelectionScope> selection_;
    const std::uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 3;
    std::size_t stride_ = 0;
};

// One DIB row into a picture row: three bytes a pixel as they are, or the
// blue, green and red of four-byte pixels.
void CopyRow(std::uint8_t* dst, const std::uint8_t* src, int width, int bytesPerPixel) {
    if (bytesPerPixel == 3) {
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
        return;
    }
    // Four bytes written per pixel, the fourth overwritten by the next
    // pixel; the last pixel of the row copies only its three.
    int x = 0;
    for (; x + 1 < width; ++x, src += 4, dst += 3) {
        std::memcpy(dst, src, 4);
    }
    if (x < width) {
        std::memcpy(dst, src, 3);
    }
}

class Win32Screen : public Screen {
  public:
    explicit Win32Screen(int bitsPerPixel) : bitsPerPixel_(bitsPerPixel) {}

    Image Capture(const Rect& r) override {
        Image out;
        CaptureInto(r, out);
        return out;
    }

    void CaptureInto(const Rect& r, Image& out) override {
        const VirtualScreen vs = GetVirtualScreen();
        const auto area =
            PrepareCapture(r, {vs.x, vs.y, vs.x + vs.width - 1, vs.y + vs.height - 1}, out);
        if (!area) {
            return;
        }
        const int x1 = area->x1, y1 = area->y1, w = area->width(), h = area->height();
        WindowDc screen(nullptr);
        if (!screen || !EnsureDib(screen.get(), w, h)) {
            kLog.warning("cannot prepare a screen capture of " + std::to_string(w) + "x" +
                         std::to_string(h) + " pixels");
            out.fill(0); // a failed grab reads black, never stale memory
            return;
        }
        // Without CAPTUREBLT the grab leaves layered windows out, our hint
        // ring among them, so it never needs hiding.
        const bool copied = BitBlt(dib_->dc(), 0, 0, w, h, screen.get(), x1, y1, SRCCOPY) != FALSE;
        GdiFlush(); // the DIB's memory holds the picture before we read it
        if (!copied) {
            kLog.warning("the screen refused a capture");
            out.fill(0);
            return;
        }
        const int dx = x1 - r.x1, dy = y1 - r.y1;
        for (int y = 0; y < h; ++y) {
            CopyRow(out.row(dy + y) + 3 * dx, dib_->row(y), w, dib_->bytesPerPixel());
        }
    }

    void DrawFrameOnWindow(WindowId window, const Rect& rect, Colour pen) override {
        HWND hwnd = ToHwnd(window);
        if (window == kNoWindow || !IsWindow(hwnd)) {
            kLog.info("no outline drawn: the window no longer exists");
            return;
        }
        // The whole-window DC: window coordinates of the outer rectangle.
        WindowDc dc(hwnd, true);
        PenPtr framePen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(pen)));
        if (!dc || !framePen) {
            return;
        }
        const SelectionScope selected(dc.get(), framePen.get());
        MoveToEx(dc.get(), rect.x1, rect.y1, nullptr);
        LineTo(dc.get(), rect.x2, rect.y1);
        LineTo(dc.get(), rect.x2, rect.y2);
        LineTo(dc.get(), rect.x1, rect.y2);
        LineTo(dc.get(), rect.x1, rect.y1);
    }

  private:
    bool EnsureDib(HDC screen, int w, int h) {
        if (dib_ && dib_->width() == w && dib_->height() == h) {
            return true;
        }
        dib_.reset();
        dib_ = DibSection::Create(screen, w, h, bitsPerPixel_);
        return dib_ != nullptr;
    }

    int bitsPerPixel_;
    std::unique_ptr<DibSection> dib_;
};

} // namespace

std::unique_ptr<Screen> MakeScreen(int dibBitsPerPixel) {
    return std::make_unique<Win32Screen>(dibBitsPerPixel == 24 ? 24 : 32);
}

} // namespace platform::win32
