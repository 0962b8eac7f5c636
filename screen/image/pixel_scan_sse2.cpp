#include "screen/image/pixel_scan.h"

#include <emmintrin.h>

#include <cstdlib>
#include <cstring>

namespace {

// 16 pixels are 48 bytes, three registers; a colour's pattern repeats with them.
struct Pattern {
    __m128i part[3];
};

Pattern MakePattern(const std::uint8_t* bgr) {
    // Doubling copies: the search calls this once per row, so it must stay cheap.
    alignas(16) std::uint8_t bytes[48];
    std::memcpy(bytes, bgr, 3);
    std::memcpy(bytes + 3, bytes, 3);
    std::memcpy(bytes + 6, bytes, 6);
    std::memcpy(bytes + 12, bytes, 12);
    std::memcpy(bytes + 24, bytes, 24);
    Pattern p;
    for (int k = 0; k < 3; ++k) {
        p.part[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    }
    return p;
}

// One bit per byte of 16: set where |a - b| <= tolerance.
inline std::uint64_t NearBytes(const std::uint8_t* at, __m128i b, __m128i tolerance) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i diff = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
    const __m128i over = _mm_subs_epu8(diff, tolerance);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
}

// Bit 3k set when all three bytes of pixel k of the 16 at p are near.
inline std::uint64_t NearPixels(const std::uint8_t* p, const Pattern& pattern, __m128i tolerance) {
    const std::uint64_t bytes = NearBytes(p, pattern.part[0], tolerance) |
                                NearBytes(p + 16, pattern.part[1], tolerance) << 16 |
                                NearBytes(p + 32, pattern.part[2], tolerance) << 32;
    return bytes & (bytes >> 1) & (bytes >> 2);
}

inline bool Near(const std::uint8_t* p, const std::uint8_t* q, int tolerance) {
    return std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
           std::abs(p[2] - q[2]) <= tolerance;
}

} // namespace

int FindNearPixelPair(const std::uint8_t* rowA, const std::uint8_t* rowB, int from, int to,
                      const std::uint8_t* bgrA, const std::uint8_t* bgrB, int tolerance) {
    constexpr std::uint64_t kPixelStarts = 0x249249249249ULL;
    int x = from;
    if (to - x >= 16) {
        const Pattern a = MakePattern(bgrA);
        const Pattern b = MakePattern(bgrB);
        const __m128i limit = _mm_set1_epi8(static_cast<char>(tolerance));
        for (; x + 16 <= to; x += 16) {
            const long offset = static_cast<long>(x) * 3;
            std::uint64_t hits = NearPixels(rowA + offset, a, limit) & kPixelStarts;
            if (hits) {
                hits &= NearPixels(rowB + offset, b, limit);
            }
            if (hits) {
                return x + __builtin_ctzll(hits) / 3;
            }
        }
    }
    for (; x < to; ++x) {
        const long offset = static_cast<long>(x) * 3;
        if (Near(rowA + offset, bgrA, tolerance) && Near(rowB + offset, bgrB, tolerance)) {
            return x;
        }
    }
    return to;
}
