/*
 * Gives the play loop its view of the game by passing most calls straight to the screen, engine,
 * executor or input device. Real work is done for the page wait and for learning. For the wait,
 * the capture a decision was made on is copied and later captures are compared with it, so
 * KeepScanPicture has to run before another scan replaces that capture. For learning, presses
 * become window coordinates, and a new record reaches the file before the questions in memory.
 */
#include "play/play_game.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/execute_actions.h"
#include "platform/input.h"
#include "screen/game_screen.h"

namespace play {

LiveGame::LiveGame(GameScreen& screen, Engine& engine, ActionExecutor& executor,
                   platform::Input& input)
    : screen_(screen), engine_(engine), executor_(executor), input_(input) {}

bool LiveGame::IsWindowKnown() {
    return screen_.IsWindowKnown();
}

bool LiveGame::IsLocated() {
    return screen_.IsLocated();
}

bool LiveGame::LocateGameArea() {
    return screen_.LocateGameArea();
}

int LiveGame::DetectedScalePercent() {
    return screen_.DetectedScalePercent();
}

bool LiveGame::IsGameInFront() {
    return screen_.IsGameInFront();
}

void LiveGame::BringGameToFront() {
    screen_.BringGameToFront();
}

bool LiveGame::IsPrimaryButtonDown() {
    return screen_.IsPrimaryButtonDown();
}

std::optional<Point> LiveGame::CursorPosition() {
    return input_.PointerPosition();
}

void LiveGame::MoveCursorTo(Point screen) {
    // Through the gestures' mouse, which then knows the program put it there.
    screen_.mouse().MoveMouseTo(screen.x, screen.y);
}

void LiveGame::AcceptPointerWhereItIs() {
    screen_.mouse().AcceptPointerWhereItIs();
}

std::string LiveGame::ScanScreen() {
    return screen_.ScanScreen();
}

ActionList LiveGame::Decide(const std::string& signature) {
    return engine_.Decide(signature);
}

bool LiveGame::ExecuteActions(const ActionList& list) {
    return executor_.ExecuteActions(list);
}

void LiveGame::KeepScanPicture() {
    const Image& picture = screen_.context().WindowCapture;
    // No room for the copy only turns the wait off: the comparison then fails.
    if (picture.empty() || !keptPicture_.TryReshape(picture.width(), picture.height())) {
        // Dropping the old pixels matters: if left, an earlier picture of the same size could
        // match a later scan and hold play back.
        keptPicture_ = Image();
        return;
    }
    std::memcpy(keptPicture_.data(), picture.data(), picture.byteCount());
}

bool LiveGame::ScanPictureUnchanged() {
    const Image& picture = screen_.context().WindowCapture;
    // The sizes are compared first because memcmp takes its length from the new picture alone; a
    // kept picture with fewer rows would be read past its end.
    return !picture.empty() && picture.width() == keptPicture_.width() &&
           picture.height() == keptPicture_.height() &&
           std::memcmp(picture.data(), keptPicture_.data(), picture.byteCount()) == 0;
}

int LiveGame::ReadRoundTokens() {
    return screen_.ReadRoundTokens();
}

int LiveGame::ReadRoundScore() {
    return screen_.ReadRoundScore();
}

void LiveGame::SetScanWithoutQuestions(bool on) {
    screen_.scanWithoutQuestions = on;
}

std::vector<Point> LiveGame::TakePlayerPresses() {
    std::vector<Point> onGame;
    for (const Point screen : input_.TakeUserPrimaryPresses()) {
        // A press outside the game window has no window point and is dropped; the rest keep their
        // order.
        if (const auto at = screen_.GameWindowPointAt(screen)) {
            onGame.push_back(*at);
        }
    }
    return onGame;
}

LearnResult LiveGame::SaveLearnedRecord(const LearnedRecord& record) {
    // A place the question file already gives is nothing new.
    if (KnowsPlace(screen_.context().Questions.Copy(), record)) {
        return {LearnOutcome::AlreadyKnown, {}};
    }
    // Without a set path, the lock sits beside the learned file, under its name plus ".lock". The
    // lock only excludes writers that use the same path.
    const std::string lockPath =
        lockPath_.empty() ? screen_.dataFolder + kLearnedQuestionFileName + ".lock" : lockPath_;
    LearnResult result =
        AddLearnedRecord(screen_.dataFolder + kLearnedQuestionFileName, lockPath, record);
    // Any other outcome leaves the questions in memory as they were, so a record that was not
    // added to the file is not played from.
    if (result.outcome == LearnOutcome::Added) {
        // Played from at once, without waiting for the next load.
        screen_.context().Questions.With(
            [&](std::vector<qna>& questions) { questions.push_back(QuestionOf(record)); });
        screen_.questionsLoaded = true;
    }
    return result;
}

} // namespace play
