/*
 * Pairs a piece sample found on the window with a second sample found in the picture region, and
 * leaves the two places in the context's PieceAnchor and PieceTarget. MatchPiece picks a
 * VariantRules row and walks the pieces; for each one Sample cuts both pictures from the sheets,
 * the first is sought once at tolerance 0 and the second at rising tolerances. A call stops at the
 * first pair. PieceAnchor doubles as a lock: while it is set, later calls skip the search. The
 * piece reached is kept in PieceIndexA for variant 1 alone.
 */
#include "engine/collect/piece_matcher.h"

#include <optional>
#include <string>

#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "util/log.h"

namespace {

const Logger kLog("pieces");

constexpr int kPlaceMarkHalfPx = 5;
constexpr int kToleranceStep = 10;

// What sets the three variants apart.
struct VariantRules {
    const SampleSheet* pieceSheet;
    const SampleSheet* placeSheet;
    Rect pictureRegion; // relative to the origin
    int firstTolerance;
    int lastTolerance;
    bool keepsIndex;      // PieceIndexA carries over between calls
    bool cellPerPiece;    // piece i is sought in its own cell of searchRect
    bool shiftNearOrigin; // a place right beside the origin is moved off it
};

// Indexed by variant - 1. In steps of 10 the tolerance ranges give 6, 4 and 7 attempts per piece.
const VariantRules kVariants[] = {
    {&kPieceTagSheet, &kPuzzlePlaceSheet, {-6, -525, 757, 18}, 0, 50, true, false, true},
    {&kMatchPieceSheet, &kMatchPlaceSheet, {-9, -542, 755, -16}, 30, 60, false, true, false},
    {&kMatchPieceSheet, &kMatchPlaceSheet, {-9, -542, 755, -16}, 0, 60, false, false, false},
};

// Variant 2's cells: 55 px apart, eight to a row, each 59 x 56 inclusive.
constexpr int kCellPitchPx = 55;
constexpr int kCellsPerRow = 8;
constexpr int kCellWidthPx = 58;
constexpr int kCellHeightPx = 55;

// The corner where the game draws its anchor; a place there is moved off it.
constexpr Rect kNearOrigin{-20, -29, 28, 21};
constexpr Point kNearOriginShift{10, -10};

// Only kNoPoint itself counts as unset; a point with a single coordinate of -1 is set.
bool IsSet(Point p) {
    return p != kNoPoint;
}

bool Inside(Point p, const Rect& r) {
    return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
}

} // namespace

int PieceTagRow(int pieceCount) {
    switch (pieceCount) {
    case 24:
        return 0;
    case 28:
        return 1;
    case 32:
        return 2;
    case 35:
        return 3;
    default:
        return 4;
    }
}

// Column 3, row 2 is cut from (45, 30) to (59, 44), edges included. The bounds test uses the
// loaded image's real size, not the sheet's declared one, so a short sheet still serves the
// samples it holds whole.
Image PieceMatcher::Sample(GameScreen& game, const SampleSheet& sheet, int column, int row) {
    const Image* image = game.context().Templates.Get(sheet.number);
    const Rect cut{kSampleSizePx * column, kSampleSizePx * row, kSampleSizePx * column + 14,
                   kSampleSizePx * row + 14};
    if (!image || cut.x2 >= image->width() || cut.y2 >= image->height()) {
        // insert reports true only for a new number, which keeps the warning to one per sheet for
        // the matcher's life.
        if (reportedSheets_.insert(sheet.number).second) {
            kLog.warning("sample sheet " + std::to_string(sheet.number) +
                         (image ? " is " + std::to_string(image->width()) + "x" +
                                      std::to_string(image->height()) + ", too small for " +
                                      std::to_string(sheet.columns * kSampleSizePx) + "x" +
                                      std::to_string(sheet.rows * kSampleSizePx)
                                : std::string(" is missing")) +
                         "; the pieces it lacks are not sought");
        }
        return Image();
    }
    return CropBitmap(*image, cut);
}

Point PieceMatcher::MatchPiece(GameScreen& game, int variant, int picture, const Rect& searchRect,
                               int pieceCount) {
    Context& ctx = game.context();
    lastAttempts_ = 0;
    // Must hold before kVariants is indexed; otherwise the call goes straight to the common ending
    // below.
    const bool known = variant >= 1 && variant <= 3 && pieceCount > 0;
    if (!IsSet(ctx.PieceAnchor) && known) {
        const VariantRules& rules = kVariants[variant - 1];
        if (picture < 0) {
            // PieceAnchor is unset here, so the answer is kNoPoint and nothing is added to
            // PairPoints.
            ctx.MatchTolerance = 0;
            return ctx.PieceAnchor;
        }
        // A picture another game recognised may lie past these sheets: none
        // of its pieces can be found, and the pass gives up as for any other.
        const bool beyondSheets = picture >= rules.placeSheet->rows;
        if (beyondSheets && reportedPictures_.insert({rules.placeSheet->number, picture}).second) {
            kLog.warning("picture " + std::to_string(picture) + " lies beyond the " +
                         std::to_string(rules.placeSheet->rows) + " rows of sample sheet " +
                         std::to_string(rules.placeSheet->number) +
                         "; its pieces count as not found");
        }
        const int x = game.originX;
        const int y = game.originY;
        const Rect q{x + rules.pictureRegion.x1, y + rules.pictureRegion.y1,
                     x + rules.pictureRegion.x2, y + rules.pictureRegion.y2};
        // The tag sheet is laid out by piece count, so 28 pieces read row 1 whatever the picture.
        const int pieceRow =
            rules.pieceSheet == &kPieceTagSheet ? PieceTagRow(pieceCount) : picture;
        int index = rules.keepsIndex ? ctx.PieceIndexA : 0;
        // An index left by a larger puzzle would never reach this one's count.
        if (index < 0 || index >= pieceCount) {
            index = 0;
        }
        int tolerance = rules.firstTolerance;
        int attempts = 0;
        bool found = false;
        // Within one call the screen does not change, and the piece is always
        // sought at tolerance 0: one search serves all attempts of a piece.
        int soughtIndex = -1;
        std::optional<Point> at;
        Image place;
        // The picture region is taken only once a piece is in hand, and once.
        Image capture;
        while (index < pieceCount) {
            ++attempts;
            // Beyond the sheets, at stays empty and the loop merely counts attempts, which lets
            // the give-up test below succeed as after an ordinary failed pass.
            if (soughtIndex != index && !beyondSheets) {
                soughtIndex = index;
                const Image piece = Sample(game, *rules.pieceSheet, index, pieceRow);
                place = Sample(game, *rules.placeSheet, index, picture);
                Rect where = searchRect;
                // Piece 10 is column 2, row 1: its cell runs from the corner + (110, 55) to the
                // corner + (168, 110). Adjoining cells overlap by 4 px across and 1 px down.
                if (rules.cellPerPiece) {
                    where.x1 = searchRect.x1 + kCellPitchPx * (index % kCellsPerRow);
                    where.y1 = searchRect.y1 + kCellPitchPx * (index / kCellsPerRow);
                    where.x2 = where.x1 + kCellWidthPx;
                    where.y2 = where.y1 + kCellHeightPx;
                }
                ctx.MatchTolerance = 0;
                // An empty sample from either sheet rules the piece out, but its attempts are
                // still counted.
                at = (piece.empty() || place.empty())
                         ? std::nullopt
                         : game.FindBitmapInRegion(game.gameWindow, piece, where);
            }
            if (at) {
                if (capture.empty()) {
                    capture = game.CaptureRegion(game.gameWindow, q);
                }
                ctx.MatchTolerance = tolerance;
                if (const auto s = FindTemplate(capture, place, ctx.MatchTolerance)) {
                    DrawFrameInBitmap(capture, {s->x - kPlaceMarkHalfPx, s->y - kPlaceMarkHalfPx,
                                                s->x + kPlaceMarkHalfPx, s->y + kPlaceMarkHalfPx});
                    ctx.PieceAnchor = *at;
                    // The find is relative to the capture: in variant 1, (100, 200) becomes the
                    // origin + (94, -325).
                    ctx.PieceTarget = {q.x1 + s->x, q.y1 + s->y};
                    const Rect nearOrigin{x + kNearOrigin.x1, y + kNearOrigin.y1,
                                          x + kNearOrigin.x2, y + kNearOrigin.y2};
                    // A place at the origin + (5, -3) becomes the origin + (15, -13).
                    if (rules.shiftNearOrigin && Inside(ctx.PieceTarget, nearOrigin)) {
                        ctx.PieceTarget.x += kNearOriginShift.x;
                        ctx.PieceTarget.y += kNearOriginShift.y;
                    }
                    found = true;
                }
                ctx.MatchTolerance = 0;
            }
            // Stepping past the found piece makes variant 1's next search start with the following
            // one.
            if (found) {
                ++index;
                break;
            }
            // Variant 2 tries 30, 40, 50 and 60, then the next piece from 30 again.
            if (tolerance >= rules.lastTolerance) {
                tolerance = rules.firstTolerance;
                ++index;
            } else {
                tolerance += kToleranceStep;
            }
        }
        // Finding the last piece also wraps to 0, but found keeps that from counting as a failure.
        if (index == pieceCount) {
            index = 0;
            const int perPiece = (rules.lastTolerance - rules.firstTolerance) / kToleranceStep + 1;
            // Only a pass begun at piece 0 can reach the full number. With 24 pieces in variant 1
            // that is 6 x 24 = 144; starting from piece 5 gives 114, so giving up waits for a
            // later pass from 0.
            if (!found && attempts == perPiece * pieceCount) {
                ctx.PiecesExhausted = true;
            }
        }
        if (rules.keepsIndex) {
            ctx.PieceIndexA = index;
        }
        lastAttempts_ = attempts;
    }
    ctx.MatchTolerance = 0;
    // Runs also when the search was skipped, so a standing pair adds its target again on each such
    // call. The engine takes PairPoints as a move only at exactly two entries.
    if (IsSet(ctx.PieceAnchor) && IsSet(ctx.PieceTarget)) {
        ctx.PairPoints.push_back(ctx.PieceTarget);
    }
    return ctx.PieceAnchor;
}
