#pragma once
// The piece matchers of the two piece games: find an open slot of the
// board by its first sample (the outline a piece leaves) and the loose piece
// that fills it by its second (the piece's part of the picture), both cut
// from the pack's sample sheets (15 x 15 samples, column = piece, row =
// picture or piece count). The move then goes from the piece to the slot.
// One matcher serves the whole run; the sheets stay loaded in the template
// pack once read.

#include <set>
#include <utility>

#include "screen/image/image.h"
#include "util/geometry.h"

class GameScreen;

// Width and height of one sample, and where sample (column c, row r) of a
// sheet starts: (kSampleSizePx * c, kSampleSizePx * r).
constexpr int kSampleSizePx = 15;

// The sample sheets and their sizes in samples.
struct SampleSheet {
    int number;
    int columns;
    int rows;
};
constexpr SampleSheet kPieceTagSheet{234, 40, 5};     // puzzle pieces, row by piece count
constexpr SampleSheet kPuzzlePlaceSheet{258, 40, 36}; // puzzle pieces, row = picture
constexpr SampleSheet kMatchPieceSheet{289, 32, 21};  // matching pieces, row = picture
constexpr SampleSheet kMatchPlaceSheet{290, 32, 21};  // matching pieces, row = picture

// The row of kPieceTagSheet for a piece count: 24, 28, 32, 35 give 0 to 3,
// any other count 4.
int PieceTagRow(int pieceCount);

class PieceMatcher {
  public:
    // Variant 1 (puzzle pieces) walks the pieces from PieceIndexA on, six
    // tolerances each (0 to 50); variant 2 (matching pieces laid out in 55-px
    // cells, eight per row from searchRect's corner) and variant 3 (matching
    // pieces anywhere in searchRect) start at piece 0 on every call, with
    // tolerances 30 to 60 and 0 to 60 for the second sample. A first sample
    // found at P whose second shows at s in the picture region sets
    // PieceAnchor := P, PieceTarget := s (moved by (10, -10) in variant 1
    // when s lies beside the origin's corner mark).
    //
    // While PieceAnchor is set nothing is searched. A pass over every piece
    // that found nothing sets PiecesExhausted. Appends PieceTarget to
    // PairPoints when both points are set; answers PieceAnchor ((-1, -1):
    // none). No picture (-1: none recognised), a piece count below 1 or
    // another variant searches nothing and changes neither PieceIndexA nor
    // PiecesExhausted. A picture past the variant's sheets (one recognised
    // for the other piece game) finds no piece, so a full pass gives up, with
    // one log line per sheet and picture; a missing or short sheet likewise
    // finds no piece it lacks, with one log line per sheet. MatchTolerance
    // is 0 afterwards.
    Point MatchPiece(GameScreen& game, int variant, int picture, const Rect& searchRect,
                     int pieceCount);

    // Attempts (one per piece and tolerance) the last call made.
    int LastAttempts() const { return lastAttempts_; }

  private:
    // The sample, or an empty picture when the sheet lacks it.
    Image Sample(GameScreen& game, const SampleSheet& sheet, int column, int row);

    int lastAttempts_ = 0;
    std::set<int> reportedSheets_;
    std::set<std::pair<int, int>> reportedPictures_; // (sheet, picture)
};
