#pragma once
// CBaseTemplateDlg for Windows: the main dialog from template 102. It owns
// the context, the engine, the game screen and the play loop, paints the
// skin, the five text lines and the status panel with GDI, drives the loop's
// numbered timers with SetTimer, and handles the window around it: the menu
// bar, the tray icon and its menu, minimising to the tray, closing, Escape,
// the start-up sound and the layout for high-resolution screens.

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/execute_actions.h"
#include "platform/platform.h"
#include "play/local_clock.h"
#include "play/nerrow_display.h"
#include "play/pack_startup.h"
#include "play/placement.h"
#include "play/play_controller.h"
#include "play/play_game.h"
#include "screen/game_screen.h"
#include "state/context.h"
#include "update/downloader.h"
#include "util/wait_pumping.h"
#include "winapp/bitmap_btn.h"
#include "winapp/gdi.h"
#include "winapp/skin_pictures.h"
#include "winapp/update_hookup.h"

// The caption of the main dialog.
inline constexpr const wchar_t* kDialogCaption = L"Velmora 9.4 - Pogo version";
// The tray icon's callback message and id.
constexpr UINT kTrayMessage = 1049;
constexpr UINT kTrayIconId = 1;

// Status lines for what the program could not find at start.
inline constexpr const char* kPackMissingStatus = "Pack not found";
inline constexpr const char* kQuestionsMissingStatus = "questions.txt not found";
inline constexpr const char* kSceneListMissingStatus = "mps.txt not found";
// Status lines for a file the program could not write; they hold the line
// for kNoticeMs, then the play loop's status comes back.
inline constexpr const char* kLogFileFailedStatus = "velmora.log cannot be written";
inline constexpr const char* kSettingsNotSavedStatus = "Settings not saved";
constexpr int kNoticeMs = 10000;

// What the dialog runs on.
struct WinAppSetup {
    std::string packFolder;   // without a final '/'
    std::string dataFolder;   // with its final '/'
    std::string configFolder; // with its final '/'
    // The folder of the installed manual.html, with its final '/'; empty,
    // beside the pack (a pack chosen in the settings leaves it behind).
    std::string manualFolder;
    // The pack opened before the dialog, so that its pictures come from the
    // same (unpacked) folder as its templates; unset, the dialog opens it.
    std::optional<PackStartup> openedPack;
    // The window system; a null platform is used when this is null.
    std::unique_ptr<platform::Platform> platform;
    // The transport of the data-file update; unset, the data files are not
    // refreshed (with a log line, and a message when the user asks).
    std::function<std::unique_ptr<update::Downloader>()> makeDownloader;
};

// The running program's folders and window system.
WinAppSetup SystemWinAppSetup();

class CBaseTemplateDlg {
  public:
    // pictures: the pack's skin; it outlives the dialog.
    CBaseTemplateDlg(HINSTANCE instance, WinSkinPictures& pictures, WinAppSetup setup);
    ~CBaseTemplateDlg();
    CBaseTemplateDlg(const CBaseTemplateDlg&) = delete;
    CBaseTemplateDlg& operator=(const CBaseTemplateDlg&) = delete;

    // Shows the dialog modally; returns when it has closed.
    INT_PTR Run();

  private:
    class Timers;
    class View;

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnInitDialog();
    void CheckFiles();
    void ApplyLayout();
    void SetClientSize(int width, int height);
    void OnPaint();
    void PaintPanel(HWND panel);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnCommand(int id);
    void OnTimer(UINT_PTR id);
    LRESULT OnTrayMessage(WPARAM wParam, LPARAM lParam);
    void ToggleCollapse();
    // Pixels the collapse takes off: 232 at the skin's factor.
    int CollapseHeight() const;
    void ApplyButtonFaces();
    void ApplyAlwaysOnTop();
    void PlaySoundFile(const std::string& path);
    void ShowTextLine(int line);
    // Shows text on the status line for kNoticeMs, unless a start-up problem holds it.
    void ShowNotice(const std::string& text);
    void RepaintPanel();
    // Back where the user left it ([VELMORA] WindowX:, WindowY:, Collapsed:),
    // clamped onto a monitor's work area; without a remembered place, beside
    // the game once it is seen.
    void RestorePlacement();
    void SavePlacement();
    // Moves the window beside the located game window when it would cover it
    // (or on a first start), so the game's capture never holds its pixels.
    void KeepOffTheGame();
    // The outer window's top-left corner as the user last saw it shown.
    POINT ShownCorner() const;
    void HideToTray();
    void RestoreFromTray();
    void RemoveTrayIcon();
    void Close();
    void OpenOptions();
    // Switches learning from the player's play, saves it to the settings
    // file (a failed write is a notice) and ticks the menu item.
    void SetLearnFromPlay(bool on);
    // The menu item's tick follows LearnFromPlay.
    void ShowLearnFromPlay();
    void OpenAbout();
    void OpenBugReport();
    void OpenManual();
    // Stops AutoPlay, then runs the data update with its closing message;
    // server, when set, is tried instead of the settings file's.
    void CheckForUpdates(std::optional<std::string> server);
    void StartUpdate(bool showMessages, std::optional<std::string> server = std::nullopt);
    void UpdateFinished(const update::UpdateOutcome& outcome);
    // After a run reloaded the questions: the status line says so when they
    // cannot be read, and stops saying so once they can.
    void DataFilesReloaded(bool questionsLoaded);
    void SetButtonsEnabled(bool enabled);
    std::string IniPath() const { return setup_.configFolder + "Korvalen.ini"; }
    RECT LineRect(int line) const;
    // Dispatches the window messages waiting now, the dialog's own first.
    void PumpMessages();

    HINSTANCE instance_;
    WinSkinPictures& pictures_;
    WinAppSetup setup_;
    HWND hwnd_ = nullptr;
    HWND panel_ = nullptr;

    // Constructed in this order and destroyed in reverse.
    Context ctx_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameScreen> game_;
    WaitPump wait_;
    std::unique_ptr<ActionExecutor> executor_;
    std::unique_ptr<play::LiveGame> live_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<View> view_;
    play::SystemLocalClock local_;
    play::PanelPictures panelPictures_;
    std::unique_ptr<play::PlayController> controller_;

    CBitmapBtn autoPlay_;
    CBitmapBtn playHint_;
    CBitmapBtn showHint_;
    CBitmapBtn collapse_;
    GdiObject<HFONT> textFont_;
    std::array<std::string, play::kTextLineCount> shownLines_;
    std::string startupProblem_;
    PackStartup packStart_;
    // A notice that holds the status line until noticeUntil_.
    std::string notice_;
    std::chrono::steady_clock::time_point noticeUntil_;
    std::string lastStatus_;
    DibPicture panelImage_;
    // Written along the panel's foot (the count learned while learning).
    std::wstring panelCaption_;
    bool expanded_ = true;
    // Set once the remembered place is read.
    play::GameAvoidance avoidance_{false};
    // The corner before the last minimise: a minimised or hidden window's
    // own rectangle says nothing of where it will come back.
    std::optional<POINT> minimisedCorner_;
    bool autoPlayShown_ = false;
    NOTIFYICONDATAW tray_{};
    bool trayShown_ = false;
    HWND bugReport_ = nullptr;
    // Last: its worker stops before anything it reads goes.
    std::unique_ptr<WinUpdateHookup> update_;
};
