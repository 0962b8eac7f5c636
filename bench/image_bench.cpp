// How fast the template search is against two references: a plain read of
// the capture's bytes (the floor any search pays) and OpenCV's matchTemplate
// doing the same first-match job; and the mismatch-budget search against the
// plain per-position walk, at its worst on noise where no position passes.
// Prints the ratios after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include <opencv2/imgproc.hpp>

#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "tools/samplegen/busy_picture.h"

namespace {

constexpr int kWidth = 1000, kHeight = 800, kTemplateSize = 23;
// The fuzzy search's worst case: every position spends its whole budget.
constexpr int kNoiseWidth = 300, kNoiseHeight = 300, kNoiseTemplateSize = 100;
// With 50 percent of a 100 x 100 template the budget is 5000 pixels. On noise at tolerance 0
// nearly every pixel fails, so the plain walk reads about 5001 pixels at each of the 201 x 201
// positions before it gives up.
constexpr int kWorstPercent = 50;
constexpr int kHomeIconPercent = 15;

struct Scene {
    Image capture;
    Image tmpl;
};

// The busy capture and the emblem, pasted at the bottom-right corner, left
// out, or replaced by a piece of the picture itself.
// Every byte drawn at random: next to no pixel of two such pictures agrees.
Image NoisePicture(int width, int height, std::uint64_t seed) {
    // A fixed seed gives the same picture on every run, so timings stay comparable. The capture
    // and the template of the noise scene need different seeds, or the template's bytes would come
    // from the same sequence.
    SampleRandom random(seed);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image.row(y);
        // Running to the stride rather than to width * 3 means that padding bytes, if a row has
        // them, are drawn too and use up part of the random sequence.
        for (std::size_t i = 0; i < image.stride(); ++i) {
            p[i] = static_cast<std::uint8_t>(random.next());
        }
    }
    return image;
}

// The scenes are built together on the first call and kept until the program ends, so the returned
// reference stays valid. The benchmarks call this before their timing loop, which keeps the
// building out of the figures. An unknown name makes at() throw.
const Scene& SceneFor(const std::string& name) {
    static std::map<std::string, Scene> scenes = [] {
        std::map<std::string, Scene> s;
        const Image busy = BusyPicture(kWidth, kHeight, 20261215);
        const Image emblem = Emblem(kTemplateSize, 7);
        Image corner = busy;
        // The corner is at (977, 777), the last position a row-by-row search reaches, so a match
        // here costs a pass over the whole capture.
        PastePicture(corner, emblem, kWidth - kTemplateSize, kHeight - kTemplateSize);
        s["bottom_right"] = {corner, emblem};
        s["absent"] = {busy, emblem};
        // Rect corners are inclusive, hence the -1: 610 to 632 is 23 pixels. The piece matches at
        // (610, 440) at the latest, so the search can stop about halfway down, but the surrounding
        // picture resembles it more than it does the emblem.
        s["busy"] = {busy, CropBitmap(busy, Rect{610, 440, 610 + kTemplateSize - 1,
                                                 440 + kTemplateSize - 1})};
        s["noise"] = {NoisePicture(kNoiseWidth, kNoiseHeight, 1),
                      NoisePicture(kNoiseTemplateSize, kNoiseTemplateSize, 2)};
        return s;
    }();
    return scenes.at(name);
}

// The sum is returned so that the caller can hand it to DoNotOptimize; without a used result the
// compiler could drop the reads.
std::uint64_t PlainRead(const Image& image) {
    // Eight bytes a step: the memory traffic of one pass, nothing more.
    const std::uint8_t* p = image.data();
    const std::size_t words = image.byteCount() / 8;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        // memcpy reads the word without requiring p to be aligned to eight bytes.
        std::memcpy(&w, p + i * 8, 8);
        sum += w;
    }
    // The up to seven bytes left over: with 20 bytes, two words cover 0 to 15 and this loop adds
    // 16 to 19.
    for (std::size_t i = words * 8; i < image.byteCount(); ++i) {
        sum += p[i];
    }
    return sum;
}

// OpenCV's squared-difference map bounds every candidate from below; the
// first position under the bound that passes the per-channel test is the
// same answer FindTemplate gives.
std::optional<Point> OpenCvFirstMatch(const Image& image, const Image& tmpl, int tolerance) {
    // cv::Mat wraps the existing pixels without copying them, so both images must outlive the
    // matrices. Its constructor takes a non-const pointer, hence the const_cast; the data is only
    // read. Passing the stride keeps rows aligned even if they are padded.
    const cv::Mat picture(image.height(), image.width(), CV_8UC3,
                          const_cast<std::uint8_t*>(image.data()), image.stride());
    const cv::Mat pattern(tmpl.height(), tmpl.width(), CV_8UC3,
                          const_cast<std::uint8_t*>(tmpl.data()), tmpl.stride());
    cv::Mat scores;
    // The map holds one float per possible top-left corner, 978 x 778 of them for the 1000 x 800
    // capture and a 23 pixel template.
    cv::matchTemplate(picture, pattern, scores, cv::TM_SQDIFF);
    // Slack for the rounding of the correlation sums.
    const double bound = 3.0 * tmpl.width() * tmpl.height() * tolerance * tolerance + 1000.0;
    // Rows from the top, then columns from the left: this order decides which match counts as the
    // first, and the answer is compared with FindTemplate's.
    for (int top = 0; top < scores.rows; ++top) {
        const float* row = scores.ptr<float>(top);
        for (int left = 0; left < scores.cols; ++left) {
            // If every channel is within the tolerance, the sum cannot exceed 3 * w * h *
            // tolerance squared: 1,944,075 for 23 x 23 at 35, plus the slack. Being under the
            // bound proves nothing: a single channel off by 40 adds just 1600 yet fails the test
            // below.
            if (row[left] > bound) {
                continue;
            }
            bool all = true;
            for (int r = 0; r < tmpl.height() && all; ++r) {
                const std::uint8_t* a = image.row(top + r) + left * 3;
                const std::uint8_t* b = tmpl.row(r);
                for (int i = 0; i < tmpl.width() * 3 && all; ++i) {
                    // The bytes are promoted to int before the subtraction, so a negative
                    // difference is kept and abs sees its true size.
                    all = std::abs(a[i] - b[i]) <= tolerance;
                }
            }
            if (all) {
                // The answer is the centre, not the corner: a 23 pixel template at (977, 777)
                // gives (988, 788).
                return Point{left + tmpl.width() / 2, top + tmpl.height() / 2};
            }
        }
    }
    return std::nullopt;
}

// The reference of the mismatch-budget search: every position walked pixel
// by pixel, given up once its failing pixels exceed the budget.
std::optional<Point> PerPositionFuzzy(const Image& image, const Image& tmpl, int tolerance,
                                      int percent) {
    const int w = tmpl.width(), h = tmpl.height();
    // The fraction is cut off: 15 percent of 529 pixels is 79.35, so 79 may fail. Exactly the
    // budget still passes; one more rejects the position.
    const int budget = static_cast<int>(static_cast<float>(percent / 100.0 * (w * h)));
    // A template larger than the image leaves this loop or the inner one without a step, and the
    // result is empty.
    for (int top = 0; top <= image.height() - h; ++top) {
        for (int left = 0; left <= image.width() - w; ++left) {
            int failing = 0;
            for (int r = 0; r < h && failing <= budget; ++r) {
                const std::uint8_t* a = image.row(top + r) + left * 3;
                const std::uint8_t* b = tmpl.row(r);
                for (int c = 0; c < w; ++c, a += 3, b += 3) {
                    const bool near = std::abs(a[0] - b[0]) <= tolerance &&
                                      std::abs(a[1] - b[1]) <= tolerance &&
                                      std::abs(a[2] - b[2]) <= tolerance;
                    // A pixel counts once however many of its channels are off. The break leaves
                    // only this row; the condition of the row loop then ends the position.
                    if (!near && ++failing > budget) {
                        break;
                    }
                }
            }
            if (failing <= budget) {
                return Point{left + w / 2, top + h / 2};
            }
        }
    }
    return std::nullopt;
}

std::string Answer(const std::optional<Point>& p) {
    return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "none";
}

void BM_PlainRead(benchmark::State& state) {
    const Image& capture = SceneFor("absent").capture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainRead(capture));
    }
    // Lets the library report bytes per second, which makes the floor readable as memory
    // throughput.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(capture.byteCount()));
}

void BM_FindTemplate(benchmark::State& state, const std::string& scene, int tolerance) {
    const Scene& s = SceneFor(scene);
    std::optional<Point> found;
    for (auto _ : state) {
        found = FindTemplate(s.capture, s.tmpl, tolerance);
        benchmark::DoNotOptimize(found);
    }
    // The label shows the position found beside the timing, so a wrong answer is visible in the
    // table.
    state.SetLabel(Answer(found));
}

void BM_FindTemplateFuzzy(benchmark::State& state, const std::string& scene, int tolerance,
                          int percent) {
    const Scene& s = SceneFor(scene);
    std::optional<Point> found;
    for (auto _ : state) {
        found = FindTemplateFuzzy(s.capture, s.tmpl, tolerance, percent);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(Answer(found));
}

void BM_PerPositionFuzzy(benchmark::State& state, const std::string& scene, int tolerance,
                         int percent) {
    const Scene& s = SceneFor(scene);
    // Computed before the loop, so the search under comparison adds nothing to the reference's
    // time.
    const std::optional<Point> ours = FindTemplateFuzzy(s.capture, s.tmpl, tolerance, percent);
    std::optional<Point> found;
    for (auto _ : state) {
        found = PerPositionFuzzy(s.capture, s.tmpl, tolerance, percent);
        benchmark::DoNotOptimize(found);
    }
    // A ratio means something only if both searches give the same answer. On a difference the run
    // is marked as failed, the reporter leaves its time out, and no ratio is printed for it.
    if (found != ours) {
        state.SkipWithError(
            ("the reference answered " + Answer(found) + ", ours " + Answer(ours)).c_str());
    }
    state.SetLabel(Answer(found));
}

void BM_OpenCv(benchmark::State& state, const std::string& scene, int tolerance) {
    const Scene& s = SceneFor(scene);
    const std::optional<Point> ours = FindTemplate(s.capture, s.tmpl, tolerance);
    std::optional<Point> found;
    for (auto _ : state) {
        // The timed work is the whole job: the score map and the walk that confirms a candidate.
        found = OpenCvFirstMatch(s.capture, s.tmpl, tolerance);
        benchmark::DoNotOptimize(found);
    }
    if (found != ours) {
        state.SkipWithError(
            ("OpenCV answered " + Answer(found) + ", ours " + Answer(ours)).c_str());
    }
    state.SetLabel(Answer(found));
}

void BM_RegionHash(benchmark::State& state) {
    const Image& capture = SceneFor("absent").capture;
    for (auto _ : state) {
        // With inclusive corners this is 49 x 11 pixels, the size in the registered name.
        benchmark::DoNotOptimize(RegionHash(capture, Rect{300, 200, 348, 210}));
    }
}

void BM_CountColour(benchmark::State& state) {
    const Image& capture = SceneFor("absent").capture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CountColourInRect(capture, 0x00FF1EC8, Rect{400, 300, 623, 721}, 10));
    }
}

// Keeps each run's time so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so logs stay plain text.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as means and failed runs are left out. If a benchmark is repeated,
            // the last repetition overwrites the earlier ones.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Times arrive in each run's own unit, and the multiplier is the number of those
                // units in a second. Dividing brings them to seconds: 5 ms becomes 0.005 and
                // 50,000 ns becomes 0.00005, a ratio of 100.
                const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
                real[run.benchmark_name()] = run.GetAdjustedRealTime() / perSecond;
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime() / perSecond;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Both maps are keyed by the full benchmark name, so the names PrintRatio looks up must match
    // the registered ones exactly.
    std::map<std::string, double> real;
    std::map<std::string, double> cpu;
};

void PrintRatio(const RatioReporter& r, const std::string& what, const std::string& slow,
                const std::string& fast, const char* goal) {
    // Gives -1 when either benchmark has no stored time, for example because a filter left it out
    // or its answers differed, or when the divisor is not positive.
    auto ratio = [&](const std::map<std::string, double>& times) {
        auto a = times.find(slow), b = times.find(fast);
        return a == times.end() || b == times.end() || b->second <= 0 ? -1.0
                                                                      : a->second / b->second;
    };
    const double cpu = ratio(r.cpu), real = ratio(r.real);
    // Checking the processor time is enough for missing runs, since the reporter stores both times
    // together.
    if (cpu < 0) {
        return;
    }
    std::printf("%-46s %9.1fx cpu %9.1fx real  (%s)\n", what.c_str(), cpu, real, goal);
}

// The home icon's search as the locate step runs it, and the worst case.
struct FuzzyCase {
    const char* scene;
    int percent;
    // Text printed beside the ratio; nothing compares the figure with it.
    const char* goal;
    // Used both to register a case and to look up its times, so the two cannot drift apart. The
    // tolerance is fixed text and must agree with the 0 passed at registration. The noise case
    // gives "/noise/percent:50/tolerance:0".
    std::string suffix() const {
        return std::string("/") + scene + "/percent:" + std::to_string(percent) + "/tolerance:0";
    }
};
const FuzzyCase kFuzzyCases[] = {
    {"bottom_right", kHomeIconPercent, "goal: at least 1"},
    {"absent", kHomeIconPercent, "goal: at least 1"},
    {"noise", kWorstPercent, "goal: at least 2"},
};

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("PlainRead/capture", BM_PlainRead);
    for (const char* scene : {"bottom_right", "absent", "busy"}) {
        for (int tolerance : {0, 35}) {
            const std::string suffix =
                std::string(scene) + "/tolerance:" + std::to_string(tolerance);
            // These names are built again after the runs to find the times; a change here needs
            // the same change in the ratio loops below.
            benchmark::RegisterBenchmark(("FindTemplate/" + suffix).c_str(), BM_FindTemplate, scene,
                                         tolerance);
            benchmark::RegisterBenchmark(("OpenCv/" + suffix).c_str(), BM_OpenCv, scene, tolerance)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const FuzzyCase& c : kFuzzyCases) {
        benchmark::RegisterBenchmark(("FindTemplateFuzzy" + c.suffix()).c_str(),
                                     BM_FindTemplateFuzzy, c.scene, 0, c.percent)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PerPositionFuzzy" + c.suffix()).c_str(), BM_PerPositionFuzzy,
                                     c.scene, 0, c.percent)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("RegionHash/49x11", BM_RegionHash);
    benchmark::RegisterBenchmark("CountColour/224x422", BM_CountColour);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Returns once all selected benchmarks have run, so the reporter's maps are filled before the
    // ratios are read.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nratios (cpu time, and wall-clock time which other load on the machine inflates):\n");
    for (int tolerance : {0, 35}) {
        const std::string t = "/tolerance:" + std::to_string(tolerance);
        // Here our own search is the dividend, so a smaller ratio is better; in the comparisons
        // that follow it is the divisor and a larger one is better.
        PrintRatio(reporter, "absent search / plain read, tolerance " + std::to_string(tolerance),
                   "FindTemplate/absent" + t, "PlainRead/capture", "goal: at most 4");
        for (const char* scene : {"bottom_right", "absent", "busy"}) {
            PrintRatio(reporter,
                       "OpenCV / ours, " + std::string(scene) + ", tolerance " +
                           std::to_string(tolerance),
                       "OpenCv/" + std::string(scene) + t, "FindTemplate/" + std::string(scene) + t,
                       "goal: at least 100");
        }
    }
    for (const FuzzyCase& c : kFuzzyCases) {
        PrintRatio(reporter,
                   "per-position walk / ours, " + std::string(c.scene) + ", fuzzy " +
                       std::to_string(c.percent),
                   "PerPositionFuzzy" + c.suffix(), "FindTemplateFuzzy" + c.suffix(), c.goal);
    }
    benchmark::Shutdown();
    // The exit code does not depend on the ratios or on a reference disagreeing; those show only
    // in the output.
    return 0;
}
