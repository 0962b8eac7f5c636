#pragma once
// Carrying out a decided action list with real mouse input on the game
// window: target clicks, moves (drags or two clicks), and presses of the
// screen elements the scan found. Pauses between actions keep the dialog
// alive through the injected event pump, so its commands may run meanwhile.

#include <cstdint>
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
    // again). Stops before the next action, and after every pumped wait,
    // once play is switched off, the game leaves the foreground, is
    // minimised or is no longer located; a primary button held at entry
    // cancels the whole list. Points outside the game window are never
    // clicked.
    bool ExecuteActions(const ActionList& list);

    Point LastClick() const { return lastClick_; }
    int SameClickCount() const { return sameClickCount_; }

  private:
    // Why the list must stop now; null while play may go on.
    const char* StopReason();
    bool MayContinue(int code);
    // A pumped wait; false, with a log line, when the rest must be dropped.
    bool WaitAndRecheck(std::uint32_t delayMs);
    // ClickTargets and PressElement answer false when the rest must be dropped.
    bool ClickTargets();
    void Move(bool markAbsent);
    bool PressElement(int code);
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
