#pragma once
// The Windows window rules over the class tables, free of the Win32 headers
// so that every build can check them: which top-level windows are never game
// candidates, what each browser gets, and where its page view is.

#include <optional>

#include "platform/desktop.h"
#include "platform/window_rules.h"

namespace platform::win32 {

// Our own windows, a class containing any of the excluded texts
// (case-sensitive) or a title containing "Microsoft Store".
bool IsExcludedTopLevel(const WindowInfo& window);

// The browser by its class (case-sensitive substring); the Edge frame counts
// only when a descendant's title contains "Microsoft Edge" in any case.
BrowserTraits TraitsOfBrowser(const WindowInfo& window, Desktop& desktop);

// The first descendant whose class contains the Chromium page class, else
// the first containing the Edge page class (any case); nothing without one.
std::optional<ContentView> PageViewOf(const WindowInfo& window, Desktop& desktop);

} // namespace platform::win32
