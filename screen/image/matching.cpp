/*
 * Finds templates and colours in a picture, counts near pixels, and reduces regions to hashes,
 * masks and count strings. A template search runs on a PixelView of the picture or of a rectangle
 * wholly inside it; a rectangle reaching outside is cropped first, and Offset moves the hit back
 * to picture coordinates. Counts, hashes and masks treat outside pixels as black without making a
 * crop. Rectangle corners are inclusive, except in FindColour, where x2 and y2 are exclusive
 * unless asked otherwise. No state is kept between calls.
 */
#include "screen/image/matching.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/image/bitmap_ops.h"
#include "screen/image/pixel_scan.h"

namespace {

// A rectangle of pixel rows inside a picture, read in place.
struct PixelView {
    // Borrowed from an Image, so a view must not outlive the picture or a change of its size. The
    // stride is that of the whole picture, which lets row step over the pixels beside the
    // rectangle.
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* row(int y) const { return base + static_cast<std::size_t>(y) * stride; }
};

PixelView WholeView(const Image& image) {
    return {image.data(), image.stride(), image.width(), image.height()};
}

// A reversed rectangle is refused as well, so the InRect searches send it to CropBitmap, which
// returns an empty picture for it.
bool Inside(const Image& image, const Rect& rect) {
    return rect.x1 >= 0 && rect.y1 >= 0 && rect.x2 < image.width() && rect.y2 < image.height() &&
           rect.x1 <= rect.x2 && rect.y1 <= rect.y2;
}

// Nothing is checked here: callers first make sure with Inside, or with Clip and a non-zero Area,
// that the rectangle lies in the picture.
PixelView SubView(const Image& image, const Rect& rect) {
    return {image.data() + static_cast<std::size_t>(rect.y1) * image.stride() +
                static_cast<std::size_t>(rect.x1) * 3,
            image.stride(), rect.width(), rect.height()};
}

// The bytes are widened to int before the subtraction, so the difference can go negative without
// wrapping. The limit is inclusive: 10 and 15 match at tolerance 5.
inline bool NearByte(std::uint8_t a, std::uint8_t b, int tolerance) {
    return std::abs(a - b) <= tolerance;
}

inline bool NearPixel(const std::uint8_t* p, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                      int tolerance) {
    return NearByte(p[0], b, tolerance) && NearByte(p[1], g, tolerance) &&
           NearByte(p[2], r, tolerance);
}

// Every template pixel within tolerance of the picture at (left, top).
bool MatchesAt(const PixelView& image, const Image& tmpl, int left, int top, int tolerance) {
    const std::size_t rowBytes = tmpl.stride();
    for (int r = 0; r < tmpl.height(); ++r) {
        const std::uint8_t* a = image.row(top + r) + static_cast<std::size_t>(left) * 3;
        const std::uint8_t* b = tmpl.row(r);
        // An exact match can compare a whole row at once, as rows are packed and hold no padding
        // bytes that could differ.
        if (tolerance == 0) {
            if (std::memcmp(a, b, rowBytes) != 0) {
                return false;
            }
            continue;
        }
        for (std::size_t i = 0; i < rowBytes; ++i) {
            if (!NearByte(a[i], b[i], tolerance)) {
                return false;
            }
        }
    }
    return true;
}

// Tolerances above 255 accept every pixel, negative ones none.
int ClampTolerance(int tolerance) {
    return std::min(tolerance, 255);
}

// The template pixel least like its top-left one: where the picture holds a
// flat patch of the top-left colour, this pixel rules most positions out.
Point Contrasting(const Image& tmpl) {
    const std::uint8_t* first = tmpl.row(0);
    Point best{0, 0};
    int bestDistance = 0;
    for (int y = 0; y < tmpl.height(); ++y) {
        const std::uint8_t* p = tmpl.row(y);
        for (int x = 0; x < tmpl.width(); ++x, p += 3) {
            const int d = std::max(
                {std::abs(p[0] - first[0]), std::abs(p[1] - first[1]), std::abs(p[2] - first[2])});
            // Distance is the largest difference in a single channel. The strict comparison keeps
            // the earliest pixel among equals, and a template of one colour stays at (0, 0), where
            // the pair test simply looks at the same pixel twice.
            if (d > bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    return best;
}

// Expects FindNearPixelPair to return the next left position that passes, or a value above
// lastLeft when the row has none, which ends the inner loop.
std::optional<Point> SearchView(const PixelView& image, const Image& tmpl, int tolerance) {
    const int w = tmpl.width();
    const int h = tmpl.height();
    if (tmpl.empty() || w > image.width || h > image.height || tolerance < 0) {
        return std::nullopt;
    }
    tolerance = ClampTolerance(tolerance);
    const int lastLeft = image.width - w;
    const std::uint8_t* first = tmpl.row(0);
    const Point other = Contrasting(tmpl);
    const std::uint8_t* otherColour = tmpl.row(other.y) + static_cast<std::size_t>(other.x) * 3;
    for (int top = 0; top <= image.height - h; ++top) {
        const std::uint8_t* rowA = image.row(top);
        // Shifted by the contrasting pixel's place, so that one index serves both rows: with other
        // at (3, 2), position left reads column left + 3 of row top + 2. It stays inside because
        // left never exceeds lastLeft.
        const std::uint8_t* rowB = image.row(top + other.y) + static_cast<std::size_t>(other.x) * 3;
        // Only positions where both chosen pixels already match get the full test;
        // the answer is the same first match the plain walk finds.
        for (int left =
                 FindNearPixelPair(rowA, rowB, 0, lastLeft + 1, first, otherColour, tolerance);
             left <= lastLeft; left = FindNearPixelPair(rowA, rowB, left + 1, lastLeft + 1, first,
                                                        otherColour, tolerance)) {
            if (MatchesAt(image, tmpl, left, top, tolerance)) {
                return Point{left + w / 2, top + h / 2};
            }
        }
    }
    return std::nullopt;
}

// The number of template pixels that may fail: 10 percent of a 5 by 5 template is 2.5, so 2. At
// 100 percent or more the whole area may fail and every position passes.
int FuzzyBudget(int percent, int w, int h) {
    double budget = percent / 100.0 * (static_cast<double>(w) * h);
    if (budget >= static_cast<double>(w) * h) {
        return w * h;
    }
    // Tested before the cast, because -1 percent of 25 pixels is -0.25, which would truncate to 0
    // and let exact matches through.
    if (budget < 0) {
        return -1;
    }
    // Going through float changes results: 29 percent of 100 pixels is a hair under 29 in double
    // and would truncate to 28, but as a float it is 29.
    return static_cast<int>(static_cast<float>(budget));
}

// At most budget template pixels beyond tolerance of the picture at (left,
// top). A position is given up as soon as its budget is spent, and passed as
// soon as the pixels still unread could not spend it.
bool FuzzyMatchesAt(const PixelView& image, const Image& tmpl, int left, int top, int tolerance,
                    int budget, long long area) {
    const int w = tmpl.width();
    long long unread = area;
    int failing = 0;
    for (int r = 0; r < tmpl.height(); ++r) {
        // With 100 pixels in rows of 10 and a budget of 30, a position with no failure is accepted
        // after seven rows, since the last 30 pixels could all fail.
        if (failing + unread <= budget) {
            return true;
        }
        // The last argument is the allowance still left. It is not negative here, because an
        // overspent position has already returned.
        failing += CountFarPixels(image.row(top + r) + static_cast<std::size_t>(left) * 3,
                                  tmpl.row(r), w, tolerance, budget - failing);
        if (failing > budget) {
            return false;
        }
        unread -= w;
    }
    return true;
}

// Walks each position without the pixel pair filter of SearchView, because a position within
// budget may fail at exactly those two pixels.
std::optional<Point> SearchViewFuzzy(const PixelView& image, const Image& tmpl, int tolerance,
                                     int percent) {
    const int w = tmpl.width();
    const int h = tmpl.height();
    if (tmpl.empty() || w > image.width || h > image.height) {
        return std::nullopt;
    }
    const int budget = FuzzyBudget(percent, w, h);
    if (budget < 0) {
        return std::nullopt;
    }
    if (tolerance < 0) { // no pixel can match, so only a budget covering all of them passes
        return budget >= w * h ? std::optional<Point>(Point{w / 2, h / 2}) : std::nullopt;
    }
    tolerance = ClampTolerance(tolerance);
    const long long area = static_cast<long long>(w) * h;
    for (int top = 0; top <= image.height - h; ++top) {
        for (int left = 0; left <= image.width - w; ++left) {
            if (FuzzyMatchesAt(image, tmpl, left, top, tolerance, budget, area)) {
                return Point{left + w / 2, top + h / 2};
            }
        }
    }
    return std::nullopt;
}

// A search without a hit passes through unchanged. x1 and y1 may be negative: a hit at x 30 in a
// crop that starts at -10 lies at 20 in the picture.
std::optional<Point> Offset(std::optional<Point> p, const Rect& rect) {
    if (p) {
        p->x += rect.x1;
        p->y += rect.y1;
    }
    return p;
}

// The part of rect inside the picture; empty (x2 < x1) when they do not meet.
Rect Clip(const Image& image, const Rect& rect) {
    return {std::max(rect.x1, 0), std::max(rect.y1, 0), std::min(rect.x2, image.width() - 1),
            std::min(rect.y2, image.height() - 1)};
}

// The corners are inclusive, hence the + 1: x from 3 to 5 is three columns. Widening before the
// subtraction keeps corners far apart from overflowing int.
long long Area(const Rect& rect) {
    if (rect.x2 < rect.x1 || rect.y2 < rect.y1) {
        return 0;
    }
    return (static_cast<long long>(rect.x2) - rect.x1 + 1) *
           (static_cast<long long>(rect.y2) - rect.y1 + 1);
}

int CountInView(const PixelView& view, Colour colour, int tolerance) {
    const std::uint8_t b = BlueOf(colour), g = GreenOf(colour), r = RedOf(colour);
    int count = 0;
    for (int y = 0; y < view.height; ++y) {
        const std::uint8_t* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 3) {
            count += NearPixel(p, b, g, r, tolerance);
        }
    }
    return count;
}

// Each entry holds the outcome of eight single-bit steps for one byte value, so hashing needs one
// lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The state h goes in and comes out, so a row may be fed in pieces with the same outcome as in one
// run. Inverting inside the loop gives other values than a standard CRC-32, which inverts once at
// the end; changing that would change every hash.
inline std::uint32_t HashBytes(std::uint32_t h, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        h = ~(kCrcTable[(h ^ bytes[i]) & 0xFF] ^ (h >> 8));
    }
    return h;
}

// Black bytes stand for the part of a region outside the picture.
inline std::uint32_t HashBlack(std::uint32_t h, std::size_t count) {
    // The same step as in HashBytes with a zero byte, where the exclusive or drops out, so no
    // buffer of zeros is needed.
    for (std::size_t i = 0; i < count; ++i) {
        h = ~(kCrcTable[h & 0xFF] ^ (h >> 8));
    }
    return h;
}

} // namespace

std::optional<Point> FindTemplate(const Image& image, const Image& tmpl, int tolerance) {
    return SearchView(WholeView(image), tmpl, tolerance);
}

std::optional<Point> FindTemplateFuzzy(const Image& image, const Image& tmpl, int tolerance,
                                       int percent) {
    return SearchViewFuzzy(WholeView(image), tmpl, tolerance, percent);
}

std::optional<Point> FindTemplateInRect(const Image& image, const Image& tmpl, const Rect& rect,
                                        int tolerance) {
    if (Inside(image, rect)) {
        return Offset(SearchView(SubView(image, rect), tmpl, tolerance), rect);
    }
    // The crop holds black where the rectangle leaves the picture, and a template can match there
    // too. An empty crop is smaller than any template, so nothing is found.
    return Offset(FindTemplate(CropBitmap(image, rect), tmpl, tolerance), rect);
}

std::optional<Point> FindTemplateFuzzyInRect(const Image& image, const Image& tmpl,
                                             const Rect& rect, int tolerance, int percent) {
    if (Inside(image, rect)) {
        return Offset(SearchViewFuzzy(SubView(image, rect), tmpl, tolerance, percent), rect);
    }
    return Offset(FindTemplateFuzzy(CropBitmap(image, rect), tmpl, tolerance, percent), rect);
}

long long TemplateSearchWork(int areaWidth, int areaHeight, int templateWidth, int templateHeight) {
    if (templateWidth <= 0 || templateHeight <= 0 || templateWidth > areaWidth ||
        templateHeight > areaHeight) {
        return 0;
    }
    // A 10 by 10 template in a 100 by 50 area has 91 * 41 = 3731 positions, which makes 373100
    // comparisons.
    const long long positions = (static_cast<long long>(areaWidth) - templateWidth + 1) *
                                (static_cast<long long>(areaHeight) - templateHeight + 1);
    return positions * templateWidth * templateHeight;
}

bool FindColour(const Image& image, Colour colour, const Rect& rect, int mode, int direction,
                bool inclusive, int tolerance, Point& point) {
    const int W = image.width();
    const int H = image.height();
    int x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    if (inclusive) {
        // Raised only while below the picture's size, so the exclusive end does not pass the edge
        // and a huge x2 cannot overflow.
        x2 = x2 < W ? x2 + 1 : x2;
        y2 = y2 < H ? y2 + 1 : y2;
    }
    // Negative starts would read before the picture; they begin at its edge instead.
    x1 = std::clamp(x1, 0, W);
    y1 = std::clamp(y1, 0, H);
    x2 = std::min(x2, W);
    y2 = std::min(y2, H);
    // Comes before point is reset, so the caller's value survives this return. An empty picture
    // also leaves here, before any row is read.
    if (x1 == W || y1 == H) {
        return false;
    }
    point = kNoPoint;
    if (x2 <= x1 || y2 <= y1) {
        return false;
    }
    const std::uint8_t b = BlueOf(colour), g = GreenOf(colour), r = RedOf(colour);
    auto near = [&](int x, int y) {
        return NearPixel(image.row(y) + static_cast<std::size_t>(x) * 3, b, g, r, tolerance);
    };
    if (mode == 1 && (direction == 0 || direction == 1)) {
        const int step = direction == 0 ? 1 : -1;
        // Both bounds are tested so that one loop serves both directions: going down the picture
        // it stops at y2, going up it stops below y1.
        for (int y = direction == 0 ? y1 : y2 - 1; y >= y1 && y < y2; y += step) {
            for (int x = x1; x < x2; ++x) {
                if (near(x, y)) {
                    point = {x, y};
                    return true;
                }
            }
        }
    } else if (mode == 0 && direction == 0) {
        // Smallest x; a later row only wins with a strictly smaller x.
        for (int y = y1; y < y2; ++y) {
            // Each hit narrows the rows that follow: after one at x 40 only columns left of 40 are
            // looked at. An x of -1 means no hit yet.
            for (int x = x1; x < x2 && (point.x == -1 || x < point.x); ++x) {
                if (near(x, y)) {
                    point = {x, y};
                    break;
                }
            }
        }
    } else if (mode == 0 && direction == 1) {
        // Largest x; a later row only wins with a strictly larger x.
        for (int y = y1; y < y2; ++y) {
            // point.x starts at -1, below every column, so the first hit needs no case of its own.
            for (int x = x2 - 1; x >= x1 && x > point.x; --x) {
                if (near(x, y)) {
                    point = {x, y};
                    break;
                }
            }
        }
    }
    // Other values of mode or direction search nothing and end here as not found.
    return point.x != -1;
}

int CountColourInBitmap(const Image& image, Colour colour, int tolerance) {
    return CountInView(WholeView(image), colour, tolerance);
}

int CountColourInRect(const Image& image, Colour colour, const Rect& rect, int tolerance) {
    const long long total = Area(rect);
    if (total == 0) {
        return 0;
    }
    const Rect inside = Clip(image, rect);
    const long long insideArea = Area(inside);
    // The area test keeps SubView from being given a clipped rectangle that lies outside the
    // picture.
    long long count = insideArea ? CountInView(SubView(image, inside), colour, tolerance) : 0;
    // One test settles all outside pixels, as they are all black. For x from -2 to 7 and y from 0
    // to 4 in a large picture, total is 50 and insideArea 40, so a near-black colour gains 10.
    if (total > insideArea &&
        NearPixel(reinterpret_cast<const std::uint8_t*>("\0\0\0"), BlueOf(colour), GreenOf(colour),
                  RedOf(colour), tolerance)) {
        count += total - insideArea;
    }
    return static_cast<int>(std::min<long long>(count, 0x7FFFFFFF));
}

std::uint32_t BitmapHash(const Image& image, bool* found) {
    // Lets a caller tell an empty picture from one whose hash happens to equal the starting value.
    if (found) {
        *found = !image.empty();
    }
    std::uint32_t h = 0xFFFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        h = HashBytes(h, image.row(y), image.stride());
    }
    return h;
}

std::uint32_t RegionHash(const Image& capture, const Rect& rect) {
    std::uint32_t h = 0xFFFFFFFFu;
    if (Area(rect) == 0) {
        return h;
    }
    // Walk the region's rows as a crop would hold them, without making the crop.
    const Rect inside = Clip(capture, rect);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * 3;
    for (int y = rect.y1; y <= rect.y2; ++y) {
        // The rectangle may lie wholly left or right of the picture even when y is inside. Such
        // rows are all black, and the lengths worked out below would make no sense for them.
        if (y < 0 || y >= capture.height() || inside.x2 < inside.x1) {
            h = HashBlack(h, rowBytes);
            continue;
        }
        // The three parts add up to one row of the region. For x from -2 to 7 in a picture 100
        // wide, 6 black bytes are followed by 24 picture bytes and no black ones.
        const std::size_t before = static_cast<std::size_t>(inside.x1 - rect.x1) * 3;
        const std::size_t middle = static_cast<std::size_t>(inside.width()) * 3;
        h = HashBlack(h, before);
        h = HashBytes(h, capture.row(y) + static_cast<std::size_t>(inside.x1) * 3, middle);
        h = HashBlack(h, rowBytes - before - middle);
    }
    return h;
}

std::string RegionSceneId(const Image& capture, const Rect& rect) {
    std::uint32_t h = RegionHash(capture, rect);
    if (h == 0xFFFFFFFFu) {
        return "unknown";
    }
    // Two characters of prefix, eight digits and the terminator take 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", h);
    return text;
}

std::string RegionFingerprint(const Image& capture, const Rect& rect, Colour colour) {
    if (Area(rect) == 0) {
        return {};
    }
    const std::uint8_t b = BlueOf(colour), g = GreenOf(colour), r = RedOf(colour);
    const bool blackMatches =
        NearPixel(reinterpret_cast<const std::uint8_t*>("\0\0\0"), b, g, r, 5);
    std::string mask;
    // The mask runs row by row without separators, so its length gives only the area: regions of 2
    // by 6 and 3 by 4 both give 12 characters.
    mask.reserve(static_cast<std::size_t>(Area(rect)));
    bool any = false;
    for (int y = rect.y1; y <= rect.y2; ++y) {
        for (int x = rect.x1; x <= rect.x2; ++x) {
            bool hit = capture.contains(x, y)
                           ? NearPixel(capture.row(y) + static_cast<std::size_t>(x) * 3, b, g, r, 5)
                           : blackMatches;
            any = any || hit;
            mask.push_back(hit ? '1' : '0');
        }
    }
    return any ? mask : std::string();
}

bool FingerprintMatches(const std::string& captured, const std::string& stored) {
    if (captured.size() != stored.size()) {
        return false;
    }
    // Must come before the count of ones: two equal masks without a single one, such as two empty
    // strings, match here but would be refused below.
    if (captured == stored) {
        return true;
    }
    long ones = 0;
    long both = 0;
    for (std::size_t i = 0; i < captured.size(); ++i) {
        if (captured[i] == '1') {
            ++ones;
            both += stored[i] == '1';
        }
    }
    if (ones == 0) {
        return false;
    }
    // The share must be above 80 percent: of 10 captured ones, 8 found in stored fail and 9 pass.
    // Ones that only stored has cost nothing.
    return static_cast<double>(both) / static_cast<double>(ones) * 100.0 > 80.0;
}

std::string SliceColourCounts(const Image& capture, const Rect& rect, Colour colour,
                              int tolerance) {
    // For x from 0 to 120 the step is 10 and the slices are 0 to 10, 10 to 20 and so on up to 60.
    // As both ends are counted, neighbours share a column. Below a span of 12 the step is 0 and
    // all six slices are the column x1.
    const int s = (rect.x2 - rect.x1) / 12;
    int counts[6];
    for (int k = 0; k < 6; ++k) {
        counts[k] = CountColourInRect(
            capture, colour, Rect{rect.x1 + k * s, rect.y1, rect.x1 + (k + 1) * s, rect.y2},
            tolerance);
    }
    // Six counts of at most ten digits, five commas and the terminator need 66 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", counts[0], counts[1], counts[2],
                  counts[3], counts[4], counts[5]);
    if (std::string_view(text) == "0,0,0,0,0,0") {
        return {};
    }
    return text;
}
