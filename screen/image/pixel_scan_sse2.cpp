#include "screen/image/pixel_scan.h"

#include <emmintrin.h>

#include <cstdlib>
#include <cstring>

namespace {

// Bit 3k of a 48-bit mask: the first byte of pixel k of 16.
constexpr std::uint64_t kPixelStarts = 0x249249249249ULL;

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
inline std::uint64_t NearBytes(__m128i a, __m128i b, __m128i tolerance) {
    const __m128i diff = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
    const __m128i over = _mm_subs_epu8(diff, tolerance);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
}

inline __m128i Load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline std::uint64_t NearBytes(const std::uint8_t* at, __m128i b, __m128i tolerance) {
    return NearBytes(Load(at), b, tolerance);
}

// Bit 3k set when all three bytes of pixel k of the 16 at p are near.
inline std::uint64_t NearPixels(const std::uint8_t* p, const Pattern& pattern, __m128i tolerance) {
    const std::uint64_t bytes = NearBytes(p, pattern.part[0], tolerance) |
                                NearBytes(p + 16, pattern.part[1], tolerance) << 16 |
                                NearBytes(p + 32, pattern.part[2], tolerance) << 32;
    return bytes & (bytes >> 1) & (bytes >> 2);
}

// Set bits of a mask whose bits all lie at multiples of three: pairs of
// them summed into 6-bit fields, then the fields summed by one multiply.
inline int CountPixelStarts(std::uint64_t bits) {
    constexpr std::uint64_t kFieldStarts = 0x041041041041ULL; // bit 6k, k = 0..7
    const std::uint64_t pairs = (bits & kFieldStarts) + ((bits >> 3) & kFieldStarts);
    return static_cast<int>(((pairs * kFieldStarts) >> 42) & 0x3F);
}

constexpr int kBlockPixels = 16;
constexpr int kBlockBytes = 3 * kBlockPixels;

// Pixels of the 16 at a that differ from those at b beyond the tolerance,
// the pixels whose bits are set in `skip` (bit 3k for pixel k) left out.
inline int FarInBlock(const std::uint8_t* a, const std::uint8_t* b, __m128i limit,
                      std::uint64_t skip = 0) {
    const std::uint64_t bytes = NearBytes(a, Load(b), limit) |
                                NearBytes(a + 16, Load(b + 16), limit) << 16 |
                                NearBytes(a + 32, Load(b + 32), limit) << 32;
    return kBlockPixels -
           CountPixelStarts(((bytes & (bytes >> 1) & (bytes >> 2)) | skip) & kPixelStarts);
}

inline bool Near(const std::uint8_t* p, const std::uint8_t* q, int tolerance) {
    return std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
           std::abs(p[2] - q[2]) <= tolerance;
}

} // namespace

int FindNearPixelPair(const std::uint8_t* rowA, const std::uint8_t* rowB, int from, int to,
                      const std::uint8_t* bgrA, const std::uint8_t* bgrB, int tolerance) {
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

int CountFarPixels(const std::uint8_t* a, const std::uint8_t* b, int count, int tolerance,
                   int stopAbove) {
    const __m128i limit = _mm_set1_epi8(static_cast<char>(tolerance));
    int far = 0;
    int x = 0;
    for (; x + kBlockPixels <= count && far <= stopAbove;
         x += kBlockPixels, a += kBlockBytes, b += kBlockBytes) {
        far += FarInBlock(a, b, limit);
    }
    if (x == count || far > stopAbove) {
        return far;
    }
    if (x > 0) {
        // The last block ends with the row; the pixels it shares with the
        // one before count as near.
        const int shared = x + kBlockPixels - count;
        const int back = 3 * shared;
        return far + FarInBlock(a - back, b - back, limit, (1ULL << back) - 1);
    }
    // A row shorter than a block, padded with bytes that agree.
    alignas(16) std::uint8_t rowA[kBlockBytes] = {};
    alignas(16) std::uint8_t rowB[kBlockBytes] = {};
    const std::size_t bytes = static_cast<std::size_t>(count) * 3;
    std::memcpy(rowA, a, bytes);
    std::memcpy(rowB, b, bytes);
    far += FarInBlock(rowA, rowB, limit);
    return far;
}
