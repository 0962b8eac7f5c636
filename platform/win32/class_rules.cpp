// The Windows window rules over the class tables.

#include "platform/win32/class_rules.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/win32/window_classes.h"

namespace platform::win32 {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool ContainsAnyCase(std::string_view text, std::string_view part) {
    // The lowered copies live until the end of this expression, so the views Contains takes of
    // them stay valid.
    return Contains(Lower(text), Lower(part));
}

bool DescendantTitled(const WindowInfo& window, Desktop& desktop, std::string_view title) {
    const auto children = desktop.Descendants(window.id);
    return std::any_of(children.begin(), children.end(),
                       [&](const WindowInfo& c) { return ContainsAnyCase(c.title, title); });
}

} // namespace

bool IsExcludedTopLevel(const WindowInfo& window) {
    if (window.ownProcess || Contains(window.title, kExcludedTitleText)) {
        return true;
    }
    return std::any_of(kExcludedClassTexts.begin(), kExcludedClassTexts.end(),
                       [&](std::string_view text) { return Contains(window.className, text); });
}

BrowserTraits TraitsOfBrowser(const WindowInfo& window, Desktop& desktop) {
    BrowserTraits traits;
    for (const BrowserClass& browser : kBrowserClasses) {
        // Rows marked `descendant` describe page views inside a browser and are left to
        // PageViewOf.
        if (browser.descendant || !Contains(window.className, browser.classText)) {
            continue;
        }
        // A row without a descendant title matches on the class alone, and the descendants are not
        // fetched for it. When the title is not found, the search goes on with later rows.
        if (!browser.descendantTitle.empty() &&
            !DescendantTitled(window, desktop, browser.descendantTitle)) {
            continue;
        }
        traits.zoomReset = true;
        traits.sizeCorrection = browser.role == BrowserRole::ZoomResetAndSize;
        // The first matching row decides; with no match both traits keep their defaults.
        break;
    }
    return traits;
}

std::optional<ContentView> PageViewOf(const WindowInfo& window, Desktop& desktop) {
    const auto children = desktop.Descendants(window.id);
    // The table is the outer loop, so its order outranks the order of the windows: with rows A
    // then B and children b then a, the result is a.
    for (const BrowserClass& view : kBrowserClasses) {
        if (!view.descendant) {
            continue;
        }
        for (const WindowInfo& child : children) {
            if (ContainsAnyCase(child.className, view.classText)) {
                return ContentView{child.OuterRect(), view.heightFromHomeIcon};
            }
        }
    }
    return std::nullopt;
}

} // namespace platform::win32
