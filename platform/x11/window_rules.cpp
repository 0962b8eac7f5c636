// The X11 window rules: browsers are known by the class part of WM_CLASS,
// helper windows by their _NET_WM_WINDOW_TYPE.

#include "platform/window_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// WM_CLASS class names as the browsers set them: "Chromium", "Google-chrome"
// (and its -beta/-unstable channels), "Microsoft-edge" (and its channels),
// "firefox" or "Firefox", "Firefox-esr". Compared in lower case.
constexpr std::array<std::string_view, 3> kChromiumFamily = {"chromium", "google-chrome",
                                                             "microsoft-edge"};
constexpr std::array<std::string_view, 1> kFirefoxFamily = {"firefox"};

bool ClassContainsAny(const WindowInfo& window, auto const& names) {
    const std::string cls = Lower(window.className);
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return cls.find(n) != std::string::npos; });
}

bool Near(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
}

} // namespace

bool IsExcludedWindow(const WindowInfo& window) {
    if (window.ownProcess) {
        return true;
    }
    switch (window.type) {
    case WindowType::Desktop:
    case WindowType::Dock:
    case WindowType::Toolbar:
    case WindowType::Menu:
    case WindowType::Tooltip:
    case WindowType::Notification:
    case WindowType::Splash:
        return true;
    case WindowType::Normal:
    case WindowType::Dialog:
    case WindowType::Utility:
        return false;
    }
    return false;
}

BrowserTraits BrowserTraitsOf(const WindowInfo& window, Desktop&) {
    BrowserTraits traits;
    if (ClassContainsAny(window, kChromiumFamily)) {
        traits.zoomReset = true;
        traits.sizeCorrection = true;
    } else if (ClassContainsAny(window, kFirefoxFamily)) {
        traits.zoomReset = true;
    }
    return traits;
}

// Chromium draws its page into its one X window, so the page has no window of
// its own. It is measured from the capture instead. The browser's frame rows
// at the bottom run the full width, one colour each, so they are the rows
// whose middle pixel matches the pixels just inside both side edges (at most
// kMaxFrameRows). The page's background colour is the middle pixel of the
// first row above them; the page reaches left and right along that row, and
// up its left column, as far as that colour goes.
std::optional<PageArea> FindPageArea(const WindowInfo& window, Desktop&, const Image& capture) {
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

} // namespace platform
