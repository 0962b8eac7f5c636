// The area average is done in two passes, across then down, with each output
// pixel's source spans and weights worked out once per column and per row;
// the sampling works out its source column and row once each.

#include "screen/image/downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Weights are fixed point: a whole source pixel weighs kWeightOne / factor.
constexpr std::uint32_t kWeightOne = 1U << 12;

// One output pixel's share of a source line: weights[k] belongs to source pixel first + k, so both
// passes can step forward from first.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights; // one per source pixel from first; they sum to kWeightOne
};

// The spans of outCount output pixels over a line of inCount source pixels.
std::vector<Span> SpansOf(int outCount, int inCount, double factor) {
    std::vector<Span> spans(static_cast<std::size_t>(outCount));
    for (int o = 0; o < outCount; ++o) {
        const double from = o * factor;
        // (o + 1) * factor can round to just past the line's end, so the last span is cut at
        // inCount.
        const double to = std::min((o + 1) * factor, static_cast<double>(inCount));
        Span& span = spans[static_cast<std::size_t>(o)];
        span.first = static_cast<int>(std::floor(from));
        std::uint32_t sum = 0;
        // With factor 1.5, output pixel 1 covers 1.5 to 3: source pixel 1 is half covered and
        // weighs 1365, source pixel 2 is wholly covered and weighs 2731, together 4096.
        for (int i = span.first; i < inCount && i < to; ++i) {
            const double cover = std::min<double>(i + 1, to) - std::max<double>(i, from);
            const auto w = static_cast<std::uint32_t>(std::lround(cover / factor * kWeightOne));
            span.weights.push_back(w);
            sum += w;
        }
        // Rounding may leave the weights a unit off; the largest takes it up.
        auto largest = std::max_element(span.weights.begin(), span.weights.end());
        // The difference is unsigned: when sum is one too high it wraps, and the addition wraps
        // back to take one off. With factor 3 the weights are 1365 each, 4095 in all, so the first
        // of them becomes 1366.
        if (largest != span.weights.end()) {
            *largest += kWeightOne - sum;
        }
    }
    return spans;
}

// Adding half a unit before the division rounds to nearest instead of down. As the weights sum to
// 4096, a sum is at most 255 * 4096, well within 32 bits.
std::uint8_t Rounded(std::uint32_t weighted) {
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (weighted + kWeightOne / 2) / kWeightOne));
}

} // namespace

Image DownscaleByArea(const Image& source, double factor) {
    // Written as a negation so that a NaN factor is refused too.
    if (!(factor > 1.0) || source.empty()) {
        return {};
    }
    // Truncation drops an output pixel that would be only partly covered: 100 columns at factor
    // 1.5 give 66, and source column 99 goes unused.
    const int outW = static_cast<int>(source.width() / factor);
    const int outH = static_cast<int>(source.height() / factor);
    if (outW <= 0 || outH <= 0) {
        return {};
    }
    const std::vector<Span> columns = SpansOf(outW, source.width(), factor);
    const std::vector<Span> rows = SpansOf(outH, source.height(), factor);

    // Narrowed already but still with every source row, because the second pass takes its rows
    // from here. Rounding to bytes here and again below can make the result differ slightly from a
    // mean taken in one step.
    Image across = Image::ForOverwrite(outW, source.height());
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* in = source.row(y);
        std::uint8_t* out = across.row(y);
        for (int x = 0; x < outW; ++x) {
            const Span& span = columns[static_cast<std::size_t>(x)];
            std::uint32_t sum[3] = {0, 0, 0};
            const std::uint8_t* p = in + static_cast<std::size_t>(span.first) * 3;
            for (const std::uint32_t w : span.weights) {
                sum[0] += p[0] * w;
                sum[1] += p[1] * w;
                sum[2] += p[2] * w;
                p += 3;
            }
            for (int c = 0; c < 3; ++c) {
                out[x * 3 + c] = Rounded(sum[c]);
            }
        }
    }

    Image result = Image::ForOverwrite(outW, outH);
    const std::size_t stride = result.stride();
    // One running total per byte of an output row. Whole rows are added in turn, so memory is read
    // in order rather than column by column; the totals must be cleared for each output row.
    std::vector<std::uint32_t> sum(stride);
    for (int y = 0; y < outH; ++y) {
        const Span& span = rows[static_cast<std::size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0U);
        int from = span.first;
        for (const std::uint32_t w : span.weights) {
            const std::uint8_t* in = across.row(from++);
            for (std::size_t i = 0; i < stride; ++i) {
                sum[i] += in[i] * w;
            }
        }
        std::uint8_t* out = result.row(y);
        for (std::size_t i = 0; i < stride; ++i) {
            out[i] = Rounded(sum[i]);
        }
    }
    return result;
}

Image DownscaleBySampling(const Image& source, double factor, Point phase) {
    // A phase beyond the picture passes this test, but makes outW or outH zero or negative and is
    // caught below.
    if (!(factor > 1.0) || source.empty() || phase.x < 0 || phase.y < 0) {
        return {};
    }
    const int outW = static_cast<int>((source.width() - phase.x) / factor);
    const int outH = static_cast<int>((source.height() - phase.y) / factor);
    if (outW <= 0 || outH <= 0) {
        return {};
    }
    constexpr double kMiddle = 0.5;
    std::vector<int> columns(static_cast<std::size_t>(outW));
    for (int x = 0; x < outW; ++x) {
        // With factor 1.5 and phase 0 the middles 0.75, 2.25 and 3.75 pick source columns 0, 2 and
        // 3. The minimum keeps the column inside the row.
        columns[static_cast<std::size_t>(x)] = std::min(
            source.width() - 1, phase.x + static_cast<int>(std::floor((x + kMiddle) * factor)));
    }
    Image result = Image::ForOverwrite(outW, outH);
    for (int y = 0; y < outH; ++y) {
        const int from = std::min(source.height() - 1,
                                  phase.y + static_cast<int>(std::floor((y + kMiddle) * factor)));
        const std::uint8_t* in = source.row(from);
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < outW; ++x) {
            const std::uint8_t* p =
                in + static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]) * 3;
            out[x * 3] = p[0];
            out[x * 3 + 1] = p[1];
            out[x * 3 + 2] = p[2];
        }
    }
    return result;
}
