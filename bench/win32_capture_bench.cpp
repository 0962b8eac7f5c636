// Capture of a 1000 x 800 window on Windows (its outer rectangle and both
// edges, 1001 x 801 pixels): the backend's BitBlt into a DIB section read in
// place into a picture reused from frame to frame, against GetDIBits after a BitBlt into a fresh
// bitmap per call, and against GetPixel per pixel. Each is printed in ms per frame and as a ratio
// to the 10 ms goal (below 1 meets it). Google Benchmark is not built for
// mingw here, so a small timing loop stands in. Run it under Wine on a
// display: xvfb-run -a wine build-win/bin/win32_capture_bench.exe

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr Rect kWindow{0, 0, kWidth, kHeight};
constexpr double kGoalMs = 10.0;
// GetPixel is slow enough that a sample of rows stands for the frame.
constexpr int kGetPixelRows = 8;
// Keeps the captures from being optimised away.
volatile long long benchmarkSink = 0;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        for (int y = 0; y < kHeight; y += 16) {
            RECT band{0, y, kWidth, y + 16};
            HBRUSH brush = CreateSolidBrush(RGB(y % 256, 255 - y % 256, 90));
            FillRect(dc, &band, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

HWND ShowWindowToCapture() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VelmoraCaptureBench";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"capture bench", WS_POPUP | WS_VISIBLE, 0, 0,
                             kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(w);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    return w;
}

// Milliseconds per call of `frame`, over at least half a second.
double MsPerCall(const std::function<void()>& frame) {
    frame(); // warm: first-use allocations are not the steady state
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int calls = 0;
    do {
        frame();
        ++calls;
    } while (Clock::now() - start < std::chrono::milliseconds(500));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / calls;
}

// GetDIBits per call: a compatible bitmap made, blitted into and read out
// through a buffer every time.
void CaptureGetDIBits(std::vector<std::uint8_t>& out) {
    using namespace platform::win32;
    const int w = kWindow.width(), h = kWindow.height();
    WindowDc screen(nullptr);
    MemoryDcPtr memory(CreateCompatibleDC(screen.get()));
    BitmapPtr bitmap(CreateCompatibleBitmap(screen.get(), w, h));
    {
        const SelectionScope selected(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, w, h, screen.get(), kWindow.x1, kWindow.y1, SRCCOPY);
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    out.resize(static_cast<std::size_t>((w * 3 + 3) & ~3) * h);
    GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(h), out.data(), &bi, DIB_RGB_COLORS);
}

// BitBlt into a DIB section of `bitsPerPixel` made once, read in place.
class Dib {
  public:
    explicit Dib(int bitsPerPixel) : screen_(nullptr), memory_(CreateCompatibleDC(screen_.get())) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kWindow.width();
        bi.bmiHeader.biHeight = -kWindow.height();
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
        bi.bmiHeader.biCompression = BI_RGB;
        bitmap_.reset(CreateDIBSection(screen_.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        selected_ = std::make_unique<platform::win32::SelectionScope>(memory_.get(), bitmap_.get());
    }
    ~Dib() { selected_.reset(); }
    void Grab() {
        BitBlt(memory_.get(), 0, 0, kWindow.width(), kWindow.height(), screen_.get(), 0, 0,
               SRCCOPY);
        GdiFlush();
    }
    void* bits = nullptr;

  private:
    platform::win32::WindowDc screen_;
    platform::win32::MemoryDcPtr memory_;
    platform::win32::BitmapPtr bitmap_;
    std::unique_ptr<platform::win32::SelectionScope> selected_;
};

// GetPixel on the screen for kGetPixelRows rows of the frame.
void CaptureGetPixelRows(Image& out) {
    const platform::win32::WindowDc screen(nullptr);
    for (int y = 0; y < kGetPixelRows; ++y) {
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x, row += 3) {
            const COLORREF c = GetPixel(screen.get(), kWindow.x1 + x, kWindow.y1 + y);
            row[0] = GetBValue(c);
            row[1] = GetGValue(c);
            row[2] = GetRValue(c);
        }
    }
}

void Report(const char* name, double ms, const char* note = "") {
    std::printf("%-34s %9.3f ms/frame  %8.2f x goal%s\n", name, ms, ms / kGoalMs, note);
}

} // namespace

int main() {
    auto p = platform::OpenPlatform();
    if (!p->available()) {
        std::printf("win32_capture_bench: skipped, %s\n", p->problem.c_str());
        return 0;
    }
    HWND window = ShowWindowToCapture();
    std::printf("capture of a %dx%d window (%dx%d pixels), goal %.0f ms a frame\n", kWidth, kHeight,
                kWindow.width(), kWindow.height(), kGoalMs);

    auto screen24 = platform::win32::MakeScreen(24);
    auto screen32 = platform::win32::MakeScreen(32);
    // As the play loop does: one picture refilled every frame.
    Image frame;
    const double dib24ours = MsPerCall([&] {
        screen24->CaptureInto(kWindow, frame);
        benchmarkSink = benchmarkSink + frame.width();
    });
    const double dib = MsPerCall([&] {
        screen32->CaptureInto(kWindow, frame);
        benchmarkSink = benchmarkSink + frame.width();
    });
    const double dibNew =
        MsPerCall([&] { benchmarkSink = benchmarkSink + screen32->Capture(kWindow).width(); });
    Dib dib24(24), dib32(32);
    const double bare24 = MsPerCall([&] { dib24.Grab(); });
    const double bare32 = MsPerCall([&] { dib32.Grab(); });
    const std::size_t stride =
        (static_cast<std::size_t>(kWindow.width()) * 3 + 3) & ~std::size_t{3};
    const double copy = MsPerCall([&] {
        Image image = Image::ForOverwrite(kWindow.width(), kWindow.height());
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(image.row(y), static_cast<const std::uint8_t*>(dib24.bits) + y * stride,
                        image.stride());
        }
    });
    std::vector<std::uint8_t> buffer;
    const double getDiBits = MsPerCall([&] { CaptureGetDIBits(buffer); });
    Image rows(kWindow.width(), kGetPixelRows);
    const double getPixelRows = MsPerCall([&] { CaptureGetPixelRows(rows); });
    const double getPixel = getPixelRows * kWindow.height() / kGetPixelRows;

    Report("BitBlt into a DIB section (ours)", dib);
    Report("  the same with a 24-bit DIB", dib24ours);
    Report("  the same into a new picture", dibNew);
    Report("  BitBlt alone, 24-bit DIB", bare24);
    Report("  BitBlt alone, 32-bit DIB", bare32);
    Report("  new picture and row copy alone", copy);
    Report("GetDIBits per call", getDiBits);
    Report("GetPixel per pixel", getPixel, "  (from 8 rows)");
    std::printf("BitBlt into a DIB section is %.1f times faster than GetDIBits per call and "
                "%.0f times faster than GetPixel\n",
                getDiBits / dib, getPixel / dib);
    DestroyWindow(window);
    return 0;
}
