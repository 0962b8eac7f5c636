#pragma once
// CBaseTemplateDlg: the main dialog. It owns the process-wide context, the
// engine, the game screen and the status panel, sets them up at start, and
// handles the window around them: the menu bar and its commands, the tray
// icon and its menu, minimising to the tray, closing, Escape, the start-up
// sound and the layout for high-resolution screens.
// The play loop reaches it through the hooks below (PlayHookup).

#include <QPointer>
#include <QSystemTrayIcon>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_menu.h"
#include "app/nerrow_display.h"
#include "app/qt_timer_host.h"
#include "app/sound_player.h"
#include "app/support.h"
#include "chrome/skin_dialog.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "play/pack_startup.h"
#include "play/placement.h"
#include "screen/game_screen.h"
#include "state/context.h"

class PlayHookup;
class QScreen;
class UpdateHookup;
namespace play {
class PlayController;
}
class QMenu;

// The caption of the main dialog.
inline constexpr const char* kDialogCaption = "Velmora 9.4 - Pogo version";
// Timers the dialog handles itself; the rest go to the play loop.
constexpr int kTrayTimer = 103;
constexpr int kTrayDelayMs = 100;

// Status lines for what the program could not find at start.
inline constexpr const char* kPackMissingStatus = "Pack not found";
inline constexpr const char* kQuestionsMissingStatus = "questions.txt not found";
inline constexpr const char* kSceneListMissingStatus = "mps.txt not found";
// Status lines for a file the program could not write; they hold the line
// for kNoticeMs, then the play loop's status comes back.
inline constexpr const char* kLogFileFailedStatus = "velmora.log cannot be written";
inline constexpr const char* kSettingsNotSavedStatus = "Settings not saved";
constexpr int kNoticeMs = 10000;

// What the dialog runs on. SystemAppSetup() gives the running program's.
struct AppSetup {
    std::string packFolder;   // without a final '/'
    std::string dataFolder;   // with its final '/'
    std::string configFolder; // with its final '/'
    // The folder of the installed manual.html, with its final '/'; empty,
    // beside the pack (a pack chosen in the settings leaves it behind).
    std::string manualFolder;
    // The pack opened before the dialog, so that its pictures come from the
    // same (unpacked) folder as its templates; unset, the dialog opens it.
    std::optional<PackStartup> openedPack;
    // Whether a tray can show the icon now.
    std::function<bool()> trayAvailable;
    // The screen's dots per inch for the layout rule; unset, the screen's own.
    std::optional<int> dpi;
    // The window system; never null once the dialog is built.
    std::unique_ptr<platform::Platform> platform;
    // Hands web pages to the browser; unset, the desktop's default browser.
    UrlOpener openUrl;
    // Plays a wave file without waiting; unset, the audio output.
    SoundPlayerFn playSound;
};

AppSetup SystemAppSetup();

class CBaseTemplateDlg : public CSkinDialog {
    Q_OBJECT
  public:
    CBaseTemplateDlg(SkinPack& pack, AppSetup setup, QWidget* parent = nullptr);
    ~CBaseTemplateDlg() override;

    // --- hooks for the play loop
    Context& context() { return ctx_; }
    Engine& engine() { return *engine_; }
    GameScreen& game() { return *game_; }
    NerrowDisplay& panel() { return *panel_; }
    QtTimerHost& timers() { return timers_; }
    platform::Clock& clock() { return *setup_.platform->clock; }
    platform::Input& platformInput() { return *setup_.platform->input; }
    platform::Platform& windowSystem() { return *setup_.platform; }
    // The play loop the dialog drives.
    play::PlayController& playController();
    // Empty when the pack and the data files were all found at start.
    const QString& startupProblem() const { return startupProblem_; }
    // The startup problem that holds the status line: none for a missing
    // question file while the player's play is being learned, which needs none.
    QString StatusProblem() const {
        return ctx_.LearnFromPlay && startupProblem_ == QString::fromUtf8(kQuestionsMissingStatus)
                   ? QString()
                   : startupProblem_;
    }
    // The notice that holds the status line now; empty once its time is up.
    QString Notice() const;
    // Shows text on the status line for kNoticeMs, unless a start-up problem holds it.
    void ShowNotice(const QString& text);

    // --- the window
    // Null when no tray was available at start.
    QSystemTrayIcon* trayIcon() { return tray_; }
    // Shows the window again and takes the tray icon away.
    void RestoreFromTray();
    // Hides the window and shows the tray icon; without a tray, nothing.
    void HideToTray();
    // Moves the window beside the game when it covers the game's window, or
    // at a first start once the game is known, so no capture of the game
    // holds velmora's pixels. Nothing when no side has room (logged once).
    void KeepOffTheGame();
    // The program options; on OK the settings are read again and the window
    // goes to the topmost band or leaves it as AlwaysOnTop says.
    void OpenOptions();
    // Switches learning from the player's play, saves it to the settings
    // file (a failed write is a notice) and ticks the menu item.
    void SetLearnFromPlay(bool on);
    // The menu item's tick follows LearnFromPlay.
    void ShowLearnFromPlay();
    // Every command of the menu bar and the tray menu.
    void OnCommand(Command id);
    // The About box, modal.
    void OpenAbout();
    // The help, feedback and bug-report operations.
    CSupport& support() { return *support_; }
    // The settings file the dialog reads and the options dialog writes.
    std::string IniPath() const { return setup_.configFolder + "Korvalen.ini"; }

    // --- the data-file update
    // Command 32792: stops AutoPlay, then checks for new data files and
    // says how it went in a message box. server, when set, is tried instead
    // of the settings file's (the options dialog's Check now).
    void OnCheckForUpdates(std::optional<std::string> server = std::nullopt);
    // After a run reloaded the questions: the status line says so when
    // they cannot be read, and stops saying so once they can.
    void DataFilesReloaded(bool questionsLoaded);
    // A data-file update is working or queued.
    bool UpdateBusy() const;

  protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

  private:
    void OnInitDialog();
    // Back where the user left it ([VELMORA] WindowX:, WindowY:, Collapsed:),
    // clamped onto a screen; without a remembered place, beside the game.
    void RestorePlacement();
    void SavePlacement();
    void CheckFiles();
    void ApplyLayout(int dpi);
    // The layout rule again when the window has moved to a monitor of other
    // dots per inch; a fixed setup dpi keeps its layout.
    void OnScreenChanged(QScreen* screen);
    void OnTimer(int timerId);
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void ApplyAlwaysOnTop();
    void PlaySoundFile(const std::string& path);

    AppSetup setup_;
    QtTimerHost timers_;
    // The dots per inch the layout was last drawn for.
    int layoutDpi_ = 96;
    // Constructed in this order and destroyed in reverse.
    Context ctx_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameScreen> game_;
    NerrowDisplay* panel_ = nullptr; // a child widget, deleted with the dialog
    QPointer<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> trayMenu_;
    QString startupProblem_;
    PackStartup packStart_;
    QString notice_;
    std::chrono::steady_clock::time_point noticeUntil_;
    std::unique_ptr<CSupport> support_;
    CSoundPlayer sound_;
    std::unique_ptr<PlayHookup> hookup_;
    std::unique_ptr<UpdateHookup> update_;
    // Set once the remembered place is read.
    play::GameAvoidance avoidance_{false};
    // Where the window was when it went to the tray.
    std::optional<QPoint> trayPosition_;
};
