// Capture of a 1000 x 800 game window read from its own drawable against
// the same window read from the root, both through MIT-SHM, in ms per
// capture, with the ratio and whether the two pictures agree on the last
// line. Needs an X display; run it as
// tests/platform/with-x11.sh --no-wm build/bin/window_capture_bench.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/x11/x11_backend.h"

namespace {

// Two connections to the same display. They differ only in the ReadWindowsFromOwnDrawables flag
// that main sets, so a difference in time comes from the read path.
std::shared_ptr<platform::x11::Connection> gRootReader;
std::shared_ptr<platform::x11::Connection> gWindowReader;
// Filled by Capture under "root" and "own". Google Benchmark may call a benchmark several times
// while it looks for an iteration count, and each call overwrites the entry, so the last run is
// the one printed.
std::map<std::string, double> gMsPerCapture;
Window gWindow = None;

constexpr int kLeftPx = 100;
constexpr int kTopPx = 80;
constexpr int kWidthPx = 1000;
constexpr int kHeightPx = 800;
// The window's own pixels, nothing beside them.
constexpr Rect kWindowRect{kLeftPx, kTopPx, kLeftPx + kWidthPx - 1, kTopPx + kHeightPx - 1};

// A window with a picture of many colours, so a wrong or shifted read shows.
Window ShowPatternWindow(Display* d) {
    XSetWindowAttributes attrs{};
    // Without this a window manager could move or reframe the window, and kWindowRect would no
    // longer match its place on the root.
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(d, DefaultScreen(d));
    const Window w = XCreateWindow(d, DefaultRootWindow(d), kLeftPx, kTopPx, kWidthPx, kHeightPx, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(d, w);
    XSync(d, False);
    // Reading the window back yields an XImage already in its depth and byte layout, so XPutImage
    // accepts it. The window must be mapped by now, hence the XSync above. The pixels read are all
    // overwritten.
    XImage* image = XGetImage(d, w, 0, 0, kWidthPx, kHeightPx, AllPlanes, ZPixmap);
    if (!image) {
        return w;
    }
    constexpr unsigned long kRed = 7;
    constexpr unsigned long kGreen = 13;
    constexpr unsigned long kBlue = 3;
    for (int y = 0; y < kHeightPx; ++y) {
        for (int x = 0; x < kWidthPx; ++x) {
            // Red follows x, green y and blue both, each wrapping at 256: x = 37 gives 259, stored
            // as 3. A read shifted by one column changes every red value by 7 modulo 256.
            const unsigned long red = (x * kRed) & 0xFF;
            const unsigned long green = (y * kGreen) & 0xFF;
            const unsigned long blue = ((x + y) * kBlue) & 0xFF;
            XPutPixel(image, x, y, (red << 16) | (green << 8) | blue);
        }
    }
    const GC gc = XCreateGC(d, w, 0, nullptr);
    XPutImage(d, w, gc, image, 0, 0, 0, 0, kWidthPx, kHeightPx);
    XFreeGC(d, gc);
    XDestroyImage(image);
    // The server keeps no order between connections, so the picture has to be drawn before
    // gWindowReader asks for it.
    XSync(d, False);
    return w;
}

// Times the whole loop with its own clock and divides by the iterations, because main needs the
// figure after the benchmark library has finished. The screen is made before the clock starts, and
// one image is refilled by all iterations.
void Capture(benchmark::State& state, const std::shared_ptr<platform::x11::Connection>& connection,
             const char* name) {
    auto screen = platform::x11::MakeScreen(connection);
    Image image;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen->CaptureWindowInto(static_cast<WindowId>(gWindow), kWindowRect, image);
        benchmark::DoNotOptimize(image.data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double perCapture = ms / static_cast<double>(state.iterations());
    state.counters["ms_per_capture"] = perCapture;
    gMsPerCapture[name] = perCapture;
}

void BM_CaptureWindowFromRoot(benchmark::State& state) {
    Capture(state, gRootReader, "root");
}
BENCHMARK(BM_CaptureWindowFromRoot)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CaptureWindowFromOwnDrawable(benchmark::State& state) {
    Capture(state, gWindowReader, "own");
}
BENCHMARK(BM_CaptureWindowFromOwnDrawable)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both reads of the window, pixel for pixel.
bool ReadsAgree() {
    Image fromRoot;
    Image fromOwn;
    platform::x11::MakeScreen(gRootReader)
        ->CaptureWindowInto(static_cast<WindowId>(gWindow), kWindowRect, fromRoot);
    platform::x11::MakeScreen(gWindowReader)
        ->CaptureWindowInto(static_cast<WindowId>(gWindow), kWindowRect, fromOwn);
    // An empty picture counts as disagreement, so two failed reads don't pass as identical. The
    // sizes are compared before memcmp, which takes its length from fromRoot alone.
    return !fromRoot.empty() && fromRoot.width() == fromOwn.width() &&
           fromRoot.height() == fromOwn.height() &&
           std::memcmp(fromRoot.data(), fromOwn.data(), fromRoot.byteCount()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string problem;
    gRootReader = platform::x11::Connection::Open(problem);
    gWindowReader = platform::x11::Connection::Open(problem);
    if (!gRootReader || !gWindowReader) {
        std::printf("window_capture_bench: skipped, %s (run it under tests/platform/with-x11.sh)\n",
                    problem.c_str());
        return 0;
    }
    gRootReader->ReadWindowsFromOwnDrawables(false);
    gWindowReader->ReadWindowsFromOwnDrawables(true);
    gWindow = ShowPatternWindow(gRootReader->display());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter on the command line can leave one entry out; count keeps operator[] from
    // inserting a zero for it. The ratio is root over own: 2.0 ms against 0.5 ms prints 4.00.
    if (gMsPerCapture.count("root") && gMsPerCapture.count("own") && gMsPerCapture["own"] > 0) {
        std::printf("capture of a 1000x800 window with MIT-SHM: its own drawable %.3f ms, the "
                    "root %.3f ms, own drawable %.2f times as fast; pictures %s\n",
                    gMsPerCapture["own"], gMsPerCapture["root"],
                    gMsPerCapture["root"] / gMsPerCapture["own"],
                    ReadsAgree() ? "identical" : "DIFFER");
    }
    // The window goes while the connection that created it is still open.
    XDestroyWindow(gRootReader->display(), gWindow);
    gWindowReader.reset();
    gRootReader.reset();
    return 0;
}
