#pragma once
// What the two piece games (matching pieces and puzzle pieces) share: the
// badge that tells two pictures with one title apart, the call of the piece
// matcher, and the rule that a move with an unset end is no move.

#include "state/context.h"

class GameScreen;

// PuzzlePicture while no picture is recognised.
constexpr int kNoPicture = -1;

// True when at least 35 pixels within 25 of 0xFEFEFF show in the badge
// square (x + 71, y - 570)-(x + 87, y - 554).
bool HasBrightBadge(GameScreen& game);

// The matcher's answer through the MatchPiece slot for the recognised
// picture, with PuzzlePieceCount pieces; (-1, -1) without a picture or a
// matcher, so no sample of an unknown picture is ever read.
Point MatchPieceOnBoard(GameScreen& game, int variant, int picture, const Rect& searchRect);

// Empties PairPoints when its first point, or its second where there is
// one, is (-1, -1).
void DropUnsetMove(Context& ctx);
