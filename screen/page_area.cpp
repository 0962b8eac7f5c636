#include "screen/page_area.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Near(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
}

} // namespace

// Chromium draws its page into its one X window, so the page has no window of
// its own. It is measured from the capture instead. The browser's frame rows
// at the bottom run the full width, one colour each, so they are the rows
// whose middle pixel matches the pixels just inside both side edges (at most
// kMaxFrameRows). The page's background colour is the middle pixel of the
// first row above them; the page reaches left and right along that row, and
// up its left column, as far as that colour goes.
std::optional<PageArea> FindPageArea(const platform::WindowInfo& window, const Image& capture) {
    constexpr int kMaxFrameRows = 8;
    const int w = std::min(window.width, capture.width());
    const int h = std::min(window.height, capture.height());
    if (w < 16 || h < 16) {
        return std::nullopt;
    }
    const int mid = w / 2;
    auto at = [&](int x, int y) { return capture.row(y) + 3 * x; };
    int bottom = h - 1; // last page row
    while (bottom > h - 1 - kMaxFrameRows && Near(at(mid, bottom), at(1, bottom)) &&
           Near(at(mid, bottom), at(w - 2, bottom))) {
        --bottom;
    }
    const std::uint8_t* page = capture.row(bottom) + 3 * mid;
    int left = mid;
    while (left > 0 && Near(capture.row(bottom) + 3 * (left - 1), page)) {
        --left;
    }
    int right = mid; // last page column
    while (right + 1 < w && Near(capture.row(bottom) + 3 * (right + 1), page)) {
        ++right;
    }
    int top = bottom;
    while (top > 0 && Near(capture.row(top - 1) + 3 * left, page)) {
        --top;
    }
    if (right - left + 1 < 100 || bottom - top + 1 < 100) {
        return std::nullopt;
    }
    PageArea area;
    area.rect = {window.origin.x + left, window.origin.y + top, window.origin.x + right + 1,
                 window.origin.y + bottom + 1};
    return area;
}
