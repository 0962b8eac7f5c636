/*
 * Finds the position of a fixed-size crop by contrast with the background. The search rectangle's
 * most common colour serves as background, and ContentSums counts the pixels that differ from it.
 * ProposeFloatingCrop then scores every position by the content inside less the content in a
 * one-pixel ring around it. The sums are built once, so scoring a position costs a few lookups
 * whatever the crop's size.
 */
#include "tools/packer/edge_contrast_crop.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Takes the largest difference of the three low bytes and ignores the top byte. For 0x102030 and
// 0x102840 the differences are 0, 8 and 16, so the result is 16, which is over the background
// tolerance.
int ChannelDistance(Colour a, Colour b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int da = static_cast<int>((a >> shift) & 0xFFU);
        const int db = static_cast<int>((b >> shift) & 0xFFU);
        most = std::max(most, std::abs(da - db));
    }
    return most;
}

// The best colour is updated while counting, and only on a strictly higher count, so of two
// equally common colours the one that reaches that count first wins.
Colour MostCommonColour(const Image& shot, const Rect& r) {
    std::unordered_map<Colour, int> counts;
    Colour best = 0;
    int bestCount = 0;
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            const int count = ++counts[shot.pixel(x, y)];
            if (count > bestCount) {
                bestCount = count;
                best = shot.pixel(x, y);
            }
        }
    }
    return best;
}

// Counts of standing-out pixels over an area, any sub-rectangle in O(1).
class ContentSums {
  public:
    // The table has one extra row and column of zeros at the top and left, so sums touching the
    // area's edge need no special case.
    ContentSums(const Image& shot, const Rect& area, Colour background)
        : area_(area), width_(area.width() + 1),
          sums_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(area.height() + 1)) {
        for (int y = area.y1; y <= area.y2; ++y) {
            for (int x = area.x1; x <= area.x2; ++x) {
                const int out =
                    ChannelDistance(shot.pixel(x, y), background) > kBackgroundToleranceLevel;
                // The sums to the left and above both include the part diagonally up and left, so
                // it is taken off once. This relies on going row by row, left to right.
                at(x - area.x1 + 1, y - area.y1 + 1) = out + at(x - area.x1, y - area.y1 + 1) +
                                                       at(x - area.x1 + 1, y - area.y1) -
                                                       at(x - area.x1, y - area.y1);
            }
        }
    }
    // Standing-out pixels in r, clipped to the area.
    int In(Rect r) const {
        r = {std::max(r.x1, area_.x1), std::max(r.y1, area_.y1), std::min(r.x2, area_.x2),
             std::min(r.y2, area_.y2)};
        if (r.x2 < r.x1 || r.y2 < r.y1) {
            return 0;
        }
        const int x1 = r.x1 - area_.x1;
        const int y1 = r.y1 - area_.y1;
        // Corners are inclusive, so the far edge moves one further: with the area starting at 5,
        // columns 7 to 9 give 2 and 5, a span of three.
        const int x2 = r.x2 - area_.x1 + 1;
        const int y2 = r.y2 - area_.y1 + 1;
        return get(x2, y2) - get(x1, y2) - get(x2, y1) + get(x1, y1);
    }

  private:
    int& at(int x, int y) {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
    }
    int get(int x, int y) const {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
    }
    Rect area_;
    // Must stay declared before sums_, whose size is computed from it during construction.
    int width_;
    std::vector<int> sums_;
};

} // namespace

FloatingCrop ProposeFloatingCrop(const Image& shot, const Rect& searchRect, int widthPx,
                                 int heightPx) {
    const Rect r{std::max(0, searchRect.x1), std::max(0, searchRect.y1),
                 std::min(shot.width() - 1, searchRect.x2),
                 std::min(shot.height() - 1, searchRect.y2)};
    if (widthPx <= 0 || heightPx <= 0 || r.width() < widthPx || r.height() < heightPx) {
        return {CropStatus::NoRoom, {}};
    }
    const Colour background = MostCommonColour(shot, r);
    // One pixel round the rectangle too, so a crop at its edge is judged by
    // what lies just past it.
    const Rect around{std::max(0, r.x1 - 1), std::max(0, r.y1 - 1),
                      std::min(shot.width() - 1, r.x2 + 1), std::min(shot.height() - 1, r.y2 + 1)};
    const ContentSums sums(shot, around, background);
    // Only the search rectangle itself is asked; content in the extra pixel around it does not
    // count.
    if (sums.In(r) == 0) {
        return {CropStatus::Flat, {}};
    }
    int bestScore = std::numeric_limits<int>::min();
    int ties = 0;
    Rect best{};
    for (int top = r.y1; top + heightPx - 1 <= r.y2; ++top) {
        for (int left = r.x1; left + widthPx - 1 <= r.x2; ++left) {
            const Rect crop{left, top, left + widthPx - 1, top + heightPx - 1};
            const int inside = sums.In(crop);
            const int ring = sums.In({crop.x1 - 1, crop.y1 - 1, crop.x2 + 1, crop.y2 + 1}) - inside;
            // A content pixel cut off at the edge costs twice, as it leaves the inside and joins
            // the ring. With 30 inside and 4 in the ring the score is 26; a shift that moves 6 of
            // the inside pixels into the ring gives 24 - 10 = 14.
            const int score = inside - ring;
            if (score > bestScore) {
                bestScore = score;
                best = crop;
                ties = 1;
            } else if (score == bestScore) {
                ++ties;
            }
        }
    }
    // Even the best position has no more content inside than in its ring. The crop is still
    // returned, unlike in the Flat case above.
    if (bestScore <= 0) {
        return {CropStatus::Flat, best};
    }
    return {ties == 1 ? CropStatus::Found : CropStatus::Ambiguous, best};
}
