#pragma once
// Window class tables of the Windows backend: top-level classes that are
// never game candidates, and the browser classes with what each one gets.

#include <array>
#include <string_view>

namespace platform::win32 {

// Case-sensitive substrings of a top-level window's class name, tried in order.
inline constexpr std::array<std::string_view, 40> kExcludedClassTexts = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};

// A title containing this excludes the window whatever its class.
inline constexpr std::string_view kExcludedTitleText = "Microsoft Store";

enum class BrowserRole { ZoomReset = 1, ZoomResetAndSize, ContentView };

struct BrowserClass {
    std::string_view classText;
    BrowserRole role;
    // The class counts only when a descendant's title contains this text
    // (case-insensitive); empty when no such condition applies.
    std::string_view descendantTitle;
    // The class is looked for among descendants, case-insensitively.
    bool descendant;
    // A content view whose wanted height follows the home icon's depth.
    bool heightFromHomeIcon;
};

inline constexpr std::array<BrowserClass, 6> kBrowserClasses = {{
    {"IEFrame", BrowserRole::ZoomReset, "", false, false},
    {"Chrome_WidgetWin_1", BrowserRole::ZoomResetAndSize, "", false, false},
    {"MozillaWindowClass", BrowserRole::ZoomReset, "", false, false},
    {"ApplicationFrameWindow", BrowserRole::ZoomResetAndSize, "Microsoft Edge", false, false},
    {"Chrome_RenderWidgetHostHWND", BrowserRole::ContentView, "", true, false},
    {"Windows.UI.Core.CoreWindow", BrowserRole::ContentView, "", true, true},
}};

} // namespace platform::win32
