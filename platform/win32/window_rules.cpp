// The window rules of a Windows build: the class tables decide.

#include "platform/window_rules.h"

#include "platform/win32/class_rules.h"

namespace platform {

bool IsExcludedWindow(const WindowInfo& window) {
    return win32::IsExcludedTopLevel(window);
}

BrowserTraits BrowserTraitsOf(const WindowInfo& window, Desktop& desktop) {
    return win32::TraitsOfBrowser(window, desktop);
}

std::optional<ContentView> ContentViewOf(const WindowInfo& window, Desktop& desktop) {
    return win32::PageViewOf(window, desktop);
}

} // namespace platform
