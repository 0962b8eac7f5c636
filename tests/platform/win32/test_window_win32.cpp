// velmora-test-window (Windows): one top-level window for the Win32 tests,
// borderless so its outer rectangle is its client area. It carries a given
// class and title, paints the pattern of win32_pattern.h (or, with --bmp, a
// picture file at its top-left corner on black), may hold one child
// window of a given class and title, may be another program's overlay
// (--overlay: topmost, wholly transparent, letting every click through),
// and writes every button, motion and key message
// it receives as one line to the output file:
//   ready <window id in hex>           once shown and painted
//   press|release left|right|middle <x> <y> <message time ms>
//   motion <x> <y>
//   key-press|key-release <virtual key>
// Coordinates are the top-level window's. The program ends on WM_CLOSE.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_pattern.h"

namespace {

// Feeds two window procedures into one handler that logs input and paints. TopProc and ChildProc
// pass Handle an offset which turns a child's coordinates into the top-level window's; Handle
// tries RecordButton first and then deals with painting, motion, keys and destruction. The globals
// gOut, gPicture and gChildOffset carry what the procedures need from main, so main sets each
// before creating the window that uses it. After showing and painting the window, main writes the
// ready line and runs the message loop until the top-level window is destroyed.
struct Geometry {
    int width = 600, height = 500, x = 0, y = 0;
};

// The child fields matter only when childClass is set, and an empty out means nothing is recorded.
struct Options {
    std::wstring out;
    std::wstring cls = L"VelmoraTest";
    std::wstring title = L"velmora test window";
    Geometry geometry;
    std::wstring childClass;
    std::wstring childTitle = L"page";
    Geometry child;
    bool noActivate = false;
    bool overlay = false;
    std::wstring bmp;
};

FILE* gOut = nullptr;
// The child's position in its parent's client area, added to what the child reports and paints.
Point gChildOffset;
// The --bmp picture; null paints the pattern.
HBITMAP gPicture = nullptr;

// Flushes after each line so that a test polling the file sees the event at once. Without an
// output file the line is dropped.
void Line(const std::string& text) {
    if (gOut) {
        std::fputs((text + "\n").c_str(), gOut);
        std::fflush(gOut);
    }
}

bool ParseGeometry(const std::wstring& text, Geometry& g) {
    // The fields are filled one by one, so a failed parse can leave g half changed; both callers
    // end the program then.
    return std::swscanf(text.c_str(), L"%dx%d+%d+%d", &g.width, &g.height, &g.x, &g.y) == 4;
}

// The pattern as a top-down 24-bit picture, rows padded to four bytes.
std::vector<std::uint8_t> PatternBits(int width, int height, Point offset) {
    // Rounds the row up to a multiple of four bytes, as Windows bitmaps require: width 10 needs 30
    // bytes and gets 32, width 600 needs 1800 and stays there.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The offset makes a child continue its parent's pattern: the first pixel of a child
            // at 40,30 is PatternAt(40, 30), so a capture of the whole window shows no seam.
            const Colour c = PatternAt(x + offset.x, y + offset.y);
            std::uint8_t* p = bits.data() + static_cast<std::size_t>(y) * stride + 3 * x;
            // 24-bit bitmaps store blue first.
            p[0] = BlueOf(c);
            p[1] = GreenOf(c);
            p[2] = RedOf(c);
        }
    }
    return bits;
}

void PaintPattern(HWND window, Point offset) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the window as painted; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &ps);
    RECT r{};
    GetClientRect(window, &r);
    const auto bits = PatternBits(r.right, r.bottom, offset);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = r.right;
    // A negative height says the first row is the top one, matching PatternBits; a positive one
    // would show the pattern upside down.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom), 0, 0, 0,
                      static_cast<UINT>(r.bottom), bits.data(), &bi, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

void PaintPicture(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r{};
    GetClientRect(window, &r);
    // WM_ERASEBKGND draws nothing, so the area a smaller picture leaves free has to be blackened
    // here.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BITMAP info{};
    GetObjectW(gPicture, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, gPicture);
    BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before the DC is deleted; it is selected again on the
    // next paint.
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(window, &ps);
}

// The button messages the window records, as "<kind> <button> x y time".
struct ButtonMessage {
    UINT message;
    const char* kind;
    const char* button;
};
// No double-click messages are needed: Register sets no CS_DBLCLKS style, so the second press of a
// double click arrives as an ordinary button-down.
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, "press", "left"},   {WM_LBUTTONUP, "release", "left"},
    {WM_RBUTTONDOWN, "press", "right"},  {WM_RBUTTONUP, "release", "right"},
    {WM_MBUTTONDOWN, "press", "middle"}, {WM_MBUTTONUP, "release", "middle"},
};

// Records a button message; false for any other message.
bool RecordButton(UINT message, LPARAM lp, Point offset) {
    for (const ButtonMessage& b : kButtonMessages) {
        if (b.message == message) {
            // The position is packed as two signed 16-bit halves. A coordinate of -5 reads as
            // 65531 from LOWORD, and the cast to short brings back -5.
            const int x = static_cast<short>(LOWORD(lp)) + offset.x;
            const int y = static_cast<short>(HIWORD(lp)) + offset.y;
            Line(std::string(b.kind) + " " + b.button + " " + std::to_string(x) + " " +
                 std::to_string(y) + " " + std::to_string(GetMessageTime()));
            return true;
        }
    }
    return false;
}

LRESULT Handle(HWND window, UINT message, WPARAM wp, LPARAM lp, Point offset) {
    if (RecordButton(message, lp, offset)) {
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        // Offset 0,0 stands for the top-level window; a child placed elsewhere keeps the pattern
        // even with --bmp.
        if (gPicture && offset.x == 0 && offset.y == 0) {
            PaintPicture(window);
        } else {
            PaintPattern(window, offset);
        }
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since painting covers the whole client area anyway;
        // this avoids a flash before each paint.
        return 1;
    case WM_MOUSEMOVE:
        Line("motion " + std::to_string(static_cast<short>(LOWORD(lp)) + offset.x) + " " +
             std::to_string(static_cast<short>(HIWORD(lp)) + offset.y));
        return 0;
    case WM_KEYDOWN:
        // wp is the virtual key code, so the A key gives 65 with or without Shift. A held key
        // repeats this message and thus the line.
        Line("key-press " + std::to_string(wp));
        return 0;
    case WM_KEYUP:
        Line("key-release " + std::to_string(wp));
        return 0;
    case WM_DESTROY:
        if (offset.x == 0 && offset.y == 0) {
            // Ends the message loop in main. WM_CLOSE gets here through DefWindowProcW, which
            // destroys the window.
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wp, lp);
    }
}

LRESULT CALLBACK TopProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    return Handle(window, message, wp, lp, {0, 0});
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    // A child at 0,0 has the same offset as the top-level window, so Handle would take its
    // destruction for the end of the program.
    if (message == WM_DESTROY) {
        return 0;
    }
    return Handle(window, message, wp, lp, gChildOffset);
}

// Fails when the name is already registered in this program, so the child's class must differ from
// the top-level one.
bool Register(const std::wstring& name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = name.c_str();
    return RegisterClassExW(&wc) != 0;
}

} // namespace

// Each stage has its own exit code: 2 arguments, 3 window class, 4 window, 5 child, 6 picture, 7
// overlay.
int main() {
    int argc = 0;
    // Reads the wide command line, so titles and paths keep characters outside the system code
    // page.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool more = i + 1 < argc;
        if (a == L"--out" && more) {
            o.out = argv[++i];
        } else if (a == L"--class" && more) {
            o.cls = argv[++i];
        } else if (a == L"--title" && more) {
            o.title = argv[++i];
        } else if (a == L"--geometry" && more && ParseGeometry(argv[++i], o.geometry)) {
        } else if (a == L"--child" && i + 2 < argc) {
            o.childClass = argv[++i];
            if (!ParseGeometry(argv[++i], o.child)) {
                return 2;
            }
        } else if (a == L"--child-title" && more) {
            o.childTitle = argv[++i];
        } else if (a == L"--bmp" && more) {
            o.bmp = argv[++i];
        } else if (a == L"--no-activate") {
            o.noActivate = true;
        } else if (a == L"--overlay") {
            o.overlay = true;
        } else {
            // An option missing its value and a --geometry that does not parse also fall through
            // to here.
            std::fwprintf(stderr, L"unknown argument %ls\n", a.c_str());
            return 2;
        }
    }
    // The array and its strings are one block; the options hold copies by now.
    LocalFree(argv);
    gOut = o.out.empty() ? nullptr : _wfopen(o.out.c_str(), L"w");
    if (!o.bmp.empty()) {
        gPicture = static_cast<HBITMAP>(
            LoadImageW(nullptr, o.bmp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        if (!gPicture) {
            std::fwprintf(stderr, L"cannot load the picture %ls\n", o.bmp.c_str());
            return 6;
        }
    }
    if (!Register(o.cls, TopProc)) {
        return 3;
    }
    const DWORD exStyle = o.overlay ? WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST : 0;
    // WS_POPUP gives no frame, so client and outer rectangle agree. Without WS_VISIBLE the window
    // stays hidden until ShowWindow, when its child is in place too.
    HWND window = CreateWindowExW(exStyle, o.cls.c_str(), o.title.c_str(), WS_POPUP, o.geometry.x,
                                  o.geometry.y, o.geometry.width, o.geometry.height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        return 4;
    }
    // A layered window does not appear until its attributes are set. Alpha 0 makes it fully
    // transparent while Windows still counts it as visible.
    if (o.overlay && !SetLayeredWindowAttributes(window, 0, 0, LWA_ALPHA)) {
        return 7;
    }
    if (!o.childClass.empty()) {
        // Set before the child exists, because ChildProc reads it for the messages sent during
        // creation.
        gChildOffset = {o.child.x, o.child.y};
        if (!Register(o.childClass, ChildProc) ||
            !CreateWindowExW(0, o.childClass.c_str(), o.childTitle.c_str(), WS_CHILD | WS_VISIBLE,
                             o.child.x, o.child.y, o.child.width, o.child.height, window, nullptr,
                             GetModuleHandleW(nullptr), nullptr)) {
            return 5;
        }
    }
    ShowWindow(window, o.noActivate ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (!o.noActivate) {
        SetForegroundWindow(window);
    }
    // Sends WM_PAINT straight to the window procedure instead of waiting for the loop, and
    // GdiFlush pushes out batched drawing, so the ready line follows the paint.
    UpdateWindow(window);
    GdiFlush();
    char id[32];
    // The handle is written in hex without "0x"; WaitForReadyWindow reads it in base 16 with or
    // without the prefix.
    std::snprintf(id, sizeof id, "ready %llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    Line(id);
    MSG msg;
    // GetMessageW returns 0 for the quit message and -1 on an error; comparing with > 0 ends the
    // loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (gOut) {
        std::fclose(gOut);
    }
    return 0;
}
