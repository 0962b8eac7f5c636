#pragma once
// What the play loop asks of the game: locate it, scan it, decide, act, read
// the end-of-round numbers, and the pointer. LiveGame answers with the real
// GameScreen, Engine and ActionExecutor; tests may script their own.

#include <optional>
#include <string>
#include <vector>

#include "data/learned_questions.h"
#include "engine/actions.h"
#include "screen/image/image.h"
#include "util/geometry.h"

class ActionExecutor;
class Engine;
class GameScreen;

namespace platform {
class Input;
}

namespace play {

class PlayGame {
  public:
    virtual ~PlayGame() = default;

    // A game window has been chosen.
    virtual bool IsWindowKnown() = 0;
    // The game area inside it is known.
    virtual bool IsLocated() = 0;
    // One locate step; true when the game area was found.
    virtual bool LocateGameArea() = 0;
    // The browser device scale in percent at which the game was seen while
    // it could not be found at 100 %; 0 when none.
    virtual int DetectedScalePercent() { return 0; }
    // Located, shown and the foreground window.
    virtual bool IsGameInFront() = 0;
    virtual void BringGameToFront() = 0;
    // The user holds the primary (logical) mouse button now.
    virtual bool IsPrimaryButtonDown() = 0;
    // The pointer in screen pixels; empty when the system does not say.
    virtual std::optional<Point> CursorPosition() = 0;
    virtual void MoveCursorTo(Point screen) = 0;
    // Play starts with the pointer where it is now: resting on the program's
    // window there (after pressing a play button) does not hold play back.
    virtual void AcceptPointerWhereItIs() {}

    // One scan: always kSignatureLength characters.
    virtual std::string ScanScreen() = 0;
    // At most one action; may start a plan and set PlanRunning first.
    virtual ActionList Decide(const std::string& signature) = 0;
    // Carries the list out, pumping the front end's events in its waits;
    // true when done.
    virtual bool ExecuteActions(const ActionList& list) = 0;

    // --- the page after an action
    // Keeps the last scan's picture as the one the coming actions were decided on.
    virtual void KeepScanPicture() {}
    // True when the last scan's picture equals the kept one pixel for pixel:
    // the browser has not yet shown what the actions did.
    virtual bool ScanPictureUnchanged() { return false; }

    // The end-of-round screen's tokens and score; negative when unreadable.
    virtual int ReadRoundTokens() = 0;
    virtual int ReadRoundScore() = 0;

    // --- learning from the player's play
    // Scans run even before a question was loaded.
    virtual void SetScanWithoutQuestions(bool on) { (void)on; }
    // The player's primary-button presses on the game window since the
    // previous call, in window coordinates, oldest first; presses elsewhere
    // and the program's own are left out.
    virtual std::vector<Point> TakePlayerPresses() { return {}; }
    // Keeps a learned record in the learned file and in the questions in use,
    // unless either already holds its place.
    virtual LearnResult SaveLearnedRecord(const LearnedRecord& record) {
        (void)record;
        return {};
    }
};

// The real game: every call goes to the screen, the engine, the executor or
// the input device given here, all of which must outlive it.
class LiveGame : public PlayGame {
  public:
    LiveGame(GameScreen& screen, Engine& engine, ActionExecutor& executor, platform::Input& input);

    bool IsWindowKnown() override;
    bool IsLocated() override;
    bool LocateGameArea() override;
    int DetectedScalePercent() override;
    bool IsGameInFront() override;
    void BringGameToFront() override;
    bool IsPrimaryButtonDown() override;
    std::optional<Point> CursorPosition() override;
    void MoveCursorTo(Point screen) override;
    void AcceptPointerWhereItIs() override;
    std::string ScanScreen() override;
    ActionList Decide(const std::string& signature) override;
    bool ExecuteActions(const ActionList& list) override;
    void KeepScanPicture() override;
    bool ScanPictureUnchanged() override;
    int ReadRoundTokens() override;
    int ReadRoundScore() override;
    void SetScanWithoutQuestions(bool on) override;
    std::vector<Point> TakePlayerPresses() override;
    LearnResult SaveLearnedRecord(const LearnedRecord& record) override;
    // The lock that writers of the learned file take: the settings file's.
    void SetSettingsLockPath(std::string lockPath) { lockPath_ = std::move(lockPath); }

  private:
    GameScreen& screen_;
    Engine& engine_;
    ActionExecutor& executor_;
    platform::Input& input_;
    std::string lockPath_;
    Image keptPicture_; // reused, as a new picture every action costs fresh pages
};

} // namespace play
