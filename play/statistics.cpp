/*
 * Keeps running totals of rounds, best score and tokens from successive scan signatures. A scan
 * without the frame edge arms the counter while the game is in front, and the next scan with it
 * counts the round and disarms. The new totals then go to the text lines and the log.
 */
#include "play/statistics.h"

#include <algorithm>

#include "play/play_game.h"
#include "play/text_lines.h"
#include "state/signature.h"
#include "util/log.h"

namespace play {

namespace {

const Logger kLog("statistics");

} // namespace

Statistics::Statistics(PlayGame& game, TextLines& lines) : game_(game), lines_(lines) {}

void Statistics::ShowInitialLines() {
    ShowLines();
}

void Statistics::ShowLines() {
    lines_.SetTextLine(kRoundsLine, "Rounds: " + std::to_string(rounds_), true);
    lines_.SetTextLine(kHiScoreLine, "HiScore: " + std::to_string(hiScore_), true);
    lines_.SetTextLine(kTokensLine, "Tokens: " + std::to_string(tokens_), true);
}

void Statistics::UpdateStatistics(const std::string& signature, bool anchorInLeftThird) {
    // The length is checked before kPosFrameEdge is used as an index.
    if (signature.size() != static_cast<std::size_t>(kSignatureLength)) {
        kLog.warning("a signature of " + std::to_string(signature.size()) +
                     " characters was not counted");
        return;
    }
    if (signature[kPosFrameEdge] != kFound) {
        if (game_.IsGameInFront()) {
            roundArmed_ = true;
        }
        return;
    }
    if (!roundArmed_) {
        return;
    }
    // Disarming makes an end screen that stays up over several scans count once.
    roundArmed_ = false;
    if (!anchorInLeftThird) {
        ++rounds_;
    }
    // A negative reading means unreadable and becomes 0: with 40 tokens so far, a reading of -1
    // leaves 40.
    const int tokens = std::max(game_.ReadRoundTokens(), 0);
    const int score = std::max(game_.ReadRoundScore(), 0);
    hiScore_ = std::max(hiScore_, score);
    tokens_ += tokens;
    ShowLines();
    // The counts in the log too, for a bug report and for the end-to-end test.
    kLog.info("STATS Rounds: " + std::to_string(rounds_) + " HiScore: " + std::to_string(hiScore_) +
              " Tokens: " + std::to_string(tokens_) + " (this round: score " +
              std::to_string(score) + ", tokens " + std::to_string(tokens) + ")");
}

} // namespace play
