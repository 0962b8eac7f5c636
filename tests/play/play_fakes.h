#pragma once
// Hand-driven stand-ins for the play loop's surroundings: timers fired from
// the fake desktop's clock, a scripted game, a recording view and a wall
// clock that follows the tick count.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "play/local_clock.h"
#include "play/play_game.h"
#include "play/play_view.h"
#include "play/timer_host.h"
#include "state/signature.h"

namespace play {

// Periodic timers on the fake desktop's clock. Firing calls the handler,
// which the test points at the controller.
class FakeTimerHost : public TimerHost {
  public:
    explicit FakeTimerHost(platform::FakeDesktop& desk) : desk_(desk) {}

    std::function<void(PlayTimer)> handler;

    void SetTimer(PlayTimer id, std::uint32_t periodMs) override {
        timers_[id] = {periodMs, desk_.TickMs() + periodMs, ++armed_};
    }
    void KillTimer(PlayTimer id) override { timers_.erase(id); }

    bool Armed(PlayTimer id) const { return timers_.count(id) != 0; }
    // The running timer's period; 0 when it is not armed.
    std::uint32_t PeriodOf(PlayTimer id) const {
        const auto it = timers_.find(id);
        return it == timers_.end() ? 0 : it->second.periodMs;
    }

    // Fires, in order, every timer due by now; a pumped wait calls this.
    void FireDue() { RunUntil(desk_.TickMs()); }

    // Moves the clock to untilMs, firing each timer when it falls due.
    void RunUntil(std::uint32_t untilMs) {
        while (true) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (next == timers_.end() || Before(it->second, next->second)) {
                    next = it;
                }
            }
            if (next == timers_.end() || next->second.dueMs > untilMs) {
                break;
            }
            const PlayTimer id = next->first;
            if (next->second.dueMs > desk_.TickMs()) {
                desk_.AdvanceMs(next->second.dueMs - desk_.TickMs());
            }
            next->second.dueMs += next->second.periodMs;
            next->second.order = ++armed_;
            fired.push_back(id);
            if (handler) {
                handler(id);
            }
        }
        if (untilMs > desk_.TickMs()) {
            desk_.AdvanceMs(untilMs - desk_.TickMs());
        }
    }
    void RunFor(std::uint32_t ms) { RunUntil(desk_.TickMs() + ms); }

    std::vector<PlayTimer> fired;

  private:
    struct Timer {
        std::uint32_t periodMs = 0;
        std::uint32_t dueMs = 0;
        std::uint64_t order = 0;
    };
    static bool Before(const Timer& a, const Timer& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
    }

    platform::FakeDesktop& desk_;
    std::map<PlayTimer, Timer> timers_;
    std::uint64_t armed_ = 0;
};

// The wall clock moves with the desktop's tick count from a fixed day.
class FakeLocalClock : public LocalClock {
  public:
    explicit FakeLocalClock(platform::FakeDesktop& desk) : desk_(desk) {}
    std::int64_t LocalMs() override { return kDayStartMs + desk_.TickMs(); }
    static constexpr std::int64_t kDayStartMs = 1'700'000'000'000;

  private:
    platform::FakeDesktop& desk_;
};

class FakeView : public PlayView {
  public:
    void RedrawTextLine(int line) override { redrawnLines.push_back(line); }
    void RepaintPanel() override { ++repaints; }
    void ShowAutoPlayState(bool on) override { autoPlayStates.push_back(on); }
    bool BugReportWindowOpen() override { return bugReportOpen; }
    bool IsAutoPlayButtonAt(Point screen) override {
        return screen.x >= autoPlayButton.x1 && screen.x <= autoPlayButton.x2 &&
               screen.y >= autoPlayButton.y1 && screen.y <= autoPlayButton.y2;
    }
    void HideToTray() override { ++hiddenToTray; }

    std::vector<int> redrawnLines;
    int repaints = 0;
    std::vector<bool> autoPlayStates;
    bool bugReportOpen = false;
    Rect autoPlayButton{-10, -10, -5, -5};
    int hiddenToTray = 0;
};

// A game whose answers the test sets; the pointer and the primary button are
// the fake desktop's.
class ScriptedGame : public PlayGame {
  public:
    explicit ScriptedGame(platform::FakeDesktop& desk) : desk_(desk) {}

    bool windowKnown = true;
    bool located = true;
    bool locateSucceeds = true;
    bool inFront = true;
    // The device scale the game was seen at while not found; 0: none.
    int scalePercent = 0;
    std::string signature = BlankSignature;
    // Run at every scan, e.g. to set the phase the scan would find.
    std::function<void()> onScan;
    std::function<ActionList(const std::string&)> decide = [](const std::string&) {
        return ActionList{};
    };
    // Whether the scan's picture still equals the one kept at the last actions;
    // by default every page answers at once.
    std::function<bool()> pictureUnchanged = [] { return false; };
    int picturesKept = 0;
    // Replaces the plain record of ExecuteActions, e.g. with a real executor.
    std::function<bool(const ActionList&)> execute;
    int tokens = 0;
    int score = 0;

    int scans = 0;
    int decisions = 0;
    int broughtToFront = 0;
    std::vector<ActionList> executed;

    bool IsWindowKnown() override { return windowKnown; }
    bool IsLocated() override { return located; }
    bool LocateGameArea() override { return located = locateSucceeds; }
    int DetectedScalePercent() override { return scalePercent; }
    bool IsGameInFront() override { return inFront; }
    void BringGameToFront() override { ++broughtToFront; }
    bool IsPrimaryButtonDown() override { return desk_.IsButtonHeld(platform::MouseButton::Left); }
    std::optional<Point> CursorPosition() override { return desk_.PointerPosition(); }
    void MoveCursorTo(Point screen) override { desk_.MoveTo(screen); }
    std::string ScanScreen() override {
        ++scans;
        if (onScan) {
            onScan();
        }
        return signature;
    }
    ActionList Decide(const std::string& s) override {
        ++decisions;
        return decide(s);
    }
    bool ExecuteActions(const ActionList& list) override {
        executed.push_back(list);
        return execute ? execute(list) : true;
    }
    void KeepScanPicture() override { ++picturesKept; }
    bool ScanPictureUnchanged() override { return pictureUnchanged(); }
    int ReadRoundTokens() override { return tokens; }
    int ReadRoundScore() override { return score; }
    void SetScanWithoutQuestions(bool on) override { scanWithoutQuestions = on; }
    std::vector<Point> TakePlayerPresses() override { return std::exchange(presses, {}); }
    LearnResult SaveLearnedRecord(const LearnedRecord& record) override {
        saved.push_back(record);
        return {LearnOutcome::Added, {}};
    }

    // The player's presses on the game window, window coordinates, not yet taken.
    std::vector<Point> presses;
    bool scanWithoutQuestions = false;
    std::vector<LearnedRecord> saved;

  private:
    platform::FakeDesktop& desk_;
};

// The blank signature with 'X' at the given positions.
inline std::string SignatureWith(std::initializer_list<int> positions) {
    std::string s = BlankSignature;
    for (const int p : positions) {
        s[static_cast<std::size_t>(p)] = kFound;
    }
    return s;
}

} // namespace play
