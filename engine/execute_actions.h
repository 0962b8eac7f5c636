#pragma once
// Carrying out a decided action list with real mouse input on the game
// window: target clicks, moves (drags or two clicks), and presses of the
// screen elements the scan found. Pauses between actions keep the dialog
// alive through the injected event pump, so its commands may run meanwhile.

#include <functional>

#include "engine/actions.h"
#include "util/geometry.h"

class GameScreen;
class WaitPump;

class ActionExecutor {
  public:
    // Answers 'X' when the mini-game mark is on screen, '.' when it is not.
    using MarkProbe = std::function<char()>;

    // The probe defaults to the screen's own mini-game mark probe.
    ActionExecutor(GameScreen& screen, WaitPump& wait);

    void SetMarkProbe(MarkProbe probe) { markProbe_ = std::move(probe); }

    // Runs the list in order and always answers true (the tick is ready
    // again). Stops before the next action once play is switched off, the
    // game leaves the foreground or is no longer located; a primary button
    // held at entry cancels the whole list. Points outside the game window
    // are never clicked.
    bool ExecuteActions(const ActionList& list);

    Point LastClick() const { return lastClick_; }
    int SameClickCount() const { return sameClickCount_; }

  private:
    bool MayContinue(int code);
    void ClickTargets();
    void Move(bool markAbsent);
    void PressElement(int code);
    bool Inside(int x, int y);
    void Click(Point p);
    void Drag(Point from, Point to, int restoreDelayMs, int holdDelayMs, int pressDelayMs,
              int afterPressDelayMs);
    void CountRepeat();
    void RecordSceneClick();

    GameScreen& screen_;
    WaitPump& wait_;
    MarkProbe markProbe_;
    // The FirstTarget of the previous target click.
    Point lastClick_{-1, -1};
    // Consecutive scene clicks on the same FirstTarget.
    int sameClickCount_ = 0;
};
