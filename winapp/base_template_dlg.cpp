/*
 * Runs the program's main dialog. The constructor builds the game objects before there is a
 * window; OnInitDialog then attaches the controls, loads the settings, lays out the window, checks
 * the files and starts the controller. Messages pass from DialogProc through HandleMessage to
 * their handlers, and timer ticks go on to the controller, which reaches the window through View
 * and Timers. ShowTextLine and RepaintPanel store what is to be seen and invalidate; the paint
 * handlers draw only what is stored. During a wait PumpMessages dispatches messages, so a handler
 * can run in the middle of an action.
 */
#include "winapp/base_template_dlg.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "data/question_file.h"
#include "engine/connect.h"
#include "play/button_faces.h"
#include "play/dialog_layout.h"
#include "play/hint_ring.h"
#include "play/pack_startup.h"
#include "play/saved_placement.h"
#include "play/text_lines.h"
#include "settings/config.h"
#include "settings/load_settings.h"
#include "settings/own_keys.h"
#include "util/executable.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/windows_text.h"
#include "winapp/about_dlg.h"
#include "winapp/program_options.h"
#include "winapp/resource_ids.h"
#include "winapp/support.h"

namespace {

// The text lines' colour where no skin lies under them.
constexpr COLORREF kNoSkinTextColour = RGB(235, 240, 250);
// The text lines' font: 10 points at a fixed 96 pixels per inch.
constexpr int kTextHeightPx = 13;

const Logger kLog("winapp");

constexpr int kSkinBitmap = 156;
// The panel's pictures: the marker triangle, the marker dot, the Continue button.
constexpr int kTriangleBitmap = 158;
constexpr int kDotBitmap = 295;
constexpr int kContinueBitmap = 291;
constexpr UINT_PTR kPanelSubclassId = 1;
// Room around the panel caption's text on its strip.
constexpr int kCaptionMarginPx = 4;
// The icons of the options dialog's two buttons.
constexpr int kTestSoundIcon = 133;
constexpr int kChooseSoundIcon = 134;

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidenUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidenUtf8(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Rect ToRect(const RECT& r) {
    // RECT excludes its right and bottom edges; Rect includes them.
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the caller has filled in the structure's size.
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<Rect>*>(areas)->push_back(ToRect(info.rcWork));
    }
    // TRUE keeps the enumeration going: a monitor that gives no information is left out and the
    // others still count.
    return TRUE;
}

// Every monitor's work area: the screen less the task bar and docked bars.
std::vector<Rect> WorkAreas() {
    std::vector<Rect> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

void MoveToSlot(HWND control, const play::Slot& slot) {
    SetWindowPos(control, nullptr, slot.x, slot.y, slot.width, slot.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(control, nullptr, TRUE);
}

} // namespace

WinAppSetup SystemWinAppSetup() {
    WinAppSetup setup;
    setup.packFolder = PackFolder();
    setup.dataFolder = DataFolder();
    setup.configFolder = ConfigFolder();
    // Taken before the settings file may replace packFolder, so choosing another pack does not
    // move the place where the manual is looked for.
    setup.manualFolder = DirectoryWithSeparator(setup.packFolder);
    if (std::string chosen = LoadPackFolder(setup.configFolder + "Korvalen.ini"); !chosen.empty()) {
        setup.packFolder = std::move(chosen);
    }
    setup.platform = platform::OpenPlatform();
    return setup;
}

// The loop's timers as window timers of the dialog, by their own numbers.
class CBaseTemplateDlg::Timers : public play::TimerHost {
  public:
    explicit Timers(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    // Setting a number that already runs replaces that timer and starts its period again. hwnd_
    // must be set by then: with a null window the system ignores the number and picks one of its
    // own.
    void SetTimer(play::PlayTimer id, std::uint32_t periodMs) override {
        // USER_TIMER_MINIMUM (10 ms) is the system's own floor.
        ::SetTimer(dialog_.hwnd_, static_cast<UINT_PTR>(id), static_cast<UINT>(periodMs), nullptr);
    }
    void KillTimer(play::PlayTimer id) override {
        ::KillTimer(dialog_.hwnd_, static_cast<UINT_PTR>(id));
    }

  private:
    CBaseTemplateDlg& dialog_;
};

// The dialog as the loop sees it.
class CBaseTemplateDlg::View : public play::PlayView {
  public:
    explicit View(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    void RedrawTextLine(int line) override { dialog_.ShowTextLine(line); }
    void RepaintPanel() override { dialog_.RepaintPanel(); }
    // The state is kept in autoPlayShown_ because the faces are chosen again later, after a
    // collapse or an update, when the loop is not there to tell it.
    void ShowAutoPlayState(bool on) override {
        dialog_.autoPlayShown_ = on;
        dialog_.ApplyButtonFaces();
        InvalidateRect(dialog_.hwnd_, nullptr, FALSE);
    }
    // Looks among the top-level windows by title, not through bugReport_. A window that exists but
    // is hidden does not count as open.
    bool BugReportWindowOpen() override {
        HWND window = FindWindowW(nullptr, WidenUtf8(kBugReportTitle).c_str());
        return window && IsWindowVisible(window);
    }
    // WindowFromPoint answers the window in front at that point, so a button covered by another
    // window there is no match.
    bool IsAutoPlayButtonAt(Point screen) override {
        return WindowFromPoint(POINT{screen.x, screen.y}) == dialog_.autoPlay_.hwnd();
    }
    void HideToTray() override { dialog_.HideToTray(); }

  private:
    CBaseTemplateDlg& dialog_;
};

// Creates the parts in the order in which they need one another; hwnd_ is not set yet, so nothing
// here may rely on the window. The clock lambdas read setup_.platform at each call and not now,
// which is why wait_ can be built before a missing platform is replaced below.
CBaseTemplateDlg::CBaseTemplateDlg(HINSTANCE instance, WinSkinPictures& pictures, WinAppSetup setup)
    : instance_(instance), pictures_(pictures), setup_(std::move(setup)),
      wait_([this] { return setup_.platform->clock->TickMs(); },
            [this](int delayMs) { setup_.platform->clock->SleepMs(delayMs); },
            [this] { PumpMessages(); }) {
    // From here on the platform and its stop key are never null, and the rest of the class uses
    // both without asking.
    if (!setup_.platform) {
        setup_.platform = platform::OpenNullPlatform("no window system was given");
    }
    if (!setup_.platform->stopKey) {
        setup_.platform->stopKey = platform::MakeNullStopKey();
    }
    if (!setup_.platform->available()) {
        kLog.warning("no window system: " + setup_.platform->problem);
    }
    // Asleep until a message arrives or the wait ends: an idle wait costs
    // no wake-ups, and timers and clicks still run inside it.
    wait_.SetWaitEvents([this](std::uint32_t maxMs) {
        // A message that an earlier look at the queue left there may not end this wait, so
        // PumpMessages takes out whatever is waiting after each one.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, maxMs, QS_ALLINPUT);
        PumpMessages();
    });
    // A pack the caller has already opened is used as it is. A problem is not acted on here:
    // packStart_ keeps it until CheckFiles can put it on the status line.
    packStart_ = setup_.openedPack
                     ? *setup_.openedPack
                     : OpenPackAtStart(setup_.packFolder, setup_.dataFolder + kUnpackedPackFolder);
    ctx_.Templates.SetFolder(packStart_.folder);
    engine_ = std::make_unique<Engine>(ctx_);
    game_ = std::make_unique<GameScreen>(ctx_, *setup_.platform->desktop, *setup_.platform->screen,
                                         *setup_.platform->input, *setup_.platform->clock);
    game_->dataFolder = setup_.dataFolder;
    ConnectReaders(*game_);
    ConnectEngine(*engine_);
    executor_ = std::make_unique<ActionExecutor>(*game_, wait_);
    live_ = std::make_unique<play::LiveGame>(*game_, *engine_, *executor_, *setup_.platform->input);
    live_->SetSettingsLockPath(SettingsLockPath(IniPath()));
    timers_ = std::make_unique<Timers>(*this);
    view_ = std::make_unique<View>(*this);
    panelPictures_.skin = pictures_.Picture(kSkinBitmap);
    panelPictures_.triangle = pictures_.Picture(kTriangleBitmap);
    panelPictures_.dot = pictures_.Picture(kDotBitmap);
    panelPictures_.continueButton = pictures_.Picture(kContinueBitmap);
    // Made last, because it is given references to the timers, the view and the live game created
    // above.
    controller_ = std::make_unique<play::PlayController>(ctx_, *live_, *timers_,
                                                         *setup_.platform->clock, local_, *view_);
}

// Covers an end that did not go through Close. After Close this does nothing, since RemoveTrayIcon
// has cleared trayShown_.
CBaseTemplateDlg::~CBaseTemplateDlg() {
    RemoveTrayIcon();
}

// Blocks until Close ends the dialog and then answers IDCANCEL, or -1 when the dialog could not be
// created. The object's address goes along as the creation parameter, so the object must outlive
// the call.
INT_PTR CBaseTemplateDlg::Run() {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                           &CBaseTemplateDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CBaseTemplateDlg::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CBaseTemplateDlg*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        // Set before OnInitDialog, whose steps nearly all work on the window through it.
        self->hwnd_ = hwnd;
        self->OnInitDialog();
        return TRUE;
    }
    auto* self = reinterpret_cast<CBaseTemplateDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object stored yet and are left to the
    // system.
    if (!self) {
        return FALSE;
    }
    return self->HandleMessage(message, wParam, lParam);
}

INT_PTR CBaseTemplateDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_ERASEBKGND:
        // The paint covers the whole client area.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_QUERYDRAGICON:
        // WM_QUERYDRAGICON is one of the few messages whose result a dialog procedure returns
        // directly and not through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(pictures_.AppIcon(32));
    case WM_DRAWITEM:
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam for itself, so they are masked off before
        // the comparison. The FALSE below leaves the command itself to default handling.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            // Noted before the minimise takes place, while the window's rectangle still tells
            // where the user had put it; ShownCorner and RestoreFromTray use it later.
            minimisedCorner_ = ShownCorner();
            controller_->OnMinimize();
        }
        return FALSE;
    case kUpdateFinishedMessage:
        UpdateFinished(*WinUpdateHookup::TakeOutcome(lParam));
        return TRUE;
    case kTrayMessage:
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, OnTrayMessage(wParam, lParam));
        return TRUE;
    case WM_CLOSE:
        Close();
        return TRUE;
    default:
        return FALSE;
    }
}

// The order of the steps matters. The settings are loaded before the topmost state, the menu tick
// and the start sound are taken from them. ApplyLayout gives the window its size before
// RestorePlacement measures it, and CheckFiles has tried to load the questions before the
// controller starts.
void CBaseTemplateDlg::OnInitDialog() {
    const play::DialogButtons faces = play::ButtonFacesFor(false, true);
    autoPlay_.Attach(GetDlgItem(hwnd_, IDC_AUTOPLAY), pictures_, faces.autoPlay, false);
    playHint_.Attach(GetDlgItem(hwnd_, IDC_PLAY_HINT), pictures_, faces.playHint, false);
    showHint_.Attach(GetDlgItem(hwnd_, IDC_SHOW_HINT), pictures_, faces.showHint, true);
    collapse_.Attach(GetDlgItem(hwnd_, IDC_COLLAPSE), pictures_, faces.collapse, false);
    expanded_ = true;

    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(pictures_.AppIcon(32)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pictures_.AppIcon(16)));

    panel_ = GetDlgItem(hwnd_, IDC_PANEL);
    // Sends the panel's messages through PanelProc. The object's address is passed along as
    // reference data and must stay valid for as long as the panel gets messages.
    SetWindowSubclass(panel_, &CBaseTemplateDlg::PanelProc, kPanelSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    // Loaded now, kept for the options dialog.
    pictures_.Icon(kTestSoundIcon);
    pictures_.Icon(kChooseSoundIcon);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    LoadSettings(ctx_, IniPath());
    ApplyAlwaysOnTop();
    ShowLearnFromPlay();
    if (ctx_.AlwaysOnTop) {
        SetForegroundWindow(hwnd_);
    }
    if (ctx_.PlaySoundOnStart && !ctx_.SoundFile.empty()) {
        PlaySoundFile(ResolveInFolder(setup_.configFolder, ctx_.SoundFile));
    }
    ctx_.OwnDialogWindow = static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(hwnd_));

    // The tray record is filled now; the icon shows only while the window is hidden.
    tray_.cbSize = sizeof(tray_);
    tray_.hWnd = hwnd_;
    tray_.uID = kTrayIconId;
    tray_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    tray_.uCallbackMessage = kTrayMessage;
    tray_.hIcon = pictures_.AppIcon(16);
    wcscpy_s(tray_.szTip, L"Velmora");

    ApplyLayout();
    RestorePlacement();
    CheckFiles();
    controller_->Start();
    controller_->UseStopKey(*setup_.platform->stopKey, ctx_.StopKey);
    if (!logging::LogFileFailure().empty()) {
        ShowNotice(kLogFileFailedStatus);
    }
    // Makes Show Hint the default button, the one Enter presses.
    SendMessageW(hwnd_, DM_SETDEFID, IDC_SHOW_HINT, 0);

    // Settled before StartUpdate below, which does nothing but return on a silent call when
    // update_ is empty.
    if (setup_.makeDownloader) {
        update::UpdateSetup updateSetup;
        updateSetup.dataFolder = setup_.dataFolder;
        updateSetup.iniPath = IniPath();
        update_ = std::make_unique<WinUpdateHookup>(
            hwnd_, std::move(updateSetup), setup_.makeDownloader(), ctx_, game_->questionsLoaded);
    } else {
        kLog.info("no download transport in this build: the data files are not refreshed");
    }
    // Silent: the user did not ask, so only the log tells how it went.
    StartUpdate(false);
}

// Gives the client area the wanted size by adding the frame as it is now. A window 416 wide with a
// client area of 400 has a frame of 16, so a wanted width of 600 sets the window to 616. The
// second round measures again, since the menu may take another number of rows at the new width.
void CBaseTemplateDlg::SetClientSize(int width, int height) {
    // The menu bar may wrap, so the frame is measured rather than computed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RECT window{};
        RECT client{};
        GetWindowRect(hwnd_, &window);
        GetClientRect(hwnd_, &client);
        const int frameWidth = (window.right - window.left) - client.right;
        const int frameHeight = (window.bottom - window.top) - client.bottom;
        SetWindowPos(hwnd_, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Lays out the expanded window for the screen's resolution, so it has to run before
// RestorePlacement may collapse it. The factor is given to pictures_, and LineRect, CollapseHeight
// and the painting read it back from there, which keeps text, buttons and skin at one scale.
void CBaseTemplateDlg::ApplyLayout() {
    HDC screen = GetDC(nullptr);
    const int dpi =
        play::DialogDpi(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    // One factor for the whole skin: the window is the 96 dots-per-inch
    // layout scaled, so the text lines stay on the STATS area above the buttons.
    const double factor = play::SkinScale(dpi);
    if (factor != 1.0) {
        kLog.info("screen at " + std::to_string(dpi) + " dots per inch: the skin is drawn " +
                  std::to_string(play::ScalePx(100, factor)) + "% of its size");
    }
    pictures_.SetScale(factor);
    // Dropped so that the next OnPaint makes the font anew at the present scale.
    textFont_ = GdiObject<HFONT>();
    MoveToSlot(showHint_.hwnd(), play::ScaleSlot(play::kShowHintSlot, factor));
    MoveToSlot(playHint_.hwnd(), play::ScaleSlot(play::kPlayHintSlot, factor));
    MoveToSlot(autoPlay_.hwnd(), play::ScaleSlot(play::kAutoPlaySlot, factor));
    MoveToSlot(collapse_.hwnd(), play::ScaleSlot(play::kCollapseSlot, factor));
    MoveToSlot(panel_, play::ScaleSlot(play::kPanelSlot, factor));
    const Image& skin = pictures_.Picture(kSkinBitmap);
    // Without the skin picture the layout's own measures stand in, so the window still gets its
    // full size.
    const int skinWidth = skin.empty() ? play::kSkinWidthPx : skin.width();
    const int skinHeight = skin.empty() ? play::kSkinHeightPx : skin.height();
    SetClientSize(play::ScalePx(skinWidth, factor), play::ScalePx(skinHeight, factor));
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The hidden label sits at the bottom-right corner, where the template puts it.
    SetWindowPos(GetDlgItem(hwnd_, IDC_HIDDEN_LABEL), nullptr, client.right - 75,
                 client.bottom - 17, 71, 14, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Looks for the first thing that stops play: the pack's own problem, its templates folder, the
// question file, the scene list, and last whether the questions can be read. Each later test runs
// only while startupProblem_ is empty, so one problem is kept. This is also where the questions
// are first loaded, and that step is skipped when an earlier test has failed.
void CBaseTemplateDlg::CheckFiles() {
    const std::string& folder = setup_.packFolder;
    if (!packStart_.problem.empty()) {
        // Logged when the pack was opened; the program runs with no pack.
        startupProblem_ = packStart_.problem;
    } else if (!IsFolder(packStart_.folder + "/templates")) {
        kLog.error("no pack in " + folder + ": nothing can be recognised");
        startupProblem_ = kPackMissingStatus;
    } else if (!pictures_.Missing().empty()) {
        kLog.warning("the pack " + folder + " lacks some of the dialog's pictures");
    }
    const std::string& data = setup_.dataFolder;
    if (startupProblem_.empty()) {
        if (!IsFile(data + "questions.txt")) {
            kLog.error("no question file " + data + "questions.txt: the scan answers blank");
            startupProblem_ = kQuestionsMissingStatus;
        } else if (!IsFile(data + "mps.txt")) {
            kLog.error("no scene list " + data + "mps.txt: scenes stay unknown");
            startupProblem_ = kSceneListMissingStatus;
        }
    }
    if (startupProblem_.empty() &&
        !LoadQuestions(ctx_, data, game_->questionsLoaded, [](unsigned) {})) {
        kLog.error("no question read from " + data + "questions.txt");
        startupProblem_ = kQuestionsMissingStatus;
    }
    if (!startupProblem_.empty()) {
        ShowTextLine(play::kStatusLine);
    } else if (!packStart_.notice.empty()) {
        ShowNotice(packStart_.notice);
    }
}

// Shows text on the status line for kNoticeMs. No timer is set here: ShowTextLine compares the
// time when it next runs for that line, and only then does the loop's own text come back. A second
// notice replaces the first and starts the time again.
void CBaseTemplateDlg::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNoticeMs);
    ShowTextLine(play::kStatusLine);
}

// Works out the line's place in the unscaled layout and scales it back: at a factor of 1.5 a
// client width of 600 is looked up as 400, and a left edge of 20 there becomes 30. ShowTextLine
// invalidates this rectangle and OnPaint draws into it, so the two agree.
RECT CBaseTemplateDlg::LineRect(int line) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The line's place on the 96 dots-per-inch skin, scaled with the skin.
    const double factor = pictures_.scale();
    const Rect r = play::ScaleRect(play::TextLineRect(line, play::UnscalePx(client.right, factor),
                                                      play::UnscalePx(client.bottom, factor)),
                                   factor);
    // Both edges belong to the line's rectangle.
    return RECT{r.x1, r.y1, r.x2 + 1, r.y2 + 1};
}

// Chooses what a line shows and keeps it in shownLines_, which is what OnPaint draws. The
// controller's text is used except on the status line, where a startup problem comes first and a
// notice that is still running second. A line number out of range stops at the check, before it is
// used as an index.
void CBaseTemplateDlg::ShowTextLine(int line) {
    if (line < 0 || line >= play::kTextLineCount) {
        return;
    }
    std::string text = controller_->lines().Text(line);
    // A missing pack or data file stays on the status line: nothing can be
    // played until it is there, and that is what the user must see.
    // Learning needs no question file.
    const bool learningWithout = ctx_.LearnFromPlay && startupProblem_ == kQuestionsMissingStatus;
    if (line == play::kStatusLine && !startupProblem_.empty() && !learningWithout) {
        text = startupProblem_;
    } else if (line == play::kStatusLine && std::chrono::steady_clock::now() < noticeUntil_) {
        text = notice_;
    }
    shownLines_[line] = text;
    // Only a change is logged and passed to the panel, so repeated redraws of the same status do
    // not fill the log.
    if (line == play::kStatusLine && text != lastStatus_) {
        lastStatus_ = text;
        kLog.info("status: " + text);
        // The panel carries the status as its window text, for screen readers.
        SetWindowTextW(panel_, WidenUtf8(text).c_str());
    }
    if (hwnd_) {
        const RECT rect = LineRect(line);
        InvalidateRect(hwnd_, &rect, FALSE);
    }
}

// Puts the whole client area together in a buffer and copies it to the window in one step, from
// the skin and the stored lines. It asks the controller for nothing, so it can run at any time the
// system wants a repaint.
void CBaseTemplateDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    if (IsIconic(hwnd_)) {
        // Minimised: the icon centred on an erased background.
        RECT client{};
        GetClientRect(hwnd_, &client);
        SendMessageW(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // The + 1 rounds an odd remainder up: a client 37 wide and an icon 32 wide give 3.
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, pictures_.AppIcon(32));
        EndPaint(hwnd_, &paint);
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    {
        // The block ends the buffer's life before EndPaint gives back the dc it was made from.
        BufferDc buffer(dc, client.right, client.bottom);
        // Collapsed, the window shows the lower part of the skin.
        const int sourceY = expanded_ ? 0 : CollapseHeight();
        // Nothing was erased beforehand, so this covers whatever the skin does not reach, or the
        // whole area when there is no skin.
        FillRect(buffer.get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const DibPicture& skin = pictures_.ScaledDib(kSkinBitmap);
        skin.Draw(buffer.get(), 0, 0, 0, sourceY, client.right, client.bottom);
        if (!textFont_) {
            // 10 points at a fixed 96 pixels per inch (13 pixels), at the skin's factor.
            textFont_ = GdiObject<HFONT>(CreateFontW(
                -play::ScalePx(kTextHeightPx, pictures_.scale()), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                DEFAULT_PITCH | FF_DONTCARE, L"Arial"));
        }
        HGDIOBJ previousFont = SelectObject(buffer.get(), textFont_.get());
        SetBkMode(buffer.get(), TRANSPARENT);
        // Without the skin the lines lie on black: light text keeps them readable.
        SetTextColor(buffer.get(), skin.empty() ? kNoSkinTextColour : RGB(0, 0, 0));
        for (int line = 0; line < play::kTextLineCount; ++line) {
            RECT rect = LineRect(line);
            const std::wstring text = WidenUtf8(shownLines_[line]);
            DrawTextW(buffer.get(), text.c_str(), static_cast<int>(text.size()), &rect,
                      DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
        }
        // A font cannot be deleted properly while it is selected, so the old one goes back before
        // the buffer ends.
        SelectObject(buffer.get(), previousFont);
        buffer.CopyTo(0, 0);
    }
    EndPaint(hwnd_, &paint);
}

// Renders the panel once into panelImage_ and panelCaption_ and asks for a paint. PaintPanel only
// copies these, so a repaint that the system wants, after another window has moved away for
// instance, does not age the markers. Does nothing while there is no panel control.
void CBaseTemplateDlg::RepaintPanel() {
    if (!panel_) {
        return;
    }
    RECT rect{};
    GetClientRect(panel_, &rect);
    // One paint of the model per repaint request: painting ages the markers.
    // Drawn for the 96 dots-per-inch skin, then scaled once with it.
    const double factor = pictures_.scale();
    panelCaption_ = WidenUtf8(controller_->PanelCaption());
    panelImage_ = DibPicture(controller_->panel().PaintImage(panelPictures_,
                                                             play::UnscalePx(rect.right, factor),
                                                             play::UnscalePx(rect.bottom, factor)))
                      .Scaled(rect.right, rect.bottom);
    InvalidateRect(panel_, nullptr, FALSE);
}

// Draws what RepaintPanel last stored, with the caption on top, and changes neither. It can
// therefore run as often as the system asks.
void CBaseTemplateDlg::PaintPanel(HWND panel) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(panel, &paint);
    RECT rect{};
    GetClientRect(panel, &rect);
    if (panelImage_.empty()) {
        // Before the first scan: the DISPLAY area of the skin under the panel.
        const double factor = pictures_.scale();
        pictures_.ScaledDib(kSkinBitmap)
            .Draw(dc, 0, 0, play::ScalePx(play::kPanelSkinOrigin.x, factor),
                  play::ScalePx(play::kPanelSkinOrigin.y, factor), rect.right, rect.bottom);
    } else {
        panelImage_.Draw(dc, 0, 0);
    }
    // textFont_ is made in OnPaint and may not exist yet when the panel is painted first; the
    // system's own font is used then.
    if (!panelCaption_.empty()) {
        // On a black strip, so it reads over any picture of the game.
        HGDIOBJ font =
            textFont_ ? static_cast<HGDIOBJ>(textFont_.get()) : GetStockObject(DEFAULT_GUI_FONT);
        HGDIOBJ previousFont = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The strip is as high as the font plus the margin: in a panel 300 high, text 16 high
        // gives a strip from 280 to 300.
        RECT foot{0, rect.bottom - metrics.tmHeight - kCaptionMarginPx, rect.right, rect.bottom};
        FillRect(dc, &foot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawTextW(dc, panelCaption_.c_str(), static_cast<int>(panelCaption_.size()), &foot,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, previousFont);
    }
    EndPaint(panel, &paint);
}

// Takes over the panel's painting and erasing and leaves the other messages, but for the text, to
// the control. self is the object's address that OnInitDialog gave with the subclass.
LRESULT CALLBACK CBaseTemplateDlg::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR self) {
    switch (message) {
    case WM_PAINT:
        reinterpret_cast<CBaseTemplateDlg*>(self)->PaintPanel(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Says that the erasing is done: PaintPanel draws over the old picture, and clearing it
        // first would flicker.
        return 1;
    case WM_SETTEXT:
        // The text is for readers, not drawn: keep the picture as it is.
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}

// Finds the button by its window handle and paints the skin first, then the face over it. An item
// that belongs to none of the four buttons is left undrawn.
void CBaseTemplateDlg::OnDrawItem(const DRAWITEMSTRUCT& item) {
    for (const CBitmapBtn* button : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        if (button->hwnd() == item.hwndItem) {
            // Where the face does not reach, the skin under the button shows.
            RECT place{};
            GetWindowRect(item.hwndItem, &place);
            MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
            // Client coordinates become skin coordinates once the collapsed part is added: with
            // 100 pixels collapsed, a button at row 40 lies over skin row 140.
            const int sourceY = expanded_ ? 0 : CollapseHeight();
            pictures_.ScaledDib(kSkinBitmap)
                .Draw(item.hDC, 0, 0, place.left, place.top + sourceY, place.right - place.left,
                      place.bottom - place.top);
            button->Draw(item);
            return;
        }
    }
}

// The faces depend on autoPlayShown_ and expanded_ together, so a change to either must be
// followed by a call here.
void CBaseTemplateDlg::ApplyButtonFaces() {
    const play::DialogButtons faces = play::ButtonFacesFor(autoPlayShown_, expanded_);
    autoPlay_.SetFaces(faces.autoPlay);
    playHint_.SetFaces(faces.playHint);
    showHint_.SetFaces(faces.showHint);
    collapse_.SetFaces(faces.collapse);
}

int CBaseTemplateDlg::CollapseHeight() const {
    return play::ScalePx(play::kCollapseHeightPx, pictures_.scale());
}

// Collapsing hides the panel, moves the buttons up by CollapseHeight and shortens the window by
// the same amount, with its top-left corner left in place. With a height of 200, a button at row
// 420 moves to 220 and a window 500 high becomes 300; the next call adds the 200 again.
void CBaseTemplateDlg::ToggleCollapse() {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const int shift = expanded_ ? -CollapseHeight() : CollapseHeight();
    ShowWindow(panel_, expanded_ ? SW_HIDE : SW_SHOW);
    for (const CBitmapBtn* button : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        RECT place{};
        GetWindowRect(button->hwnd(), &place);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(button->hwnd(), nullptr, place.left, place.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Turned over only here: the shift and the panel's visibility above need the old state, the
    // caption and the faces below need the new one.
    expanded_ = !expanded_;
    SetWindowTextW(collapse_.hwnd(), expanded_ ? L"Collapse" : L"Expand");
    ApplyButtonFaces();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Commands from the buttons, the menu bar and the tray menu all come here by number, so one number
// does the same wherever it was chosen. Unknown numbers are ignored.
void CBaseTemplateDlg::OnCommand(int id) {
    switch (id) {
    case IDC_AUTOPLAY:
        HideHintRing(*setup_.platform);
        controller_->ToggleAutoPlay();
        break;
    case IDC_SHOW_HINT:
        controller_->ShowHint();
        // The ring is drawn from ctx_, so this comes after ShowHint has done its work.
        UpdateHintRing(*setup_.platform, ctx_);
        break;
    case IDC_PLAY_HINT:
        HideHintRing(*setup_.platform);
        controller_->PlayHint();
        break;
    case IDC_COLLAPSE:
        ToggleCollapse();
        break;
    case ID_PROGRAM_OPTIONS:
    case ID_TRAY_OPTIONS:
        OpenOptions();
        break;
    case ID_CHECK_FOR_UPDATES:
        CheckForUpdates(std::nullopt);
        break;
    case ID_LEARN_FROM_PLAY:
        SetLearnFromPlay(!ctx_.LearnFromPlay);
        break;
    case ID_REQUEST_FEATURE:
        // The addresses are read from the settings file at each click, so an edited file counts
        // without a restart.
        OpenWebAddress(LoadAddresses(IniPath()).featureRequest,
                       "the feature request page (FeatureRequest:)");
        break;
    case ID_GAME_PAGE:
        OpenWebAddress(LoadAddresses(IniPath()).gamePage, "the game's page (GamePage:)");
        break;
    case ID_ABOUT:
        OpenAbout();
        break;
    case ID_WEBSITE:
        OpenWebAddress(LoadAddresses(IniPath()).website, "the web site (Website:)");
        break;
    case ID_INSTRUCTIONS:
        OpenManual();
        break;
    case ID_SUBMIT_BUG_REPORT:
        OpenBugReport();
        break;
    case ID_RESTORE:
        RestoreFromTray();
        break;
    // The dialog manager sends IDCANCEL for Escape, so that key closes the program as Exit does.
    case IDCANCEL:
    case ID_APP_EXIT:
        Close();
        break;
    default:
        break;
    }
}

void CBaseTemplateDlg::OnTimer(UINT_PTR id) {
    const int timerId = static_cast<int>(id);
    // Checked before the cast, so the controller gets no number from outside the range of
    // PlayTimer. A stray timer is also stopped, as it would otherwise come back at every period.
    if (timerId < static_cast<int>(play::PlayTimer::Tray) ||
        timerId > static_cast<int>(play::kLastPlayTimer)) {
        kLog.warning("timer " + std::to_string(timerId) + " belongs to nobody; stopped");
        KillTimer(hwnd_, id);
        return;
    }
    const auto timer = static_cast<play::PlayTimer>(timerId);
    if (timer == play::PlayTimer::Monitor) {
        // Out of the way before the tick captures the game.
        KeepOffTheGame();
    }
    controller_->OnTimer(timer);
    // Follows the tick, so that the ring shows what the controller has just left in ctx_. The
    // other timers leave the ring alone.
    if (timer == play::PlayTimer::Monitor || timer == play::PlayTimer::DeferredHint) {
        UpdateHintRing(*setup_.platform, ctx_);
    }
}

// Handles what the tray icon reports: wParam holds the icon's number and the low word of lParam
// the mouse message. A double click brings the window back, and the right button opens the menu,
// whose choice arrives in OnCommand.
LRESULT CBaseTemplateDlg::OnTrayMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam != kTrayIconId) {
        return 0;
    }
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDBLCLK:
        RestoreFromTray();
        SetForegroundWindow(hwnd_);
        break;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // Without this the menu would stay open when the user clicks somewhere else.
        SetForegroundWindow(hwnd_);
        MenuHandle menu(LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_TRAY_MENU)));
        // The loaded resource is a menu bar, and TrackPopupMenu needs the popup inside it. When
        // either is missing no menu appears.
        if (HMENU popup = menu.get() ? GetSubMenu(menu.get(), 0) : nullptr) {
            TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, cursor.x,
                           cursor.y, 0, hwnd_, nullptr);
        }
        // The menu closes properly only once the window has seen a message.
        PostMessageW(hwnd_, WM_NULL, 0, 0);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Answers the corner worth remembering. A minimised window reports a place that is not the user's,
// so while it is minimised or hidden the corner noted at the minimise is given; when none was
// noted, the window's present rectangle serves.
POINT CBaseTemplateDlg::ShownCorner() const {
    if ((IsIconic(hwnd_) || !IsWindowVisible(hwnd_)) && minimisedCorner_) {
        return *minimisedCorner_;
    }
    RECT window{};
    GetWindowRect(hwnd_, &window);
    return POINT{window.left, window.top};
}

// Puts the window back as the settings file remembers it: first the collapsed state, then the
// corner. Without a remembered corner the window stays where the system opened it.
void CBaseTemplateDlg::RestorePlacement() {
    const play::SavedPlacement saved = play::LoadPlacement(IniPath());
    // Comes before the corner, because collapsing changes the height and ClampOntoScreens has to
    // be given the final size.
    if (saved.collapsed && expanded_) {
        ToggleCollapse();
    }
    // Set before the early return, so that it is renewed in both cases; it is told whether no
    // corner was remembered.
    avoidance_ = play::GameAvoidance(!saved.corner);
    if (!saved.corner) {
        return;
    }
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // Rect includes its right and bottom edges, hence the - 1: a corner at 100 and a width of 400
    // cover 100 to 499.
    const Rect remembered{saved.corner->x, saved.corner->y,
                          saved.corner->x + (window.right - window.left) - 1,
                          saved.corner->y + (window.bottom - window.top) - 1};
    const Rect placed = play::ClampOntoScreens(remembered, WorkAreas());
    SetWindowPos(hwnd_, nullptr, placed.x1, placed.y1, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Writes the corner from ShownCorner and not the raw rectangle, so a minimised window does not
// save its parked position.
void CBaseTemplateDlg::SavePlacement() {
    const POINT corner = ShownCorner();
    play::SavePlacement(IniPath(), {Point{corner.x, corner.y}, !expanded_});
}

// Moves the dialog when avoidance_ answers a new corner for it, judged from its own rectangle, the
// game's and the work areas. OnTimer calls this before each Monitor tick. A hidden or minimised
// dialog is left alone, as is one whose game window is unknown or cannot be described.
void CBaseTemplateDlg::KeepOffTheGame() {
    if (!IsWindowVisible(hwnd_) || IsIconic(hwnd_) || !game_->IsWindowKnown()) {
        return;
    }
    const auto info = setup_.platform->desktop->Describe(game_->gameWindow);
    if (!info) {
        return;
    }
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // The capture takes the outer rectangle's right and bottom edges too.
    if (const auto corner = avoidance_.Next(ToRect(window), info->OuterRect(), WorkAreas())) {
        SetWindowPos(hwnd_, nullptr, corner->x, corner->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Exchanges the window for a tray icon. trayShown_ records whether the icon was really added; if
// not, the window returns minimised to the task bar, so the user keeps one way to reach it.
// Another call while the icon is there does not add a second one.
void CBaseTemplateDlg::HideToTray() {
    SavePlacement();
    ShowWindow(hwnd_, SW_HIDE);
    if (!trayShown_) {
        trayShown_ = Shell_NotifyIconW(NIM_ADD, &tray_) != FALSE;
        if (!trayShown_) {
            // Without a tray the window would be lost: bring it back.
            kLog.warning("the tray icon could not be added; the window stays on the task bar");
            ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
        }
    }
}

void CBaseTemplateDlg::RestoreFromTray() {
    // Shows a hidden window and undoes a minimise in the same call.
    ShowWindow(hwnd_, SW_RESTORE);
    if (minimisedCorner_) {
        // Where it was before the minimise, whatever the system thinks.
        SetWindowPos(hwnd_, nullptr, minimisedCorner_->x, minimisedCorner_->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Forgotten once used, since the user may now move the window and a later hide without a
        // minimise would otherwise find the old corner.
        minimisedCorner_.reset();
    }
    RemoveTrayIcon();
}

void CBaseTemplateDlg::RemoveTrayIcon() {
    if (trayShown_) {
        Shell_NotifyIconW(NIM_DELETE, &tray_);
        trayShown_ = false;
    }
}

// Ends the program in order: the placement is saved while the window still exists, then the icon,
// the hint ring, auto play and the report window go, and the dialog last.
void CBaseTemplateDlg::Close() {
    SavePlacement();
    RemoveTrayIcon();
    HideHintRing(*setup_.platform);
    // An execution in progress ends after its current action.
    if (ctx_.AutoPlayOn) {
        controller_->ToggleAutoPlay();
    }
    // The user may have closed the report window already, which leaves an old handle in
    // bugReport_; IsWindow tells the difference.
    if (bugReport_ && IsWindow(bugReport_)) {
        DestroyWindow(bugReport_);
    }
    bugReport_ = nullptr;
    // Only marks the dialog as finished: Run gets its answer after this handler has returned, so
    // the object is still in use until then.
    EndDialog(hwnd_, IDCANCEL);
}

void CBaseTemplateDlg::ApplyAlwaysOnTop() {
    SetWindowPos(hwnd_, ctx_.AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CBaseTemplateDlg::PlaySoundFile(const std::string& path) {
    // Asynchronous, and without SND_NODEFAULT: a missing file plays the
    // system's default sound instead.
    if (!PlaySoundW(WidenUtf8(path).c_str(), nullptr, SND_ASYNC | SND_FILENAME)) {
        kLog.warning("cannot play the sound " + path);
    }
}

// Runs the options dialog and then takes the settings over from the file. Cancelled leaves
// everything as it was. After any other result, a failed save included, the file is read again and
// the topmost state, the menu tick and the stop key are set from it.
void CBaseTemplateDlg::OpenOptions() {
    OptionsSetup options;
    options.iniPath = IniPath();
    options.soundFolder = setup_.configFolder;
    options.playSound = [this](const std::string& path) { PlaySoundFile(path); };
    options.testSoundIcon = pictures_.Icon(kTestSoundIcon);
    options.chooseSoundIcon = pictures_.Icon(kChooseSoundIcon);
    options.checkNow = [this](const std::string& server) { CheckForUpdates(server); };
    const OptionsResult result = RunProgramOptions(instance_, hwnd_, ctx_, options);
    if (result == OptionsResult::Cancelled) {
        return;
    }
    if (result == OptionsResult::NotSaved) {
        ShowNotice(kSettingsNotSavedStatus);
    }
    LoadSettings(ctx_, IniPath());
    ApplyAlwaysOnTop();
    ShowLearnFromPlay();
    controller_->UseStopKey(*setup_.platform->stopKey, ctx_.StopKey);
}

// The new state counts at once in ctx_, even when it cannot be written. In that case the user sees
// a notice, and the choice may be lost at the next load of the settings.
void CBaseTemplateDlg::SetLearnFromPlay(bool on) {
    ctx_.LearnFromPlay = on;
    if (!CConfig(IniPath()).WriteString(keys::kVelmoraSection, keys::kLearnFromPlayKey,
                                        on ? "1" : "0")) {
        ShowNotice(kSettingsNotSavedStatus);
    }
    ShowLearnFromPlay();
}

void CBaseTemplateDlg::ShowLearnFromPlay() {
    if (HMENU menu = GetMenu(hwnd_)) {
        CheckMenuItem(menu, ID_LEARN_FROM_PLAY,
                      MF_BYCOMMAND | (ctx_.LearnFromPlay ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CBaseTemplateDlg::OpenAbout() {
    RunAboutBox(instance_, hwnd_, LoadAddresses(IniPath()), pictures_.AppIcon(32));
}

void CBaseTemplateDlg::OpenManual() {
    // The manual lies beside the installed pack, read-only like it.
    const std::string path =
        (setup_.manualFolder.empty() ? DirectoryWithSeparator(setup_.packFolder)
                                     : setup_.manualFolder) +
        "manual.html";
    if (!IsFile(path)) {
        kLog.warning("no manual at " + path);
        MessageBoxW(hwnd_, WidenUtf8("The manual was not found at " + path + ".").c_str(),
                    L"Velmora Instructions", MB_OK | MB_ICONINFORMATION);
        return;
    }
    OpenLocalDocument(path);
}

void CBaseTemplateDlg::OpenBugReport() {
    // One report window at a time: a second request brings the open one to the front and leaves
    // its facts as they were gathered.
    if (bugReport_ && IsWindow(bugReport_)) {
        SetForegroundWindow(bugReport_);
        return;
    }
    play::BugReportFacts facts;
    facts.source = "hlpmenu";
    facts.gameWindow = game_->gameWindow;
    facts.signature = ctx_.StoredSignature;
    facts.logTail = play::ReadLogTail(setup_.dataFolder + "velmora.log");
    bugReport_ = ShowBugReport(instance_, hwnd_, std::move(facts));
    kLog.info("bug report window opened from hlpmenu; monitoring pauses");
}

// Switches auto play off before an update the user asked for, and does not switch it on again. The
// test is needed because ToggleAutoPlay would turn it on if it were off.
void CBaseTemplateDlg::CheckForUpdates(std::optional<std::string> server) {
    if (ctx_.AutoPlayOn) {
        controller_->ToggleAutoPlay();
    }
    StartUpdate(true, std::move(server));
}

void CBaseTemplateDlg::StartUpdate(bool showMessages, std::optional<std::string> server) {
    if (!update_) {
        if (showMessages) {
            MessageBoxW(GetLastActivePopup(hwnd_), L"Data updates are not available in this build.",
                        L"Status", MB_OK);
        }
        return;
    }
    // The buttons go off only when the hookup answers true; UpdateFinished turns them on again
    // when the end of the run is reported by message.
    if (update_->StartUpdate(showMessages, std::move(server))) {
        SetButtonsEnabled(false);
    }
}

// Handles the message that reports the end of a run. The window is brought up to date first and
// the user told last, and only if the run was one that shows messages.
void CBaseTemplateDlg::UpdateFinished(const update::UpdateOutcome& outcome) {
    // A queued run keeps the buttons off until it ends too.
    if (update_ && !update_->Busy()) {
        SetButtonsEnabled(true);
        // Show Hint and Play Hint follow the play state again.
        ApplyButtonFaces();
    }
    // Done before the box below, which holds this call until the user closes it; the status line
    // is right while it is open.
    DataFilesReloaded(outcome.questionsLoaded);
    if (outcome.showMessages) {
        std::string text = outcome.text;
        if (outcome.end == update::UpdateEnd::NoServer) {
            text += std::string("\n\n") + update::kSetServerHint;
        }
        // Over the options dialog when its Check now asked: a box owned by the
        // disabled main dialog would enable it again on closing.
        MessageBoxW(GetLastActivePopup(hwnd_), WidenUtf8(text).c_str(),
                    WidenUtf8(outcome.caption).c_str(), MB_OK);
    }
}

// Works out the status again after an update. A pack problem stays, since new data files cannot
// cure it. Otherwise the old problem is replaced: if the questions were missing at the start and
// have now been loaded, and mps.txt is there, startupProblem_ becomes empty and the loop's text
// returns.
void CBaseTemplateDlg::DataFilesReloaded(bool questionsLoaded) {
    if (startupProblem_ == kPackMissingStatus || !packStart_.problem.empty()) {
        return;
    }
    const std::string& data = setup_.dataFolder;
    std::string problem;
    if (!questionsLoaded) {
        kLog.error("no question read from " + data + "questions.txt");
        problem = kQuestionsMissingStatus;
    } else if (!IsFile(data + "mps.txt")) {
        problem = kSceneListMissingStatus;
    }
    startupProblem_ = problem;
    // The loop redraws its line only when it changes; show the right one now.
    ShowTextLine(play::kStatusLine);
}

void CBaseTemplateDlg::SetButtonsEnabled(bool enabled) {
    for (const CBitmapBtn* button : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        EnableWindow(button->hwnd(), enabled ? TRUE : FALSE);
    }
}

// Empties the thread's message queue and returns without waiting for more. During a wait it does
// the work of the dialog's own message loop, so clicks and timers run their handlers from in here,
// and code that waits must expect ctx_ and the window to have changed afterwards.
void CBaseTemplateDlg::PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Not ours to take: the loop that waits for it must still see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // The dialogs are asked first, because IsDialogMessageW gives Tab, Enter and Escape their
        // meaning. A message it takes has already been dispatched and must not be sent a second
        // time.
        if (bugReport_ && IsDialogMessageW(bugReport_, &message)) {
            continue;
        }
        if (hwnd_ && IsDialogMessageW(hwnd_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
