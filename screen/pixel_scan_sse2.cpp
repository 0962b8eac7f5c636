/*
 * Compares sixteen pixels at a time with the wanted colour, repeated over three SSE2 registers,
 * and gathers the byte results into one 48-bit mask whose lowest whole-pixel hit is the answer.
 * The pixels left after the last full block, at most fifteen, go through a plain loop with the
 * same test.
 */
#include "screen/pixel_scan.h"

#include <emmintrin.h>

#include <cstdlib>

namespace {

// 16 pixels are 48 bytes, three registers; the colour pattern repeats with them.
struct Pattern {
    __m128i part[3];
};

Pattern MakePattern(const std::uint8_t* bgr) {
    alignas(16) std::uint8_t bytes[48];
    for (int i = 0; i < 48; ++i)
        bytes[i] = bgr[i % 3];
    Pattern p;
    for (int k = 0; k < 3; ++k)
        p.part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    return p;
}

// One bit per byte: set where |a - b| <= tolerance.
inline std::uint64_t NearBytes(__m128i a, __m128i b, __m128i tolerance) {
    // Unsigned saturating subtraction stops at 0, so one of the two differences is 0 and the OR
    // gives |a - b|: 10 and 14 give 0 | 4 = 4.
    __m128i diff = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
    __m128i over = _mm_subs_epu8(diff, tolerance);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
}

} // namespace

int FindNearPixel(const std::uint8_t* row, int from, int to, const std::uint8_t* bgr,
                  int tolerance) {
    // Bit 3k of the 48-bit byte mask stands for pixel k of the block.
    constexpr std::uint64_t kPixelStarts = 0x249249249249ULL;
    int x = from;
    if (to - x >= 16) {
        const Pattern pattern = MakePattern(bgr);
        const __m128i limit = _mm_set1_epi8(static_cast<char>(tolerance));
        // The bound keeps each 48-byte load inside the pixels before `to`.
        for (; x + 16 <= to; x += 16) {
            const std::uint8_t* p = row + static_cast<long>(x) * 3;
            std::uint64_t bytes =
                NearBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern.part[0],
                          limit) |
                NearBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                          pattern.part[1], limit)
                    << 16 |
                NearBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)),
                          pattern.part[2], limit)
                    << 32;
            // A pixel matches only when its three bits are all set; kPixelStarts drops runs that
            // straddle two pixels. With just bits 6 to 8 set, bit 6 survives and 6 / 3 gives pixel
            // 2.
            std::uint64_t pixels = bytes & (bytes >> 1) & (bytes >> 2) & kPixelStarts;
            if (pixels)
                return x + __builtin_ctzll(pixels) / 3;
        }
    }
    const std::uint8_t* p = row + static_cast<long>(x) * 3;
    for (; x < to; ++x, p += 3) {
        if (std::abs(p[0] - bgr[0]) <= tolerance && std::abs(p[1] - bgr[1]) <= tolerance &&
            std::abs(p[2] - bgr[2]) <= tolerance)
            return x;
    }
    return to;
}
