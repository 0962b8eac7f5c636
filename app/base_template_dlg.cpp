#include "app/base_template_dlg.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/about_dlg.h"
#include "app/dialog_layout.h"
#include "app/play_hookup.h"
#include "app/program_options.h"
#include "app/update_hookup.h"
#include "data/question_file.h"
#include "engine/connect.h"
#include "play/dialog_layout.h"
#include "play/pack_startup.h"
#include "play/saved_placement.h"
#include "settings/config.h"
#include "settings/load_settings.h"
#include "settings/own_keys.h"
#include "util/executable.h"
#include "util/log.h"
#include "util/paths.h"

namespace {

const Logger kLog("app");

bool IsFile(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

} // namespace

AppSetup SystemAppSetup() {
    AppSetup setup;
    setup.packFolder = PackFolder();
    setup.dataFolder = DataFolder();
    setup.configFolder = ConfigFolder();
    // Taken before a pack chosen in the settings replaces packFolder, so that the manual is still
    // looked for beside the installed pack.
    setup.manualFolder = DirectoryWithSeparator(setup.packFolder);
    if (std::string chosen = LoadPackFolder(setup.configFolder + "Korvalen.ini"); !chosen.empty()) {
        setup.packFolder = std::move(chosen);
    }
    setup.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    setup.platform = platform::OpenPlatform();
    return setup;
}

CBaseTemplateDlg::CBaseTemplateDlg(SkinPack& pack, AppSetup setup, QWidget* parent)
    : CSkinDialog(pack, parent), setup_(std::move(setup)) {
    // Null objects stand in for a missing window system or stop key, so the code below can
    // dereference both without testing them.
    if (!setup_.platform) {
        setup_.platform = platform::OpenNullPlatform("no window system was given");
    }
    if (!setup_.platform->stopKey) {
        setup_.platform->stopKey = platform::MakeNullStopKey();
    }
    if (!setup_.platform->available()) {
        kLog.warning("no window system: " + setup_.platform->problem);
    }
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
    SupportSetup support;
    support.iniPath = IniPath();
    // The manual lies beside the installed pack, read-only like it.
    support.manualPath = (setup_.manualFolder.empty() ? DirectoryWithSeparator(setup_.packFolder)
                                                      : setup_.manualFolder) +
                         "manual.html";
    support.logPath = setup_.dataFolder + "velmora.log";
    support.openUrl = setup_.openUrl;
    support_ = std::make_unique<CSupport>(std::move(support));
    panel_ = new NerrowDisplay(pack, &clientArea());
    timers_.SetHandler([this](int timerId) { OnTimer(timerId); });
    // The hookup gets the whole dialog, whose hooks dereference engine_, game_ and panel_, so
    // these are filled in first. OnInitDialog() comes last because it starts both hookups.
    hookup_ = std::make_unique<PlayHookup>(*this);
    update::UpdateSetup updateSetup;
    updateSetup.dataFolder = setup_.dataFolder;
    updateSetup.iniPath = setup_.configFolder + "Korvalen.ini";
    update_ =
        std::make_unique<UpdateHookup>(*this, std::move(updateSetup), update::MakeCurlDownloader());
    OnInitDialog();
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // The hookups talk to the members below; they go first, the update's
    // worker thread before anything it reads.
    update_.reset();
    hookup_.reset();
    if (tray_) {
        tray_->hide();
    }
}

void CBaseTemplateDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(kDialogCaption));
    const QIcon icon = pack().AppIcon();
    setWindowIcon(icon);
    SetCollapsiblePanel(panel_);
    panel_->setGeometry(kPanelRect);
    panel_->lower();

    SetMenuBar(BuildMainMenu(this, [this](Command id) { OnCommand(id); }));
    // A closed menu leaves the keyboard with the menu bar, which swallows
    // Escape; a window-wide shortcut ends the program whoever holds it.
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &CBaseTemplateDlg::reject);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The settings are read after the menu is built, since ShowLearnFromPlay() looks up its menu
    // item, and before the window flags, which depend on AlwaysOnTop.
    LoadSettings(ctx_, IniPath());
    ShowLearnFromPlay();
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (ctx_.AlwaysOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    if (ctx_.PlaySoundOnStart && !ctx_.SoundFile.empty()) {
        PlaySoundFile(ResolveInFolder(setup_.configFolder, ctx_.SoundFile));
    }

    SetTextLine(2, QStringLiteral("Rounds: 0"), true);
    SetTextLine(3, QStringLiteral("HiScore: 0"), true);
    SetTextLine(4, QStringLiteral("Tokens: 0"), true);
    // winId() makes the native window, which also gives windowHandle() below something to return.
    // It is asked after setWindowFlags(), as changing the flags can replace the window and its id.
    ctx_.OwnDialogWindow = static_cast<WindowId>(winId());

    // The tray icon is made now and shown only while the window is hidden.
    if (setup_.trayAvailable && setup_.trayAvailable()) {
        tray_ = new QSystemTrayIcon(icon, this);
        tray_->setToolTip(QStringLiteral("Velmora"));
        trayMenu_.reset(BuildTrayMenu([this](Command id) { OnCommand(id); }));
        tray_->setContextMenu(trayMenu_.get());
        connect(tray_, &QSystemTrayIcon::activated, this, &CBaseTemplateDlg::OnTrayActivated);
    } else {
        kLog.info("no system tray: minimising keeps the window on the task bar");
    }

    int dpi = 96;
    if (setup_.dpi) {
        dpi = *setup_.dpi;
    } else if (QScreen* s = screen()) {
        dpi = DialogDpi(static_cast<int>(s->logicalDotsPerInchX()),
                        static_cast<int>(s->logicalDotsPerInchY()));
    }
    ApplyLayout(dpi);
    if (!setup_.dpi && windowHandle()) {
        connect(windowHandle(), &QWindow::screenChanged, this, &CBaseTemplateDlg::OnScreenChanged);
    }
    // Needs the layout done: the remembered corner is clamped using the window's present size.
    RestorePlacement();

    // The checks load the questions and settle startupProblem_ before the loop starts, and before
    // the log notice below, which ShowNotice() keeps off the line while a problem stands.
    CheckFiles();
    hookup_->Start();
    playController().UseStopKey(*setup_.platform->stopKey, ctx_.StopKey);
    playController().SetWaylandSession(setup_.platform->waylandSession);
    if (const std::string failure = logging::LogFileFailure(); !failure.empty()) {
        ShowNotice(QString::fromUtf8(kLogFileFailedStatus));
    }
    // Silent: the user did not ask, so only the log tells how it went.
    update_->StartUpdate(false);
}

void CBaseTemplateDlg::OnScreenChanged(QScreen* screen) {
    if (!screen) {
        return;
    }
    const int dpi = DialogDpi(static_cast<int>(screen->logicalDotsPerInchX()),
                              static_cast<int>(screen->logicalDotsPerInchY()));
    if (dpi == layoutDpi_) {
        return;
    }
    kLog.info("moved to the monitor " + screen->name().toStdString() + " at " +
              std::to_string(dpi) + " dots per inch: the layout follows");
    ApplyLayout(dpi);
}

void CBaseTemplateDlg::ApplyLayout(int dpi) {
    layoutDpi_ = dpi;
    // One factor for the whole skin: the window is the 96 dots-per-inch
    // layout scaled, so nothing moves against anything else. Where Qt scales
    // the window itself, the dots per inch it reports stay at 96 and the
    // factor at 1.
    const double factor = play::SkinScale(dpi);
    if (factor != 1.0) {
        // Rounded rather than cut: 1.15 times 100 comes out just below 115 in floating point and
        // would be logged as 114.
        kLog.info("screen at " + std::to_string(dpi) + " dots per inch: the skin is drawn " +
                  std::to_string(static_cast<int>(std::lround(factor * 100))) + "% of its size");
    }
    SetSkinScale(factor);
    panel_->SetSkinScale(factor);
    panel_->SetBackground(scaledSkin());
    // Each rectangle is scaled from its 96 dots-per-inch constant, not from the current geometry,
    // so repeated moves between monitors do not pile up rounding errors.
    button(ButtonId::ShowHint).setGeometry(ScaledRect(kShowHintRect, factor));
    button(ButtonId::PlayHint).setGeometry(ScaledRect(kPlayHintRect, factor));
    button(ButtonId::AutoPlay).setGeometry(ScaledRect(kAutoPlayRect, factor));
    button(ButtonId::Collapse).setGeometry(ScaledRect(kCollapseRect, factor));
    panel_->setGeometry(ScaledRect(kPanelRect, factor));
    // Without a skin picture the client area takes its size from the constants, as a null picture
    // has no size of its own.
    const QSize skinSize = skin().isNull() ? QSize(kSkinWidthPx, kSkinHeightPx) : skin().size();
    SetClientSize(ScaledSize(skinSize, factor));
}

// Fills startupProblem_ with the first failure found, in the order pack, question file, scene
// list, unreadable questions; later checks are skipped once one is set. Pictures missing from the
// pack only reach the log, so the data files are still checked. With no problem, a notice from
// opening the pack may take the line.
void CBaseTemplateDlg::CheckFiles() {
    const std::string& folder = setup_.packFolder;
    if (!packStart_.problem.empty()) {
        // Logged when the pack was opened; the program runs with no pack.
        startupProblem_ = QString::fromStdString(packStart_.problem);
    } else if (!QFileInfo(QString::fromStdString(packStart_.folder + "/templates")).isDir()) {
        kLog.error("no pack in " + folder + ": nothing can be recognised");
        startupProblem_ = QString::fromUtf8(kPackMissingStatus);
    } else if (!pack().Missing().empty()) {
        kLog.warning("the pack " + folder + " lacks some of the dialog's pictures");
    }
    if (startupProblem_.isEmpty()) {
        const std::string& data = setup_.dataFolder;
        if (!IsFile(data + "questions.txt")) {
            kLog.error("no question file " + data + "questions.txt: the scan answers blank");
            startupProblem_ = QString::fromUtf8(kQuestionsMissingStatus);
        } else if (!IsFile(data + "mps.txt")) {
            kLog.error("no scene list " + data + "mps.txt: scenes stay unknown");
            startupProblem_ = QString::fromUtf8(kSceneListMissingStatus);
        }
    }
    if (startupProblem_.isEmpty() &&
        !LoadQuestions(ctx_, setup_.dataFolder, game_->questionsLoaded, [](unsigned) {})) {
        // A file that exists but yields no question ends with the same status as a missing one.
        kLog.error("no question read from " + setup_.dataFolder + "questions.txt");
        startupProblem_ = QString::fromUtf8(kQuestionsMissingStatus);
    }
    if (!startupProblem_.isEmpty()) {
        SetTextLine(0, startupProblem_, true);
    } else if (!packStart_.notice.empty()) {
        ShowNotice(QString::fromStdString(packStart_.notice));
    }
}

// The text is not erased when its time is up; the deadline alone decides. A notice shown at second
// 5 is returned until just before second 15.
QString CBaseTemplateDlg::Notice() const {
    return std::chrono::steady_clock::now() < noticeUntil_ ? notice_ : QString();
}

// The notice is stored even when a start-up problem keeps it off the line, so Notice() returns it
// during its time regardless.
void CBaseTemplateDlg::ShowNotice(const QString& text) {
    notice_ = text;
    noticeUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNoticeMs);
    if (startupProblem_.isEmpty()) {
        SetTextLine(0, text, true);
    }
}

void CBaseTemplateDlg::OnTimer(int timerId) {
    if (timerId == kTrayTimer) {
        // Killed first, so that minimising once hides the window once.
        timers_.KillTimer(kTrayTimer);
        HideToTray();
        return;
    }
    hookup_->OnTimer(timerId);
}

// Minimising only arms a timer; the hiding happens in OnTimer() after kTrayDelayMs, outside this
// event. Without a tray icon nothing is armed, since a hidden window would have no icon to bring
// it back.
void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && ctx_.MinimizeToTray &&
        tray_) {
        timers_.SetTimer(kTrayTimer, kTrayDelayMs);
    }
}

play::PlayController& CBaseTemplateDlg::playController() {
    return hookup_->controller();
}

// Position and placement are taken before hide(): SavePlacement() reads pos() from a visible
// window and turns to trayPosition_ for a hidden one.
void CBaseTemplateDlg::HideToTray() {
    if (tray_) {
        trayPosition_ = pos();
        SavePlacement();
        hide();
        tray_->show();
    }
}

void CBaseTemplateDlg::RestoreFromTray() {
    // Shown again without a place of its own, a dialog is centred anew.
    if (trayPosition_) {
        move(*trayPosition_);
    }
    showNormal();
    if (tray_) {
        tray_->hide();
    }
}

namespace {

// QRect's right() and bottom() name the last pixel inside, so a 1920 by 1080 area at the origin
// becomes 0, 0, 1919, 1079.
Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

std::vector<Rect> ScreenAreas() {
    std::vector<Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(ToRect(screen->availableGeometry()));
    }
    return areas;
}

} // namespace

void CBaseTemplateDlg::RestorePlacement() {
    const play::SavedPlacement saved = play::LoadPlacement(IniPath());
    // Collapsing comes first because size() below must be that of the window as it will be shown.
    if (saved.collapsed && expanded()) {
        ToggleCollapse();
    }
    avoidance_ = play::GameAvoidance(!saved.corner);
    if (!saved.corner) {
        return;
    }
    const QRect remembered(QPoint(saved.corner->x, saved.corner->y), size());
    const Rect placed = play::ClampOntoScreens(ToRect(remembered), ScreenAreas());
    move(placed.x1, placed.y1);
}

// A window hidden in the tray is saved at the place it had before hiding; one hidden without ever
// going there falls back on pos(). The collapsed state is written along with it.
void CBaseTemplateDlg::SavePlacement() {
    const QPoint at = isVisible() ? pos() : trayPosition_.value_or(pos());
    play::SavePlacement(IniPath(), {Point{at.x(), at.y()}, !expanded()});
}

// Does nothing while hidden, before the game's window is known, or when the desktop gives no
// description of it. The frame is measured, title bar included, and move() sets the frame's corner
// too, so the corner found can be used as it is.
void CBaseTemplateDlg::KeepOffTheGame() {
    if (!isVisible() || !game_->IsWindowKnown()) {
        return;
    }
    const auto info = setup_.platform->desktop->Describe(game_->gameWindow);
    if (!info) {
        return;
    }
    // The capture takes the outer rectangle's right and bottom edges too.
    if (const auto corner =
            avoidance_.Next(ToRect(frameGeometry()), info->OuterRect(), ScreenAreas())) {
        move(corner->x, corner->y);
    }
}

// Only a double click restores. Showing alone does not promise the front place or the focus, hence
// raise() and activateWindow().
void CBaseTemplateDlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) {
        RestoreFromTray();
        raise();
        activateWindow();
    }
}

// Cancel returns without rereading anything. After OK the file is read first, because the topmost
// band, the menu tick and the stop key below all take their values from ctx_. A failed save gives
// a notice, and the reread then goes by what the file holds.
void CBaseTemplateDlg::OpenOptions() {
    CProgramOptions options(
        ctx_, IniPath(), setup_.configFolder,
        [this](const std::string& path) { PlaySoundFile(path); }, pack(), this);
    options.SetCheckNow([this](const std::string& server) { OnCheckForUpdates(server); });
    if (options.exec() != QDialog::Accepted) {
        return;
    }
    if (!options.Saved()) {
        ShowNotice(QString::fromUtf8(kSettingsNotSavedStatus));
    }
    LoadSettings(ctx_, IniPath());
    ApplyAlwaysOnTop();
    ShowLearnFromPlay();
    playController().UseStopKey(*setup_.platform->stopKey, ctx_.StopKey);
}

// ctx_ changes before the write, so a failed save still switches learning for this run; only the
// stored value stays behind.
void CBaseTemplateDlg::SetLearnFromPlay(bool on) {
    ctx_.LearnFromPlay = on;
    if (!CConfig(IniPath()).WriteString(keys::kVelmoraSection, keys::kLearnFromPlayKey,
                                        on ? "1" : "0")) {
        ShowNotice(QString::fromUtf8(kSettingsNotSavedStatus));
    }
    ShowLearnFromPlay();
}

void CBaseTemplateDlg::ShowLearnFromPlay() {
    if (QAction* item = FindCommand(this, Command::LearnFromPlay)) {
        item->setChecked(ctx_.LearnFromPlay);
    }
}

void CBaseTemplateDlg::ApplyAlwaysOnTop() {
    // Leaving early spares the window a needless re-creation when the options are accepted with
    // this setting unchanged.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == ctx_.AlwaysOnTop) {
        return;
    }
    // Changing the band may re-create the window and hide it; it comes back
    // where it was, without taking the focus from whoever has it.
    const bool shown = isVisible();
    const QPoint place = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, ctx_.AlwaysOnTop);
    // A window hidden in the tray stays hidden; only one that the flag change took off the screen
    // is shown again.
    if (shown && !isVisible()) {
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        move(place);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    // Window discovery must keep skipping our own window under its new id.
    ctx_.OwnDialogWindow = static_cast<WindowId>(winId());
}

void CBaseTemplateDlg::PlaySoundFile(const std::string& path) {
    if (setup_.playSound) {
        setup_.playSound(path);
    } else {
        sound_.Play(path);
    }
}

void CBaseTemplateDlg::OnCommand(Command id) {
    switch (id) {
    case Command::ProgramOptions:
    case Command::TrayOptions:
        OpenOptions();
        break;
    case Command::CheckForUpdates:
        OnCheckForUpdates();
        break;
    case Command::LearnFromPlay:
        // The new value comes from ctx_, not from the item's tick; SetLearnFromPlay() then sets
        // the tick to match.
        SetLearnFromPlay(!ctx_.LearnFromPlay);
        break;
    case Command::RequestAFeature:
        support_->RequestAFeature();
        break;
    case Command::GamePage:
        support_->OpenAddress(support_->Addresses().gamePage, "the game's page (GamePage:)");
        break;
    case Command::About:
        OpenAbout();
        break;
    case Command::Website:
        support_->Forum();
        break;
    case Command::Instructions:
        support_->HelpFile(this);
        break;
    case Command::SubmitBugReport:
        support_->BugReport("hlpmenu", game_->gameWindow, ctx_.StoredSignature, this);
        break;
    case Command::Restore:
        RestoreFromTray();
        break;
    case Command::Exit:
        // Not close(): hidden in the tray, the window would ignore it.
        reject();
        break;
    }
}

void CBaseTemplateDlg::OpenAbout() {
    // Built anew on each call, so it picks up the addresses as they are now. exec() returns before
    // the box is destroyed, and support_ lives on in this dialog.
    CAboutDlg about(pack(), *support_, this);
    about.exec();
}

void CBaseTemplateDlg::OnCheckForUpdates(std::optional<std::string> server) {
    // The call is made only while AutoPlay is on. The true below asks for a run that reports to
    // the user, unlike the silent one at start; an empty server leaves the settings file's in use.
    if (ctx_.AutoPlayOn) {
        hookup_->OnAutoPlay();
    }
    update_->StartUpdate(true, std::move(server));
}

// A pack problem keeps the line, as new data files cannot cure it. Otherwise the data-file problem
// is worked out afresh, with unreadable questions ranking before a missing scene list.
void CBaseTemplateDlg::DataFilesReloaded(bool questionsLoaded) {
    if (startupProblem_ == QString::fromUtf8(kPackMissingStatus) || !packStart_.problem.empty()) {
        return;
    }
    const std::string& data = setup_.dataFolder;
    QString problem;
    if (!questionsLoaded) {
        kLog.error("no question read from " + data + "questions.txt");
        problem = QString::fromUtf8(kQuestionsMissingStatus);
    } else if (!IsFile(data + "mps.txt")) {
        problem = QString::fromUtf8(kSceneListMissingStatus);
    }
    const bool cleared = problem.isEmpty() && !startupProblem_.isEmpty();
    startupProblem_ = problem;
    if (!problem.isEmpty()) {
        SetTextLine(0, problem, true);
    } else if (cleared) {
        // The loop redraws its line only when it changes; show it now.
        SetTextLine(0, QString::fromStdString(playController().lines().Text(0)), true);
    }
}

bool CBaseTemplateDlg::UpdateBusy() const {
    return update_->Busy();
}

void CBaseTemplateDlg::reject() {
    // Closing, Escape and Exit all end here; the icon must not outlive the window.
    SavePlacement();
    if (tray_) {
        tray_->hide();
    }
    // Comes after SavePlacement(), because closing hides the window: a visible one must be saved
    // at pos(), one in the tray at its remembered place. Run() quits the program on the finished
    // signal that a rejected QDialog sends.
    CSkinDialog::reject();
}
