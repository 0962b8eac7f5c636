#include "app/play_hookup.h"

#include "app/base_template_dlg.h"
#include "util/log.h"

namespace {
const Logger kLog("app");
}

PlayHookup::PlayHookup(CBaseTemplateDlg& dialog) : dialog_(dialog) {
    QObject::connect(&dialog.button(ButtonId::AutoPlay), &QPushButton::clicked, &dialog,
                     [this] { OnAutoPlay(); });
    QObject::connect(&dialog.button(ButtonId::ShowHint), &QPushButton::clicked, &dialog,
                     [this] { OnShowHint(); });
    QObject::connect(&dialog.button(ButtonId::PlayHint), &QPushButton::clicked, &dialog,
                     [this] { OnPlayHint(); });
}

void PlayHookup::Start() {
    dialog_.timers().SetTimer(kMonitorTimer, kMonitorPeriodMs);
    dialog_.timers().SetTimer(kClockEnableTimer, kClockEnableDelayMs);
}

void PlayHookup::OnTimer(int timerId) {
    dialog_.timers().KillTimer(timerId);
    if (timerId == kMonitorTimer) {
        MonitorStatus();
        dialog_.timers().SetTimer(kMonitorTimer, kMonitorPeriodMs);
    }
}

// Stand-in: the monitor's search status, without scanning or deciding.
void PlayHookup::MonitorStatus() {
    if (!dialog_.startupProblem().isEmpty()) {
        dialog_.SetTextLine(0, dialog_.startupProblem(), true);
        return;
    }
    GameScreen& game = dialog_.game();
    if (game.IsLocated() || game.LocateGameArea()) {
        dialog_.SetTextLine(0, QStringLiteral("Monitoring game..."), true);
    } else if (!game.IsWindowKnown()) {
        dialog_.SetTextLine(0, QStringLiteral("Game Not Found"), true);
    } else if (dialog_.context().ZoomResetPending) {
        dialog_.SetTextLine(0, QStringLiteral("searching for game area"), true);
    } else {
        dialog_.SetTextLine(0, QStringLiteral("Searching for game area"), true);
    }
}

void PlayHookup::OnAutoPlay() {
    kLog.debug("AutoPlay pressed; the play loop is not connected yet");
}

void PlayHookup::OnShowHint() {
    kLog.debug("Show Hint pressed; the play loop is not connected yet");
}

void PlayHookup::OnPlayHint() {
    kLog.debug("Play Hint pressed; the play loop is not connected yet");
}
