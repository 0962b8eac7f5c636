#pragma once
// The controller hookup: the one place where the main dialog meets the play
// loop. The dialog sends its timer firings and button clicks here; the loop
// answers through the dialog's hooks (SetTextLine, ShowAutoPlayState,
// SetButtonsEnabled, the panel's SetPanelImage, the timer host, the clock).
//
// Until the toolkit-free play-loop controller is wired in, a stand-in runs
// the monitor timer's game search status only ("Game Not Found", "Searching
// for game area", "Monitoring game..."); the play buttons do nothing yet.
// Wiring the controller replaces the bodies below and nothing else.

class CBaseTemplateDlg;

// The monitor timer and its period, and the one-minute clock timer.
constexpr int kMonitorTimer = 104;
constexpr int kMonitorPeriodMs = 500;
constexpr int kClockEnableTimer = 108;
constexpr int kClockEnableDelayMs = 60000;

class PlayHookup {
  public:
    explicit PlayHookup(CBaseTemplateDlg& dialog);

    // Arms the start-up timers; called once the dialog is set up.
    void Start();
    // Every timer of the dialog but its own tray timer.
    void OnTimer(int timerId);
    void OnAutoPlay();
    void OnShowHint();
    void OnPlayHint();

  private:
    void MonitorStatus();

    CBaseTemplateDlg& dialog_;
};
