#include "app/play_hookup.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include "app/base_template_dlg.h"
#include "app/bug_report_dlg.h"
#include "play/hint_ring.h"
#include "settings/config.h"
#include "util/log.h"

namespace {

const Logger kLog("app");

// The dialog's own tray timer stays with the dialog; the rest are the loop's.
bool IsLoopTimer(int timerId) {
    return timerId >= static_cast<int>(play::PlayTimer::Monitor) &&
           timerId <= static_cast<int>(play::kLastPlayTimer);
}

} // namespace

// The loop's timers on the dialog's QTimer host.
class PlayHookup::Timers : public play::TimerHost {
  public:
    explicit Timers(QtTimerHost& host) : host_(host) {}
    void SetTimer(play::PlayTimer id, std::uint32_t periodMs) override {
        host_.SetTimer(static_cast<int>(id), static_cast<int>(periodMs));
    }
    void KillTimer(play::PlayTimer id) override { host_.KillTimer(static_cast<int>(id)); }

  private:
    QtTimerHost& host_;
};

// The dialog as the loop sees it.
class PlayHookup::View : public play::PlayView {
  public:
    View(CBaseTemplateDlg& dialog, PlayHookup& hookup) : dialog_(dialog), hookup_(hookup) {}

    void RedrawTextLine(int line) override {
        // A missing pack or data file stays on the status line: nothing can
        // be played until it is there, and that is what the user must see.
        if (line == 0 && !dialog_.StatusProblem().isEmpty()) {
            dialog_.SetTextLine(0, dialog_.StatusProblem(), true);
            return;
        }
        if (line == 0 && !dialog_.Notice().isEmpty()) {
            dialog_.SetTextLine(0, dialog_.Notice(), true);
            return;
        }
        const std::string& text = hookup_.controller().lines().Text(line);
        dialog_.SetTextLine(line, QString::fromStdString(text), true);
        // The status line's changes belong in the log a bug report carries.
        if (line == 0 && text != lastStatus_) {
            lastStatus_ = text;
            kLog.info("status: " + text);
        }
    }
    void RepaintPanel() override {
        // Drawn for the 96 dots-per-inch skin; the panel scales it with the skin.
        const QSize size = dialog_.panel().LayoutSize();
        dialog_.panel().SetCaption(QString::fromStdString(hookup_.controller().PanelCaption()));
        dialog_.panel().SetPanelImage(hookup_.controller().panel().PaintImage(
            hookup_.pictures_, size.width(), size.height()));
    }
    void ShowAutoPlayState(bool on) override { dialog_.ShowAutoPlayState(on); }
    bool BugReportWindowOpen() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() &&
                window->windowTitle() == QString::fromUtf8(kBugReportTitle)) {
                return true;
            }
        }
        return false;
    }
    bool IsAutoPlayButtonAt(Point screen) override {
        return QApplication::widgetAt(QPoint(screen.x, screen.y)) ==
               &dialog_.button(ButtonId::AutoPlay);
    }
    void HideToTray() override { dialog_.HideToTray(); }

  private:
    CBaseTemplateDlg& dialog_;
    PlayHookup& hookup_;
    std::string lastStatus_;
};

PlayHookup::PlayHookup(CBaseTemplateDlg& dialog)
    : dialog_(dialog), wait_([&dialog] { return dialog.clock().TickMs(); },
                             [&dialog](int delayMs) { dialog.clock().SleepMs(delayMs); },
                             [] { QCoreApplication::processEvents(QEventLoop::AllEvents); }),
      executor_(dialog.game(), wait_) {
    // Asleep in the event loop until an event or the wait's end: timers and
    // clicks still run inside a wait, and an idle wait costs no wake-ups.
    wait_.SetWaitEvents([](std::uint32_t maxMs) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(maxMs), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    });
    game_ = std::make_unique<play::LiveGame>(dialog.game(), dialog.engine(), executor_,
                                             dialog.platformInput());
    game_->SetSettingsLockPath(SettingsLockPath(dialog.IniPath()));
    timers_ = std::make_unique<Timers>(dialog.timers());
    view_ = std::make_unique<View>(dialog, *this);
    pictures_.skin = FromQImage(dialog.pack().Picture(156));
    pictures_.triangle = FromQImage(dialog.pack().Picture(kTriangleMarker));
    pictures_.dot = FromQImage(dialog.pack().Picture(kDotMarker));
    pictures_.continueButton = FromQImage(dialog.pack().Picture(kContinuePicture));
    controller_ = std::make_unique<play::PlayController>(dialog.context(), *game_, *timers_,
                                                         dialog.clock(), local_, *view_);

    QObject::connect(&dialog.button(ButtonId::AutoPlay), &QPushButton::clicked, &dialog,
                     [this] { OnAutoPlay(); });
    QObject::connect(&dialog.button(ButtonId::ShowHint), &QPushButton::clicked, &dialog,
                     [this] { OnShowHint(); });
    QObject::connect(&dialog.button(ButtonId::PlayHint), &QPushButton::clicked, &dialog,
                     [this] { OnPlayHint(); });
}

PlayHookup::~PlayHookup() = default;

void PlayHookup::Start() {
    controller_->Start();
}

void PlayHookup::OnTimer(int timerId) {
    if (!IsLoopTimer(timerId)) {
        kLog.warning("timer " + std::to_string(timerId) + " belongs to nobody; stopped");
        dialog_.timers().KillTimer(timerId);
        return;
    }
    if (timerId == static_cast<int>(play::PlayTimer::Monitor)) {
        // Out of the way before the tick captures the game.
        dialog_.KeepOffTheGame();
    }
    controller_->OnTimer(static_cast<play::PlayTimer>(timerId));
    if (timerId == static_cast<int>(play::PlayTimer::DeferredHint) ||
        timerId == static_cast<int>(play::PlayTimer::Monitor)) {
        UpdateHintRing();
    }
}

void PlayHookup::UpdateHintRing() {
    ::UpdateHintRing(dialog_.windowSystem(), dialog_.context());
}

void PlayHookup::OnAutoPlay() {
    HideHintRing(dialog_.windowSystem());
    controller_->ToggleAutoPlay();
}

void PlayHookup::OnShowHint() {
    controller_->ShowHint();
    UpdateHintRing();
}

void PlayHookup::OnPlayHint() {
    HideHintRing(dialog_.windowSystem());
    controller_->PlayHint();
}
