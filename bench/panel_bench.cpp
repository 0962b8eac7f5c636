// One paint of the status panel at its busiest: a 420 x 320 capture scaled
// onto the thumbnail with 60 target markers (a repaint of the same capture,
// and the first paint of a new one), and the magnifier stretched over it. The panel repaints at
// every monitor and play tick, so a paint must stay far below a millisecond; the reference is a
// plain copy of the panel's area out of the skin, which every paint starts with.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "play/nerrow_display.h"
#include "screen/image/bitmap_ops.h"

namespace {

using namespace play;

constexpr double kPaintGoalUs = 1000.0;

Image Noise(int width, int height, std::uint32_t seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8 & 0xFFFFFF);
        }
    }
    return image;
}

struct Panel {
    explicit Panel(bool magnifier) {
        pictures.skin = Noise(227, 328, 1);
        pictures.triangle = Noise(23, 23, 2);
        pictures.dot = Noise(23, 23, 3);
        pictures.continueButton = Noise(85, 21, 4);
        ctx.FocusRect = {100, 50, 519, 369};
        ctx.FocusSnapshot = Noise(420, 320, 5);
        ctx.CursorSnapshot = Noise(105, 80, 6);
        ctx.CursorZoomActive = magnifier;
        for (int k = 0; k < kTargetSlots; ++k) {
            ctx.TargetPoints[static_cast<std::size_t>(k)] = {110 + 7 * k, 60 + 5 * k};
        }
        panel.SetSignature(std::string(kSignatureLength, '.'));
    }

    Context ctx;
    NerrowDisplay panel{ctx};
    PanelPictures pictures;
};

void Paint(benchmark::State& state, bool magnifier, bool newCapture = false) {
    Panel p(magnifier);
    std::uint8_t shade = 0;
    for (auto _ : state) {
        if (newCapture) {
            // A fresh scan's snapshot: the thumbnail must be scaled again.
            p.ctx.FocusSnapshot.setPixel(0, 0, ++shade);
        }
        // A standing hint, shown again at every tick as the monitor does.
        p.panel.ShowHintMarkers({ActionClickTargets});
        benchmark::DoNotOptimize(p.panel.PaintImage(p.pictures));
    }
}

void BM_PanelReferenceCopy(benchmark::State& state) {
    Panel p(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CropBitmap(p.pictures.skin, {kPanelSkinOrigin.x, kPanelSkinOrigin.y,
                                         kPanelSkinOrigin.x + kPanelWidth - 1,
                                         kPanelSkinOrigin.y + kPanelHeight - 1}));
    }
}
BENCHMARK(BM_PanelReferenceCopy)->Unit(benchmark::kMicrosecond);

void BM_PanelThumbnailAnd60Markers(benchmark::State& state) {
    Paint(state, false);
}
BENCHMARK(BM_PanelThumbnailAnd60Markers)->Unit(benchmark::kMicrosecond);

void BM_PanelThumbnailOfANewCapture(benchmark::State& state) {
    Paint(state, false, true);
}
BENCHMARK(BM_PanelThumbnailOfANewCapture)->Unit(benchmark::kMicrosecond);

void BM_PanelMagnifier(benchmark::State& state) {
    Paint(state, true);
}
BENCHMARK(BM_PanelMagnifier)->Unit(benchmark::kMicrosecond);

// The console table, then each paint against the plain copy and the goal.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_message.empty() && run.run_type == Run::RT_Iteration) {
                const std::string name = run.benchmark_name();
                const double cpuUs = run.GetAdjustedCPUTime();
                if (name == "BM_PanelReferenceCopy") {
                    referenceUs_ = cpuUs;
                } else {
                    paints_.emplace_back(name, cpuUs);
                }
            }
        }
    }
    void PrintRatios() const {
        for (const auto& [name, us] : paints_) {
            std::printf("%s: %.1f us CPU per paint; ratio to the plain copy %.1f, to the "
                        "%.0f us goal %.3f\n",
                        name.c_str(), us, referenceUs_ > 0 ? us / referenceUs_ : 0.0, kPaintGoalUs,
                        us / kPaintGoalUs);
        }
    }

  private:
    double referenceUs_ = 0;
    std::vector<std::pair<std::string, double>> paints_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
