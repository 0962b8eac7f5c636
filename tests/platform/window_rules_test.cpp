// The window rules without a display: which windows are never candidates,
// which browsers get the zoom reset and the size correction, and the Windows
// backend's class tables kept as data.

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "platform/win32/window_classes.h"
#include "platform/window_rules.h"

namespace {

using platform::WindowInfo;
using platform::WindowType;

// Only className is set on each window, so the traits here come from the class text alone.
// Chromium-based names get both traits, Firefox only the zoom reset.
TEST(WindowRules, BrowsersByTheirWmClass) {
    struct Case {
        const char* cls;
        bool zoomReset;
        bool sizeCorrection;
    };
    // Suffixed names such as "Google-chrome-beta" count like the plain ones, and Firefox is
    // accepted with either first letter. An empty class must match nothing.
    const Case cases[] = {
        {"Chromium", true, true},
        {"chromium-browser", true, true},
        {"Google-chrome", true, true},
        {"Google-chrome-beta", true, true},
        {"Microsoft-edge", true, true},
        {"Microsoft-edge-dev", true, true},
        {"firefox", true, false},
        {"Firefox", true, false},
        {"Firefox-esr", true, false},
        {"XTerm", false, false},
        {"", false, false},
    };
    // One desktop serves all rows because it stays empty; no row can leave anything behind for the
    // next.
    platform::FakeDesktop desk;
    for (const auto& c : cases) {
        WindowInfo w;
        w.className = c.cls;
        const auto traits = platform::BrowserTraitsOf(w, desk);
        EXPECT_EQ(traits.zoomReset, c.zoomReset) << c.cls;
        EXPECT_EQ(traits.sizeCorrection, c.sizeCorrection) << c.cls;
    }
}

TEST(WindowRules, HelperTypesAndOwnWindowsExcluded) {
    struct Case {
        WindowType type;
        bool own;
        bool excluded;
    };
    // Dialog and Utility stay candidates beside Normal. The second Normal row differs from the
    // first only in own, which is enough to exclude it.
    const Case cases[] = {
        {WindowType::Normal, false, false},  {WindowType::Dialog, false, false},
        {WindowType::Utility, false, false}, {WindowType::Normal, true, true},
        {WindowType::Desktop, false, true},  {WindowType::Dock, false, true},
        {WindowType::Toolbar, false, true},  {WindowType::Menu, false, true},
        {WindowType::Tooltip, false, true},  {WindowType::Notification, false, true},
        {WindowType::Splash, false, true},
    };
    for (const auto& c : cases) {
        WindowInfo w;
        w.type = c.type;
        w.ownProcess = c.own;
        // The type is printed as its number, so a failure message shows which row broke.
        EXPECT_EQ(platform::IsExcludedWindow(w), c.excluded) << static_cast<int>(c.type);
    }
}

TEST(WindowRules, WindowsTablesKeptInOrder) {
    using namespace platform::win32;
    // This has to be an assertion that stops the test: with fewer entries, index 16 or back()
    // could reach outside the table.
    ASSERT_EQ(kExcludedClassTexts.size(), 40u);
    EXPECT_EQ(kExcludedClassTexts.front(), "ThumbnailClass");
    EXPECT_EQ(kExcludedClassTexts[16], "#32770");
    EXPECT_EQ(kExcludedClassTexts.back(), "Qt5QWindow");
    // The entries are checked by position, so inserting or reordering rows in either table means
    // changing the indexes here too.
    EXPECT_EQ(kBrowserClasses[1].classText, "Chrome_WidgetWin_1");
    EXPECT_EQ(kBrowserClasses[3].descendantTitle, "Microsoft Edge");
}

} // namespace
