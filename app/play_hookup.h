#pragma once
// The controller hookup: the one place where the main dialog meets the
// toolkit-free play loop. The dialog's numbered timers and its three play
// buttons go to the loop; the loop answers through a view over the dialog
// (its text lines, the AutoPlay faces, the panel picture), and the
// executor's waits pump Qt's events so the window stays alive while it acts.

#include <memory>

#include "engine/execute_actions.h"
#include "play/local_clock.h"
#include "play/nerrow_display.h"
#include "play/play_controller.h"
#include "play/play_game.h"
#include "play/play_view.h"
#include "play/timer_host.h"
#include "util/wait_pumping.h"

class CBaseTemplateDlg;

class PlayHookup {
  public:
    // The dialog must be fully built (game screen, engine, panel, timers)
    // and must outlive the hookup.
    explicit PlayHookup(CBaseTemplateDlg& dialog);
    ~PlayHookup();
    PlayHookup(const PlayHookup&) = delete;
    PlayHookup& operator=(const PlayHookup&) = delete;

    // Arms the monitor and the clock timers; called once the dialog is set up.
    void Start();
    // Every timer of the dialog but its own tray timer.
    void OnTimer(int timerId);
    void OnAutoPlay();
    void OnShowHint();
    void OnPlayHint();

    play::PlayController& controller() { return *controller_; }

  private:
    // The ring over the game follows the hint's first target while play is off.
    void UpdateHintRing();

    class Timers;
    class View;

    CBaseTemplateDlg& dialog_;
    WaitPump wait_;
    ActionExecutor executor_;
    std::unique_ptr<play::LiveGame> game_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<View> view_;
    play::SystemLocalClock local_;
    play::PanelPictures pictures_;
    std::unique_ptr<play::PlayController> controller_;
};
