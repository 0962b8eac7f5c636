// The Windows window rules without a display: every build checks them on
// the in-memory desktop, since they need no Win32 header.

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "platform/win32/class_rules.h"
#include "platform/win32/window_classes.h"

namespace {

using platform::WindowInfo;
using namespace platform::win32;

// The defaults describe a visible 1000 x 800 window titled "game", so a case spells out only the
// fields it is about. Ownership is not a parameter: a test that needs it sets ownProcess on the
// result.
WindowInfo Window(const char* cls, const char* title = "game", Point origin = {0, 0}, int w = 1000,
                  int h = 800) {
    WindowInfo info;
    info.className = cls;
    info.title = title;
    info.origin = origin;
    info.width = w;
    info.height = h;
    info.visible = true;
    return info;
}

TEST(Win32Rules, ExcludedByClassTextTitleOrOwnProcess) {
    struct Case {
        const char* cls;
        const char* title;
        bool own;
        bool excluded;
    };
    // The rows come in pairs that differ in one thing. "MyButtonHost" is excluded and
    // "mybuttonhost" is not, so the class texts match anywhere but respect case. The last row
    // repeats the first with own set, so only ownership can exclude it.
    const Case cases[] = {
        {"Chrome_WidgetWin_1", "game", false, false},
        {"Shell_TrayWnd", "", false, true},
        {"MyButtonHost", "game", false, true},  // "Button" anywhere
        {"mybuttonhost", "game", false, false}, // case-sensitive
        {"#32770", "Save As", false, true},     // standard dialog
        {"Afx:0000000000400000:0:10003", "x", false, true},
        {"Windows.UI.Core.CoreWindow", "Edge", false, true},
        {"Qt5QWindowIcon", "x", false, true},
        {"Chrome_WidgetWin_1", "Microsoft Store - Apps", false, true},
        {"Chrome_WidgetWin_1", "microsoft store", false, false}, // the title test is exact
        {"Chrome_WidgetWin_1", "game", true, true},
    };
    for (const auto& c : cases) {
        WindowInfo w = Window(c.cls, c.title);
        w.ownProcess = c.own;
        EXPECT_EQ(IsExcludedTopLevel(w), c.excluded) << c.cls << " / " << c.title;
    }
    // Every text of the table excludes on its own.
    for (const auto text : kExcludedClassTexts) {
        // The std::string temporary lives until the end of the full expression, so the pointer
        // stays valid through both calls. The title is the default "game", which excludes nothing,
        // as the first row above shows.
        EXPECT_TRUE(IsExcludedTopLevel(Window(std::string(text).c_str()))) << text;
    }
}

TEST(Win32Rules, BrowsersByClassAndTheEdgeFrameByItsDescendant) {
    struct Case {
        const char* cls;
        const char* childTitle; // null: no child
        bool zoomReset;
        bool sizeCorrection;
    };
    // The frame class alone gives no traits; it needs a child with a fitting title. "Start -
    // microsoft EDGE" passes, so that title is matched as a part and without regard to case,
    // whereas "chrome_widgetwin_1" fails because the browser classes do respect case.
    const Case cases[] = {
        {"IEFrame", nullptr, true, false},
        {"Chrome_WidgetWin_1", nullptr, true, true},
        {"chrome_widgetwin_1", nullptr, false, false},
        {"MozillaWindowClass", nullptr, true, false},
        {"ApplicationFrameWindow", nullptr, false, false},
        {"ApplicationFrameWindow", "Start - microsoft EDGE", true, true},
        {"ApplicationFrameWindow", "Calculator", false, false},
        {"Notepad", nullptr, false, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own desktop, so a child added for one row cannot be found as a
        // descendant in the next.
        platform::FakeDesktop desk;
        const WindowId id = desk.AddWindow(Window(c.cls));
        if (c.childTitle) {
            desk.AddChild(id, Window("Windows.UI.Core.CoreWindow", c.childTitle));
        }
        const auto traits = TraitsOfBrowser(*desk.Info(id), desk);
        EXPECT_EQ(traits.zoomReset, c.zoomReset) << c.cls;
        EXPECT_EQ(traits.sizeCorrection, c.sizeCorrection) << c.cls;
    }
}

TEST(Win32Rules, PageViewChromiumFirstThenEdgeByHomeIcon) {
    platform::FakeDesktop desk;
    const WindowId edge = desk.AddWindow(Window("ApplicationFrameWindow"));
    // The child's class is in lower case on purpose: the lookup has to find it all the same. The
    // expected rectangle is origin plus size, so x2 = 8 + 984 = 992 and y2 = 90 + 700 = 790.
    desk.AddChild(edge, Window("windows.ui.core.corewindow", "Microsoft Edge", {8, 90}, 984, 700));
    const auto edgeView = PageViewOf(*desk.Info(edge), desk);
    ASSERT_TRUE(edgeView);
    EXPECT_EQ(edgeView->rect, (Rect{8, 90, 992, 790}));
    EXPECT_TRUE(edgeView->heightFromHomeIcon);

    const WindowId chrome = desk.AddWindow(Window("Chrome_WidgetWin_1"));
    // This window has both kinds of child, and the CoreWindow one is added first. The Chromium
    // child must still win, so the order of the children does not decide. Its rectangle ends at 4
    // + 848 = 852 and 120 + 590 = 710.
    desk.AddChild(chrome, Window("Windows.UI.Core.CoreWindow", "", {0, 0}, 10, 10));
    desk.AddChild(chrome, Window("Chrome_RenderWidgetHostHWND", "", {4, 120}, 848, 590));
    const auto chromeView = PageViewOf(*desk.Info(chrome), desk);
    ASSERT_TRUE(chromeView);
    EXPECT_EQ(chromeView->rect, (Rect{4, 120, 852, 710}));
    EXPECT_FALSE(chromeView->heightFromHomeIcon);

    // A browser class without a fitting child yields an empty result, so callers have to test the
    // view before they use it.
    const WindowId plain = desk.AddWindow(Window("Chrome_WidgetWin_1"));
    EXPECT_FALSE(PageViewOf(*desk.Info(plain), desk));
}

} // namespace
