// Capture of a 1000 x 800 game window (its outer rectangle and both edges,
// 1001 x 801 pixels) through MIT-SHM against plain XGetImage, in ms per
// capture, with the ratio on the last line. Needs an X display; run it as
// tests/platform/with-x11.sh build/bin/capture_bench.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/x11/x11_backend.h"

namespace {

// Set by main before the benchmarks run, since both build their screen from it.
std::shared_ptr<platform::x11::Connection> gConnection;
// Milliseconds per capture under "shm" and "plain". The library may call a benchmark several times
// while it settles the iteration count; each call overwrites the entry, so the last one stands.
std::map<std::string, double> gMsPerCapture;

// Both edges count: 100 to 1100 gives 1001 columns and 80 to 880 gives 801 rows.
constexpr Rect kWindow{100, 80, 1100, 880};

// The caller makes the screen beforehand, so its setup cost stays out of the time measured here.
void Capture(benchmark::State& state, platform::Screen& screen, const char* name) {
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Image image = screen.Capture(kWindow);
        bytes += image.byteCount();
        // Keeps the compiler from dropping work on an image that nothing else reads.
        benchmark::DoNotOptimize(image.data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The mean over the whole loop: 500 ms for 100 iterations gives 5 ms.
    const double perCapture = ms / static_cast<double>(state.iterations());
    state.counters["ms_per_capture"] = perCapture;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    gMsPerCapture[name] = perCapture;
}

void BM_CaptureShm(benchmark::State& state) {
    auto screen = platform::x11::MakeScreen(gConnection);
    Capture(state, *screen, "shm");
}
BENCHMARK(BM_CaptureShm)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CaptureXGetImage(benchmark::State& state) {
    auto screen = platform::x11::MakePlainScreen(gConnection);
    Capture(state, *screen, "plain");
}
BENCHMARK(BM_CaptureXGetImage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    std::string problem;
    gConnection = platform::x11::Connection::Open(problem);
    if (!gConnection) {
        std::printf("capture_bench: skipped, %s (run it under tests/platform/with-x11.sh)\n",
                    problem.c_str());
        // Exit code 0, so a machine without a display counts as skipped, not failed.
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter on the command line can leave either entry out, and then no ratio is
    // printed. Otherwise plain is divided by shm: 6 ms against 2 ms prints 3.0 times faster.
    if (gMsPerCapture.count("shm") && gMsPerCapture.count("plain") && gMsPerCapture["shm"] > 0) {
        std::printf("capture of a 1000x800 window: MIT-SHM %.3f ms, XGetImage %.3f ms, "
                    "MIT-SHM %.1f times faster\n",
                    gMsPerCapture["shm"], gMsPerCapture["plain"],
                    gMsPerCapture["plain"] / gMsPerCapture["shm"]);
    }
    // Drops the global's reference while main is still running, rather than during static
    // destruction.
    gConnection.reset();
    return 0;
}
