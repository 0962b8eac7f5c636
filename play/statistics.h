#pragma once
// The run's statistics on the STATS lines: end-of-round screens counted,
// the highest score and the tokens won. Never saved; every run starts at 0.

#include <string>

namespace play {

class PlayGame;
class TextLines;

class Statistics {
  public:
    // Reads the end-of-round numbers and the foreground state through game
    // and writes lines 2 to 4 of lines; both must outlive it.
    Statistics(PlayGame& game, TextLines& lines);

    // Writes "Rounds: 0", "HiScore: 0" and "Tokens: 0".
    void ShowInitialLines();

    // Counts the end-of-round screen (signature position 27) once per
    // appearance: only after a screen without it has been seen with the game
    // in front. With the results anchor in the left third of the window the
    // score and tokens are still taken but the round is not counted. An
    // unreadable number counts as 0. A signature of the wrong length changes
    // nothing and writes a log line.
    void UpdateStatistics(const std::string& signature, bool anchorInLeftThird);

    int Rounds() const { return rounds_; }
    int HiScore() const { return hiScore_; }
    int Tokens() const { return tokens_; }
    bool RoundArmed() const { return roundArmed_; }

  private:
    void ShowLines();

    PlayGame& game_;
    TextLines& lines_;
    int rounds_ = 0;
    int hiScore_ = 0;
    int tokens_ = 0;
    bool roundArmed_ = true;
};

} // namespace play
