// velmora-start-check: starts velmora.exe, waits for its main dialog, reads
// the status line back from it, checks the dialog's size and buttons, and
// closes it again. With a game window shown over it, the dialog must move
// beside it, and the stop key typed from this program must stop AutoPlay;
// held by this program at the start, the stop key must be reported taken.
// A second run from a folder without the pack must say so on the status
// line instead, open clamped onto the screen from a place off it, come back
// from the tray where it was, and work the options' second page. With
// --shortcut it reads an installed copy's Start-menu entry and starts what it
// names the way the shell does.
//
// Usage: velmora-start-check VELMORA_EXE SCRATCH_FOLDER [--screenshot FILE.bmp]
//        velmora-start-check --shortcut LINK.lnk INSTALL_FOLDER [--screenshot FILE.bmp]
// Paths may be Unix paths when run under Wine (they are reached through Z:).

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"
#include "screen/image/image.h"
#include "util/file_io.h"
#include "util/windows_text.h"

namespace {

constexpr const wchar_t* kCaption = L"Velmora 9.4 - Pogo version";
constexpr int kPanelId = 1009;
constexpr int kButtonIds[] = {1003, 1004, 1005, 1006};
// The dialog's client area is the skin: 227 x 328 pixels at 96 dots per inch.
constexpr int kSkinWidth = 227;
constexpr int kSkinHeight = 328;
constexpr DWORD kStartWaitMs = 90000;
constexpr DWORD kStatusWaitMs = 30000;
constexpr DWORD kCloseWaitMs = 20000;
constexpr DWORD kWindowWaitMs = 10000;
constexpr int kCollapseHeight = 232;
constexpr int kShowHintId = 1004;
constexpr int kCollapseId = 1006;
constexpr int kSpeedGroupId = 1001;
constexpr int kPlayTimeId = 1041;
constexpr int kTrademarkId = 999;
constexpr int kDefaultsId = 1161;
constexpr int kOptionPagesId = 1270;
constexpr int kStopKeyId = 1271;
constexpr int kUpdateServerId = 1272;
constexpr int kHintRingFlagId = 1280;
constexpr WPARAM kOptionsCommand = 32771;
constexpr WPARAM kAboutCommand = 32774;
constexpr UINT kTrayMessage = 1049;
constexpr int kAutoPlayId = 1003;
// The stop key of a first start, Ctrl+Alt+S, and what the status line says
// while another program holds it.
constexpr UINT kStopKeyModifiers = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;
constexpr UINT kStopKeyLetter = 'S';
constexpr int kStopKeyHotKeyId = 1;
constexpr const wchar_t* kStopKeyTakenStatus =
    L"Stop key Ctrl+Alt+S is taken by another program: choose another in Options";
constexpr const char* kStopKeyLogLine = "the stop key was pressed; AutoPlay stops";
constexpr std::size_t kLogMaxBytes = 64u << 20;
// The practice picture's game area lies at x 216 to 1063: a window of it
// moved 150 pixels past the screen's left edge shows the whole game area and
// leaves room for the dialog on its right on a 1280 pixel wide screen.
constexpr RECT kGameWindow = {-150, 0, -150 + 1070, 800};
// velmora keeps this many pixels between its window and the game's.
constexpr int kPlacementGapPx = 8;

// A Unix path becomes the same file on Wine's Z: drive; others stay.
std::wstring NativePath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        path = L"Z:" + path;
    }
    return path;
}

struct Found {
    DWORD processId = 0;
    std::wstring title;
    HWND dialog = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[128] = {};
    GetWindowTextW(window, title, 128);
    if (owner == found->processId && found->title == title && IsWindowVisible(window)) {
        found->dialog = window;
        return FALSE;
    }
    return TRUE;
}

// The shown top-level window of process `processId` titled `title`, waited
// for up to kWindowWaitMs; null when none came.
HWND WaitForWindow(DWORD processId, const std::wstring& title) {
    Found found{processId, title, nullptr};
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kWindowWaitMs) {
        EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&found));
        if (found.dialog) {
            return found.dialog;
        }
        Sleep(100);
    }
    return nullptr;
}

// Waits up to kWindowWaitMs for `done`; true when it came.
bool WaitUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kWindowWaitMs) {
        if (done()) {
            return true;
        }
        Sleep(100);
    }
    return done();
}

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    HWND control = GetDlgItem(dialog, id);
    if (!control || !SendMessageTimeoutW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                                         SMTO_ABORTIFHUNG, 2000, &copied)) {
        return L"";
    }
    return text;
}

bool Expect(bool condition, const char* what) {
    if (!condition) {
        std::printf("FAIL: %s\n", what);
    }
    return condition;
}

int ClientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

// Collapse hides the panel and takes 232 pixels off the window, Show Hint
// goes off; Expand brings all back.
bool CheckCollapse(HWND dialog) {
    const int height = ClientHeight(dialog);
    HWND collapse = GetDlgItem(dialog, kCollapseId);
    bool ok = true;
    for (bool collapsing : {true, false}) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kCollapseId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(collapse));
        const int expected = collapsing ? height - kCollapseHeight : height;
        ok &= Expect(ClientHeight(dialog) == expected, collapsing
                                                           ? "Collapse takes 232 pixels off"
                                                           : "Expand gives the 232 pixels back");
        ok &= Expect(IsWindowVisible(GetDlgItem(dialog, kPanelId)) != collapsing,
                     "the panel hides while collapsed only");
        ok &= Expect(IsWindowEnabled(GetDlgItem(dialog, kShowHintId)) != collapsing,
                     "Show Hint is off while collapsed only");
    }
    std::printf("collapse and expand: %s\n", ok ? "ok" : "wrong");
    return ok;
}

// The options dialog opens from the menu with the settings shown, and OK
// closes it, which takes the stop key afresh.
bool CheckOptions(HWND dialog, DWORD processId) {
    PostMessageW(dialog, WM_COMMAND, kOptionsCommand, 0);
    HWND options = WaitForWindow(processId, L"Program options");
    if (!Expect(options != nullptr, "Program options did not open")) {
        return false;
    }
    const std::wstring caption = ControlText(options, kSpeedGroupId);
    std::printf("speed caption: \"%s\"\n", NarrowUtf16(caption).c_str());
    bool ok = Expect(caption == L"Play Speed        2  ", "the speed caption shows speed 2");
    ok &= Expect(SendDlgItemMessageW(options, kPlayTimeId, CB_GETCURSEL, 0, 0) == 6,
                 "the play time shows Never Stop");
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    ok &= Expect(WaitUntil([options] { return !IsWindow(options); }), "OK closes the options");
    return ok;
}

// The About box opens from the Help menu with its notices, and OK closes it.
bool CheckAbout(HWND dialog, DWORD processId) {
    PostMessageW(dialog, WM_COMMAND, kAboutCommand, 0);
    HWND about = WaitForWindow(processId, L"About Velmora");
    if (!Expect(about != nullptr, "the About box did not open")) {
        return false;
    }
    bool ok = Expect(ControlText(about, kTrademarkId).find(L"trademarks") != std::wstring::npos,
                     "the About box shows the trademark notice");
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    ok &= Expect(WaitUntil([about] { return !IsWindow(about); }), "OK closes the About box");
    return ok;
}

// Default then OK writes the default settings to the file, which the
// dialog then reads again.
bool CheckOptionsSaved(HWND dialog, DWORD processId, const std::string& iniPath) {
    PostMessageW(dialog, WM_COMMAND, kOptionsCommand, 0);
    HWND options = WaitForWindow(processId, L"Program options");
    if (!Expect(options != nullptr, "Program options did not open")) {
        return false;
    }
    PostMessageW(options, WM_COMMAND, kDefaultsId, 0);
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    bool ok = Expect(WaitUntil([options] { return !IsWindow(options); }), "OK closes the options");
    const FileRead ini = ReadWholeFile(iniPath, 1 << 16);
    for (const char* line :
         {"PlaySpeed:=2", "AlwaysHint:=1", "MinimizeToTray:=0", "AlwaysOnTop:=1",
          "AlwaysPlayAgain:=1", "PlayTime:=6", "PlaySoundOnStart2:=0", "SoundFile:=Korvalen.wav"}) {
        if (ini.bytes.find(line) == std::string::npos) {
            std::printf("FAIL: the settings file lacks %s after Default and OK\n", line);
            ok = false;
        }
    }
    std::printf("Default and OK saved the defaults: %s\n", ok ? "ok" : "wrong");
    return ok;
}

bool SetControlText(HWND dialog, int id, const wchar_t* text) {
    DWORD_PTR done = 0;
    HWND control = GetDlgItem(dialog, id);
    return control && SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                                          SMTO_ABORTIFHUNG, 2000, &done);
}

// The options' second page: a stop key that cannot be read is refused with
// its message box and nothing saved; mended, OK saves the stop key, the
// update server and the hint ring's switch. (Cancel and the fresh read on
// opening are the Qt dialog's tests; each window closed here costs Wine
// about two seconds.)
bool CheckMorePage(HWND dialog, DWORD processId, const std::string& iniPath) {
    PostMessageW(dialog, WM_COMMAND, kOptionsCommand, 0);
    HWND options = WaitForWindow(processId, L"Program options");
    if (!Expect(options != nullptr, "Program options did not open")) {
        return false;
    }
    HWND pages = GetDlgItem(options, kOptionPagesId);
    bool ok = Expect(pages && SendMessageW(pages, TCM_GETITEMCOUNT, 0, 0) == 2,
                     "the options have two pages");
    ok &= Expect(ControlText(options, kStopKeyId) == L"Ctrl+Alt+S",
                 "the second page shows the default stop key");
    const std::string before = ReadWholeFile(iniPath, 1 << 16).bytes;
    ok &= Expect(SetControlText(options, kStopKeyId, L"Ctrl+Q+Z"), "the stop key can be typed");
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    HWND refusal = WaitForWindow(processId, L"Options not saved");
    ok &= Expect(refusal != nullptr, "a bad stop key is refused with a message box");
    ok &= Expect(IsWindow(options) != FALSE, "the options stay open after a refusal");
    ok &= Expect(ReadWholeFile(iniPath, 1 << 16).bytes == before, "a refusal saves nothing");
    if (refusal) {
        PostMessageW(refusal, WM_COMMAND, IDOK, 0);
        WaitUntil([refusal] { return !IsWindow(refusal); });
    }
    SetControlText(options, kStopKeyId, L"Shift+F9");
    SetControlText(options, kUpdateServerId, L"http://127.0.0.1:9");
    SendDlgItemMessageW(options, kHintRingFlagId, BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(options, WM_COMMAND, IDOK, 0);
    ok &= Expect(WaitUntil([options] { return !IsWindow(options); }), "OK closes the options");
    const std::string saved = ReadWholeFile(iniPath, 1 << 16).bytes;
    for (const char* line : {"StopKey:=Shift+F9", "Server:=http://127.0.0.1:9", "HintOverlay:=1"}) {
        if (saved.find(line) == std::string::npos) {
            std::printf("FAIL: the settings file lacks %s after the second page's OK\n", line);
            ok = false;
        }
    }
    std::printf("the options' second page: %s\n", ok ? "ok" : "wrong");
    return ok;
}

struct MenuSearch {
    DWORD processId = 0;
    HWND menu = nullptr;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<MenuSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (owner == search->processId && std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
        search->menu = window;
        return FALSE;
    }
    return TRUE;
}

// A right click on the tray icon opens its menu; its last item, Exit, ends
// the program.
bool CheckTrayMenuExit(HWND dialog, DWORD processId, HANDLE process) {
    PostMessageW(dialog, kTrayMessage, 1, WM_RBUTTONDOWN);
    MenuSearch search{processId, nullptr};
    WaitUntil([&search] {
        EnumWindows(&FindMenuWindow, reinterpret_cast<LPARAM>(&search));
        return search.menu != nullptr;
    });
    if (!Expect(search.menu != nullptr, "a right click on the tray icon shows no menu")) {
        return false;
    }
    // Up from no selection lands on the last item.
    for (WPARAM key : {VK_UP, VK_RETURN}) {
        PostMessageW(search.menu, WM_KEYDOWN, key, 0);
        PostMessageW(search.menu, WM_KEYUP, key, 0);
    }
    const bool ended = WaitForSingleObject(process, kWindowWaitMs) == WAIT_OBJECT_0;
    std::printf("tray menu Exit: %s\n", ended ? "ok" : "wrong");
    return Expect(ended, "Exit on the tray menu ends the program");
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The corner the settings file at `ini` keeps; -1, -1 when it keeps none.
POINT SavedCorner(const std::wstring& ini) {
    const auto read = [&ini](const wchar_t* key) {
        return static_cast<LONG>(GetPrivateProfileIntW(L"VELMORA", key, -1, ini.c_str()));
    };
    return POINT{read(L"WindowX:"), read(L"WindowY:")};
}

// With MinimizeToTray set, minimising hides the window behind the tray
// icon and keeps where it was in the settings file at `ini`; a double click
// on the icon brings it back there.
bool CheckTray(HWND dialog, const std::wstring& ini) {
    const RECT before = WindowRect(dialog);
    PostMessageW(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    bool ok = Expect(WaitUntil([dialog] { return !IsWindowVisible(dialog); }),
                     "minimising with MinimizeToTray hides the window");
    const POINT saved = SavedCorner(ini);
    ok &= Expect(saved.x == before.left && saved.y == before.top,
                 "the settings file keeps where the window was before it went to the tray");
    PostMessageW(dialog, kTrayMessage, 1, WM_LBUTTONDBLCLK);
    ok &= Expect(WaitUntil([dialog] { return IsWindowVisible(dialog) && !IsIconic(dialog); }),
                 "a double click on the tray icon brings the window back");
    const RECT after = WindowRect(dialog);
    std::printf("before the tray at %ld,%ld, back at %ld,%ld\n", before.left, before.top,
                after.left, after.top);
    ok &= Expect(after.left == before.left && after.top == before.top,
                 "the window comes back from the tray where it was");
    std::printf("minimise to tray and back: %s\n", ok ? "ok" : "wrong");
    return ok;
}

// A remembered place past the screen's right and top edges opens moved
// onto the screen, at its top-right corner.
bool CheckClampedOntoTheScreen(HWND dialog) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT placed = WindowRect(dialog);
    std::printf("remembered place off the screen, opened at %ld,%ld to %ld,%ld\n", placed.left,
                placed.top, placed.right, placed.bottom);
    return Expect(placed.right == work.right && placed.top == work.top,
                  "a remembered place off the screen opens at the screen's edge");
}

std::wstring PanelText(HWND dialog) {
    HWND panel = GetDlgItem(dialog, kPanelId);
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    if (!panel || !SendMessageTimeoutW(panel, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                                       SMTO_ABORTIFHUNG, 2000, &copied)) {
        return L"";
    }
    return text;
}

// Copies the dialog's window from the screen into a BMP file.
bool SaveScreenshot(HWND dialog, const std::wstring& path) {
    RECT rect{};
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    Image image(width, height);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            image.setPixel(x, y, MakeColour(p[2], p[1], p[0]));
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return SaveBitmapFile(image, NarrowUtf16(path));
}

// A started program whose handles close when it goes; empty when it could
// not be started, which is printed.
class StartedProcess {
  public:
    // Starts exe with `arguments` (after a space) in `folder`, or in this
    // program's folder when that is empty.
    StartedProcess(const std::wstring& exe, const std::wstring& arguments,
                   const std::wstring& folder = L"") {
        std::wstring commandLine = L"\"" + exe + L"\"" + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, &info_)) {
            std::printf("FAIL: cannot start %s (error %lu)\n", NarrowUtf16(exe).c_str(),
                        GetLastError());
            info_ = {};
        }
    }
    ~StartedProcess() {
        if (info_.hThread) {
            CloseHandle(info_.hThread);
        }
        if (info_.hProcess) {
            CloseHandle(info_.hProcess);
        }
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    explicit operator bool() const { return info_.hProcess != nullptr; }
    HANDLE process() const { return info_.hProcess; }
    DWORD id() const { return info_.dwProcessId; }

  private:
    PROCESS_INFORMATION info_{};
};

// Every status line text WaitForStatus read, in order, each change once.
std::vector<std::wstring>& SeenStatuses() {
    static std::vector<std::wstring> seen;
    return seen;
}

bool WasSeen(const std::wstring& status) {
    const auto& seen = SeenStatuses();
    return std::find(seen.begin(), seen.end(), status) != seen.end();
}

// Reads the dialog's status line until it says `expected` or the wait ends,
// and prints what it last said (after `label`); false, printed, when it
// never said it.
bool WaitForStatus(HWND dialog, const std::wstring& expected, const char* label) {
    std::wstring status;
    const DWORD shown = GetTickCount();
    while (GetTickCount() - shown < kStatusWaitMs) {
        status = PanelText(dialog);
        if (SeenStatuses().empty() || SeenStatuses().back() != status) {
            SeenStatuses().push_back(status);
        }
        if (status == expected) {
            break;
        }
        Sleep(100);
    }
    std::printf("%s: \"%s\"\n", label, NarrowUtf16(status).c_str());
    if (status != expected) {
        std::printf("FAIL: expected \"%s\"\n", NarrowUtf16(expected).c_str());
        return false;
    }
    return true;
}

// The first start moved the dialog to the right of the game window, tops
// aligned, clear of it: the game's capture holds none of velmora's pixels.
bool CheckBesideTheGame(HWND dialog) {
    RECT placed{};
    WaitUntil([&] {
        GetWindowRect(dialog, &placed);
        return placed.left >= kGameWindow.right;
    });
    std::printf("dialog beside the game window: %ld,%ld to %ld,%ld\n", placed.left, placed.top,
                placed.right, placed.bottom);
    // The game's outer rectangle takes in the column at RECT.right, as its
    // capture does.
    return Expect(placed.left == kGameWindow.right + 1 + kPlacementGapPx &&
                      placed.top == kGameWindow.top,
                  "the dialog moves to the right of the game window, tops aligned");
}

// The chord pressed and released as a keyboard would, from this program.
void TypeStopKey() {
    const WORD order[] = {VK_CONTROL, VK_MENU, static_cast<WORD>(kStopKeyLetter)};
    constexpr int kKeys = 3;
    INPUT keys[2 * kKeys] = {};
    for (int i = 0; i < kKeys; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[2 * kKeys - 1 - i].type = INPUT_KEYBOARD;
        keys[2 * kKeys - 1 - i].ki.wVk = order[i];
        keys[2 * kKeys - 1 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(2 * kKeys, keys, sizeof(INPUT));
}

std::string ReadLog(const std::wstring& logPath) {
    return ReadWholeFile(NarrowUtf16(logPath), kLogMaxBytes).bytes;
}

// AutoPlay runs on the practice picture until the stop key, typed from this
// program while the game window is in front, stops it.
bool CheckStopKey(HWND dialog, const std::wstring& logPath) {
    const std::size_t logBefore = ReadLog(logPath).size();
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kAutoPlayId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kAutoPlayId)));
    const bool playing = WaitUntil([dialog] { return PanelText(dialog) != L"Monitoring game..."; });
    std::printf("status line after AutoPlay: \"%s\"\n", NarrowUtf16(PanelText(dialog)).c_str());
    if (!Expect(playing, "AutoPlay starts on the practice picture")) {
        return false;
    }
    const DWORD typed = GetTickCount();
    TypeStopKey();
    const bool stopped = WaitUntil([&logPath, logBefore] {
        return ReadLog(logPath).find(kStopKeyLogLine, logBefore) != std::string::npos;
    });
    std::printf("stop key typed from another program: %s after %lu ms\n",
                stopped ? "AutoPlay stopped" : "nothing", GetTickCount() - typed);
    bool ok = Expect(stopped, "the stop key typed from another program stops AutoPlay");
    ok &= WaitForStatus(dialog, L"Monitoring game...", "status line after the stop key");
    return ok;
}

// Shows the composed practice picture in a window of Chromium's class over
// the dialog's first place; the dialog moves beside it, monitors the game,
// and the stop key stops AutoPlay on it. The window goes again.
bool CheckPlay(HWND dialog, const std::wstring& windowExe, const std::wstring& picture,
               const std::wstring& logPath) {
    wchar_t geometry[64] = {};
    swprintf(geometry, 64, L"%ldx%ld+%ld+%ld", kGameWindow.right - kGameWindow.left,
             kGameWindow.bottom - kGameWindow.top, kGameWindow.left, kGameWindow.top);
    const StartedProcess game(windowExe, L" --class Chrome_WidgetWin_1 --title practice "
                                         L"--geometry " +
                                             std::wstring(geometry) + L" --bmp \"" + picture +
                                             L"\"");
    if (!game) {
        return false;
    }
    bool ok =
        WaitForStatus(dialog, L"Monitoring game...", "status line with the practice picture shown");
    ok = CheckBesideTheGame(dialog) && ok;
    if (ok) {
        ok = CheckStopKey(dialog, logPath);
    }
    TerminateProcess(game.process(), 0);
    WaitForSingleObject(game.process(), kCloseWaitMs);
    return ok;
}

// Waits for the dialog of the started velmora.exe to say `expected` and
// closes it again. True when all went as it should; every fault is printed.
// `more` runs once the status is read, with the dialog, the process id and
// the process.
bool CheckRun(const StartedProcess& process, const std::wstring& expected, bool checkLayout,
              const std::wstring& screenshot,
              const std::function<bool(HWND, DWORD, HANDLE)>& more) {
    if (!process) {
        return false;
    }
    bool ok = true;
    Found found{process.id(), kCaption, nullptr};
    const DWORD start = GetTickCount();
    while (!found.dialog && GetTickCount() - start < kStartWaitMs) {
        if (WaitForSingleObject(process.process(), 200) == WAIT_OBJECT_0) {
            break;
        }
        EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&found));
    }
    if (!found.dialog) {
        std::printf("FAIL: no dialog titled \"%s\" came up\n", NarrowUtf16(kCaption).c_str());
        ok = false;
    } else {
        ok = WaitForStatus(found.dialog, expected, "status line") && ok;
        if (checkLayout) {
            RECT client{};
            GetClientRect(found.dialog, &client);
            std::printf("client area: %ld x %ld\n", client.right, client.bottom);
            if (client.right != kSkinWidth || client.bottom != kSkinHeight) {
                std::printf("FAIL: the client area is not the skin's %d x %d\n", kSkinWidth,
                            kSkinHeight);
                ok = false;
            }
            for (int id : kButtonIds) {
                HWND button = GetDlgItem(found.dialog, id);
                if (!button || !IsWindowVisible(button)) {
                    std::printf("FAIL: button %d is not shown\n", id);
                    ok = false;
                }
            }
        }
        if (!screenshot.empty()) {
            SetForegroundWindow(found.dialog);
            Sleep(1500);
            if (SaveScreenshot(found.dialog, screenshot)) {
                std::printf("screenshot: %s\n", NarrowUtf16(screenshot).c_str());
            } else {
                std::printf("FAIL: the screenshot could not be written\n");
                ok = false;
            }
        }
        if (more) {
            ok = more(found.dialog, process.id(), process.process()) && ok;
        }
        PostMessageW(found.dialog, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.process(), kCloseWaitMs) != WAIT_OBJECT_0) {
        std::printf("FAIL: velmora.exe did not end after its dialog was closed\n");
        TerminateProcess(process.process(), 2);
        ok = false;
    } else {
        DWORD code = 0;
        GetExitCodeProcess(process.process(), &code);
        if (code != 0) {
            std::printf("FAIL: velmora.exe ended with code %lu\n", code);
            ok = false;
        }
    }
    return ok;
}

struct ShortcutTarget {
    std::wstring program;
    std::wstring arguments;
    std::wstring folder;
};

// The program, its arguments and its working folder as a shortcut names
// them; empty, printed, when it cannot be read.
ShortcutTarget ReadShortcut(const std::wstring& link) {
    ShortcutTarget target;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink)))) {
        std::printf("FAIL: no shell-link object to read %s with\n", NarrowUtf16(link).c_str());
        return target;
    }
    IPersistFile* file = nullptr;
    wchar_t program[MAX_PATH] = {};
    wchar_t arguments[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link.c_str(), STGM_READ)) &&
        SUCCEEDED(shellLink->GetPath(program, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(shellLink->GetArguments(arguments, MAX_PATH)) &&
        SUCCEEDED(shellLink->GetWorkingDirectory(folder, MAX_PATH))) {
        target = {program, arguments, folder};
    } else {
        std::printf("FAIL: cannot read the shortcut %s\n", NarrowUtf16(link).c_str());
    }
    if (file) {
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Paths name the same place when they match ignoring case and a final '\\'.
bool SamePath(std::wstring a, std::wstring b) {
    for (std::wstring* path : {&a, &b}) {
        while (!path->empty() && path->back() == L'\\') {
            path->pop_back();
        }
    }
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// The Start-menu entry of an install in `installFolder` names velmora.exe
// there and that folder to start it in, and the program so started comes up
// with its pack and says "Game Not Found".
bool CheckShortcut(const std::wstring& link, const std::wstring& installFolder,
                   const std::wstring& screenshot) {
    std::printf("-- started from its shortcut\n");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const ShortcutTarget target = ReadShortcut(link);
    std::printf("shortcut: \"%s\" in \"%s\"\n", NarrowUtf16(target.program).c_str(),
                NarrowUtf16(target.folder).c_str());
    const DWORD attributes = GetFileAttributesW(target.program.c_str());
    bool ok = Expect(attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0,
                     "the shortcut names a program that exists");
    ok &= Expect(SamePath(target.program, installFolder + L"\\velmora.exe"),
                 "the shortcut names velmora.exe in the install folder");
    ok &= Expect(SamePath(target.folder, installFolder),
                 "the shortcut starts the program in the install folder");
    if (ok) {
        // As the shell starts a shortcut: its program, arguments and folder.
        const std::wstring arguments = target.arguments.empty() ? L"" : L" " + target.arguments;
        const StartedProcess process(target.program, arguments, target.folder);
        ok = CheckRun(process, L"Game Not Found", true, screenshot, nullptr);
    }
    CoUninitialize();
    std::printf(ok ? "PASS\n" : "FAILED\n");
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool fromShortcut = argc >= 2 && std::wstring(argv[1]) == L"--shortcut";
    const int first = fromShortcut ? 2 : 1;
    if (argc < first + 2) {
        std::printf("usage: velmora-start-check VELMORA_EXE SCRATCH_FOLDER "
                    "[--screenshot FILE.bmp] [--game TEST_WINDOW_EXE PICTURE.bmp]\n"
                    "       velmora-start-check --shortcut LINK.lnk INSTALL_FOLDER "
                    "[--screenshot FILE.bmp]\n");
        return 2;
    }
    const std::wstring exe = NativePath(argv[first]);
    const std::wstring scratch = NativePath(argv[first + 1]);
    std::wstring screenshot, gameWindow, gamePicture;
    for (int i = first + 2; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--screenshot" && i + 1 < argc) {
            screenshot = NativePath(argv[++i]);
        } else if (a == L"--game" && i + 2 < argc) {
            gameWindow = NativePath(argv[++i]);
            gamePicture = NativePath(argv[++i]);
        } else {
            std::printf("unknown argument %s\n", NarrowUtf16(a).c_str());
            return 2;
        }
    }

    if (fromShortcut) {
        return CheckShortcut(exe, scratch, screenshot) ? 0 : 1;
    }

    std::printf("-- the program file\n");
    bool ok = Expect(ExtractIconExW(exe.c_str(), -1, nullptr, nullptr, 0) >= 1,
                     "the program file carries its icon for Explorer");

    std::printf("-- beside its pack, with no game open\n");
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\') + 1);
    const std::wstring besideIni = folder + L"Korvalen.ini";
    const std::wstring log = folder + L"velmora.log";
    // A first start: no remembered place.
    WritePrivateProfileStringW(L"VELMORA", L"WindowX:", nullptr, besideIni.c_str());
    WritePrivateProfileStringW(L"VELMORA", L"WindowY:", nullptr, besideIni.c_str());
    const std::size_t logBefore = ReadLog(log).size();
    // Another program holds the stop key while velmora starts.
    ok = Expect(RegisterHotKey(nullptr, kStopKeyHotKeyId, kStopKeyModifiers, kStopKeyLetter),
                "this program can hold Ctrl+Alt+S") &&
         ok;
    RECT lastPlace{};
    const StartedProcess beside(exe, L"");
    ok = CheckRun(beside, L"Game Not Found", true, screenshot,
                  [&](HWND dialog, DWORD id, HANDLE) {
                      UnregisterHotKey(nullptr, kStopKeyHotKeyId);
                      bool fine = Expect(WasSeen(kStopKeyTakenStatus),
                                         "a stop key held elsewhere is told on the status line");
                      fine &= Expect(ReadLog(log).find("no stop key: Ctrl+Alt+S is taken by "
                                                       "another program",
                                                       logBefore) != std::string::npos,
                                     "a stop key held elsewhere is told in the log");
                      fine = CheckCollapse(dialog) && fine;
                      fine = CheckOptions(dialog, id) && fine;
                      fine = CheckAbout(dialog, id) && fine;
                      if (!gameWindow.empty()) {
                          fine = CheckPlay(dialog, gameWindow, gamePicture, log) && fine;
                      }
                      lastPlace = WindowRect(dialog);
                      return fine;
                  }) &&
         ok;
    const POINT saved = SavedCorner(besideIni);
    std::printf("left at %ld,%ld, remembered %ld,%ld\n", lastPlace.left, lastPlace.top, saved.x,
                saved.y);
    ok = Expect(saved.x == lastPlace.left && saved.y == lastPlace.top,
                "closing keeps where the window was in the settings file") &&
         ok;

    // A copy of the program with nothing beside it: the user is told.
    std::printf("-- alone in a folder without the pack\n");
    CreateDirectoryW(scratch.c_str(), nullptr);
    const std::wstring lonely = scratch + L"\\velmora.exe";
    if (!CopyFileW(exe.c_str(), lonely.c_str(), FALSE)) {
        std::printf("FAIL: cannot copy the program to %s\n", NarrowUtf16(lonely).c_str());
        ok = false;
    } else {
        const std::string ini = NarrowUtf16(scratch + L"\\Korvalen.ini");
        // Remembered past the screen's top-right corner.
        if (auto error = ReplaceFileContents(ini, "[GENERAL]\r\nMinimizeToTray:=1\r\n[VELMORA]\r\n"
                                                  "WindowX:=5000\r\nWindowY:=-400\r\n")) {
            std::printf("FAIL: cannot write %s: %s\n", ini.c_str(), error->c_str());
            ok = false;
        }
        const StartedProcess alone(lonely, L"");
        ok = CheckRun(alone, L"Pack not found", false, L"",
                      [&ini](HWND dialog, DWORD id, HANDLE process) {
                          bool fine = CheckClampedOntoTheScreen(dialog);
                          fine = CheckTray(dialog, WidenUtf8(ini)) && fine;
                          fine = CheckOptionsSaved(dialog, id, ini) && fine;
                          fine = CheckMorePage(dialog, id, ini) && fine;
                          return CheckTrayMenuExit(dialog, id, process) && fine;
                      }) &&
             ok;
    }
    std::printf(ok ? "PASS\n" : "FAILED\n");
    return ok ? 0 : 1;
}
