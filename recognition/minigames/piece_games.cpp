/*
 * Screens the piece matcher's answers: MatchPieceOnBoard yields kNoPoint when there is no picture
 * or matcher, and DropUnsetMove, called once the answer is in PairPoints, discards a move
 * containing that point.
 */
#include "recognition/minigames/piece_games.h"

#include "screen/game_screen.h"

namespace {

constexpr Colour kBadgeColour = 0xFEFEFF;
constexpr int kBadgeTolerance = 25;
constexpr int kBadgeMinPixels = 35;

} // namespace

bool HasBrightBadge(GameScreen& game) {
    const int x = game.originX;
    const int y = game.originY;
    return game.CountColour(game.gameWindow, kBadgeColour, {x + 71, y - 570, x + 87, y - 554},
                            kBadgeTolerance) >= kBadgeMinPixels;
}

Point MatchPieceOnBoard(GameScreen& game, int variant, int picture, const Rect& searchRect) {
    if (picture == kNoPicture || !game.slots.MatchPiece) {
        return kNoPoint;
    }
    return game.slots.MatchPiece(variant, picture, searchRect, game.context().PuzzlePieceCount);
}

void DropUnsetMove(Context& ctx) {
    const std::vector<Point>& move = ctx.PairPoints;
    // Sizes are tested before indexing, so an empty list passes untouched and a single point is
    // judged alone.
    if ((!move.empty() && move[0] == kNoPoint) || (move.size() > 1 && move[1] == kNoPoint)) {
        ctx.PairPoints.clear();
    }
}
