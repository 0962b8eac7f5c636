// The X11 window rules: browsers are known by the class part of WM_CLASS,
// helper windows by their _NET_WM_WINDOW_TYPE.

#include "platform/window_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// Chromium draws its page into its one X window; there is no page child.
std::optional<ContentView> ContentViewOf(const WindowInfo&, Desktop&) {
    return std::nullopt;
}

} // namespace platform
