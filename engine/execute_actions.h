#pragma once
// Carrying out a decided action list with real mouse input on the game
// window: target clicks, moves (drags or two clicks), and presses of the
// screen elements the scan found. Pauses between actions keep the dialog
// alive through the injected event pump, so its commands may run meanwhile.
// The user's hand on the program's own window wins over play: the gesture
// gives way and the list waits, pumping, until the pointer has left.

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
    // clicked, and nor is any spot under one of the program's own windows.
    // When the user's hand comes to one of those windows
    // (Mouse::UserOnOwnWindow), or one lies where a press was due, the
    // gesture in progress gives way, releasing any button it holds; a move
    // or click cut short that way is not counted as made. The list then ends after a pumped wait
    // that lasts until the pointer has left those windows or play must stop.
    bool ExecuteActions(const ActionList& list);

    Point LastClick() const { return lastClick_; }
    int SameClickCount() const { return sameClickCount_; }

  private:
    // Why the list must stop now; null while play may go on.
    const char* StopReason();
    bool MayContinue(int code);
    // A pumped wait; false, with a log line, when the rest must be dropped.
    bool WaitAndRecheck(std::uint32_t delayMs);
    // ClickTargets, Move and PressElement answer false when the rest must be dropped.
    bool ClickTargets();
    bool Move(bool markAbsent);
    bool PressElement(int code);
    bool Inside(int x, int y);
    // Click, Drag and Press answer false when the gesture gave way before it
    // was complete (Mouse::GaveWay).
    bool Click(Point p);
    bool Drag(Point from, Point to, int restoreDelayMs, int holdDelayMs, int pressDelayMs,
              int afterPressDelayMs);
    bool Press(const Rect& r);
    // After a gesture: true when it gave way or the user's hand is on the
    // program's windows now; answers once the hand has left them or play
    // must stop. The list ends then.
    bool Yielded();
    // Pumps until the pointer is off the program's windows or play must stop.
    void WaitForTheHand();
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
