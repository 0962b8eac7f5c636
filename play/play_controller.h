#pragma once
// The play loop: the dialog's numbered timers, the monitor, the play tick,
// the deferred play and hint, and the three play commands (AutoPlay, Show
// Hint, Play Hint) with their stop rules. Toolkit-free: the front end runs
// the timers (TimerHost), shows the view (PlayView) and pumps its events
// inside the executor's waits (WaitPump), so timers and commands may arrive
// in the middle of an execution: no play tick starts while another is in
// progress, and no scan runs until the execution is over. Everything here
// runs on the dialog's thread.

#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/stop_key.h"
#include "play/learn_from_play.h"
#include "play/local_clock.h"
#include "play/nerrow_display.h"
#include "play/play_game.h"
#include "play/play_view.h"
#include "play/statistics.h"
#include "play/text_lines.h"
#include "play/timer_host.h"
#include "state/context.h"

namespace play {

// Status line texts.
inline constexpr const char* kStatusGameNotFound = "Game Not Found";
inline constexpr const char* kStatusSearching = "Searching for game area";
inline constexpr const char* kStatusSearchingZoom = "searching for game area";
inline constexpr const char* kStatusMonitoring = "Monitoring game...";
inline constexpr const char* kStatusPlaying = "Playing...";
inline constexpr const char* kStatusThinking = "Thinking...";
// Monitoring while the player's finds are learned; the count of this run follows.
inline constexpr const char* kStatusLearning = "Learning...";
// The panel's caption while learning, before the count of records learned.
inline constexpr const char* kPanelLearnedCaption = "Learned: ";
inline constexpr const char* kStatusLearnedNotSaved = "A learned place could not be saved";
// Why a play command could not run.
inline constexpr const char* kStatusNoGame = "No game found: open the game in your browser";
inline constexpr const char* kStatusNoGameArea =
    "Game area not found: show the whole game at 100% zoom";
inline constexpr const char* kStatusStopFirst = "AutoPlay is running: press STOP first";
inline constexpr const char* kStatusBusy = "Busy: the last move is still running";
// No game window in a Wayland session: the browser is likely a Wayland client.
inline constexpr const char* kStatusBrowserNotVisible = "Browser not visible: start it with X11";

// Periods of the loop.
constexpr std::uint32_t kMonitorPeriodMs = 500;
constexpr std::uint32_t kFirstPlayTickMs = 500;
constexpr std::uint32_t kPlaySpeedUnitMs = 301;
constexpr std::uint32_t kSlowPhasePeriodMs = 1100;
constexpr std::uint32_t kClockPeriodMs = 1000;
constexpr std::uint32_t kClockEnableDelayMs = 60000;
constexpr std::uint32_t kTrayDelayMs = 100;
constexpr std::uint32_t kFrontCheckMs = 500;
constexpr std::uint32_t kFrontWaitMs = 3000;
constexpr std::uint32_t kPlanPollMs = 20;
constexpr std::uint32_t kStopKeyPollMs = 100;
// Play Hint gives up after this long without an action.
constexpr std::uint32_t kPlayHintGiveUpMs = 3000;
// After an action, the next is decided only once the capture has changed
// (a browser may show the page's answer a second late), or after this long.
constexpr std::uint32_t kPageAnswerWaitMs = 2000;
// A primary button held still this long stops AutoPlay...
constexpr std::uint32_t kHoldStopMs = 3000;
// ...unless the pointer moves farther than this meanwhile.
constexpr float kHoldMovePx = 15.0f;
// A command's refusal stays on the status line this long before the
// monitor's status returns.
constexpr std::uint32_t kRefusalShownMs = 3000;
// AutoPlay moves the pointer up off the button it was pressed with.
constexpr int kCursorLiftPx = 25;
// PlayTime index 6: no play-time limit.
constexpr int kPlayTimeNeverStop = 6;

// The play time of a PlayTime index 0 to 5 (1, 2, 4, 8, 16, 24 hours); 0 for
// "Never Stop" and any other index.
std::uint32_t PlayTimeMs(int playTime);

class PlayController {
  public:
    // Every argument must outlive the controller. ticks gives the tick count
    // shared with the game screen; local the wall clock of the clock line.
    PlayController(Context& ctx, PlayGame& game, TimerHost& timers, platform::Clock& ticks,
                   LocalClock& local, PlayView& view);
    PlayController(const PlayController&) = delete;
    PlayController& operator=(const PlayController&) = delete;

    // Start-up: the three statistics lines, the monitor (every 500 ms) and
    // the one-minute timer after which the clock line is written.
    void Start();
    // Takes the chord `setting` names ("Ctrl+Alt+S", "none") on `stopKey`
    // and polls it every kStopKeyPollMs; a press stops AutoPlay and Play
    // Hint. A setting that cannot be read or a chord another program holds
    // is a log line and a notice on the status line; play goes on without
    // the key. `stopKey` must outlive the controller.
    void UseStopKey(platform::StopKey& stopKey, const std::string& setting);
    // The desktop is a Wayland session, where only X11 clients can be seen:
    // while no game window is found the status line says to start the
    // browser with X11, and the log gives the commands once.
    void SetWaylandSession(bool wayland) { waylandSession_ = wayland; }
    // Shows a notice on the status line for kRefusalShownMs, before the
    // monitor's status returns.
    void ShowNotice(const std::string& text);
    // The front end's timer callback. An id the loop does not know is
    // ignored with a log line.
    void OnTimer(PlayTimer id);
    // The window is being minimised: with MinimizeToTray, hide it to the
    // tray 100 ms later.
    void OnMinimize();

    // The AutoPlay command, and every stop rule. Switching on needs the game
    // area to be found; then it starts the play, play-time, clock and
    // foreground timers. Switching off stops them and clears PlayHintMode.
    // True when AutoPlay changed; when it cannot switch on, the status line
    // says why for kRefusalShownMs.
    bool ToggleAutoPlay();
    // Marks the next decision on the panel; only while located, not playing
    // and no tick is in progress, else the status line says why.
    void ShowHint();
    // Plays until the first decision that holds an action (or the first plan
    // that finds a target), or for 3000 ms without one; the same conditions
    // as ShowHint.
    void PlayHint();

    NerrowDisplay& panel() { return panel_; }
    TextLines& lines() { return lines_; }
    Statistics& statistics() { return statistics_; }
    // No decision or execution is in progress.
    bool TickReady() const { return tickReady_; }
    // One minute has passed since Start.
    bool ClockEnabled() const { return clockEnabled_; }
    // ExecuteActions is running (its waits pump the front end's events).
    bool Executing() const { return executingDepth_ > 0; }
    // Records learned from the player's play since the program started.
    int LearnedThisRun() const { return learnedThisRun_; }
    // What the panel writes over its picture: while learning, how many
    // records this run learned ("Learned: N"); otherwise nothing.
    std::string PanelCaption() const;

  private:
    void Monitor();
    void MonitorTick();
    // LearnFromPlay is on and neither AutoPlay nor Play Hint plays.
    bool Learning() const;
    // Hands the player's presses since the last tick to the learner.
    void FeedPresses(bool learning);
    // Hands the scan just made to the learner and keeps what it learned.
    void LearnFromScan();
    void PlayTimerFired();
    void PlayTick();
    void DeferredPlay();
    void DeferredHint();
    void PressAndHold();
    void KeepGameInFront();
    void ShowClock();
    void PollStopKey();
    // The status line, unless a refusal is still being shown.
    void ShowStatus(const char* text);
    // Shows why a command could not run, held for kRefusalShownMs.
    void Refuse(const char* why);
    // Why the game cannot be played now; null when it can.
    const char* WhyNotPlayable();
    // Why the game area is not found: no window, or none with the game in it.
    const char* WhyNoGameArea();
    // No game window: the status, and in a Wayland session the log's advice.
    void ShowGameNotFound();
    bool Execute(const ActionList& list);
    // Carries out a list decided on the last scan's picture; the next
    // decision waits for the page to answer it (AwaitingPage).
    bool ExecuteDecided(const ActionList& list);
    // True while the capture still equals the one the last actions were
    // decided on and kPageAnswerWaitMs has not passed since.
    bool AwaitingPage();
    bool PlanRunning() const;
    bool FirstTargetFound() const;
    // The play period: 1100 ms in the slow mini-games, else SpeedPeriodMs.
    std::uint32_t PlayPeriodMs() const;
    // PlaySpeed x 301 ms.
    std::uint32_t SpeedPeriodMs() const;
    std::uint32_t NowMs() { return ticks_.TickMs(); }

    Context& ctx_;
    PlayGame& game_;
    TimerHost& timers_;
    platform::Clock& ticks_;
    LocalClock& local_;
    PlayView& view_;
    TextLines lines_;
    NerrowDisplay panel_;
    Statistics statistics_;

    bool tickReady_ = true;
    bool clockEnabled_ = false;
    std::int64_t autoPlayStartMs_ = 0;
    std::uint32_t playHintStartTick_ = 0;
    Point activityPoint_{0, 0};
    std::uint32_t activityTick_ = 0;
    bool activityTickSet_ = false;
    bool frontWait_ = false;
    int executingDepth_ = 0;
    platform::StopKey* stopKey_ = nullptr;
    bool refusalShown_ = false;
    bool waylandSession_ = false;
    // The status line of a game seen at a scaled size, kept for ShowStatus.
    std::string scaledStatus_;
    // The commands for an X11 browser were logged since the game was last seen.
    bool waylandHintLogged_ = false;
    std::uint32_t refusalTick_ = 0;
    PlayLearner learner_;
    int learnedThisRun_ = 0;
    // The scene the learner last saw; empty off the scenes.
    std::string learningScene_;
    // The last actions carried out, until the page shows their answer.
    bool pageAnswerAwaited_ = false;
    std::uint32_t actedAtMs_ = 0;
};

} // namespace play
