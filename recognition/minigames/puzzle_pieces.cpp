// The puzzle-pieces game: the level's title names the picture and how many
// pieces it is cut into, once per game; the matcher then finds one piece
// and its place per scan.

#include "recognition/minigames/minigames.h"
#include "recognition/minigames/piece_games.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

namespace {

struct PictureRow {
    int fingerprint;
    int picture;
    int pieces;
};

// Tried in this order. 21 and 89 each stand for two pictures, told apart by
// the bright badge and by template 420.
const PictureRow kPictures[] = {
    {23, 0, 24},  {69, 1, 28},  {20, 2, 32},  {21, 3, 35},  {63, 4, 40},  {70, 6, 24},
    {71, 7, 28},  {72, 8, 40},  {73, 9, 24},  {74, 10, 28}, {29, 11, 40}, {75, 12, 24},
    {76, 13, 28}, {77, 14, 40}, {78, 15, 24}, {79, 16, 28}, {80, 17, 40}, {81, 18, 24},
    {82, 19, 28}, {83, 20, 40}, {84, 21, 24}, {85, 22, 40}, {11, 23, 40}, {86, 24, 28},
    {87, 25, 35}, {88, 26, 40}, {5, 27, 24},  {89, 28, 24}, {90, 29, 35}, {91, 30, 40},
    {92, 32, 28}, {93, 33, 40},
};
constexpr int kBadgeFingerprint = 21;
constexpr PictureRow kWithBadge{21, 5, 40};
constexpr int kMarkedFingerprint = 89;
constexpr int kLevelMarkTemplate = 420;
constexpr int kLevelMarkTolerance = 10;
constexpr PictureRow kWithLevelMark{89, 31, 28};
// The two levels only the skin of scene variant 13 has; a match of the
// second wins over the first.
constexpr int kVariantWithExtraLevels = 13;
constexpr PictureRow kVariant13Pictures[] = {{19, 34, 28}, {94, 35, 24}};
// The matcher that walks the pieces in order, remembering where it stopped.
constexpr int kPuzzleMatcherVariant = 1;

void Choose(Context& ctx, const PictureRow& row) {
    ctx.PuzzlePicture = row.picture;
    ctx.PuzzlePieceCount = row.pieces;
}

void RecognisePicture(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    titles.Use(ctx.Templates.folder());
    const std::string title = TitleFingerprint(game, true);
    for (const PictureRow& row : kPictures) {
        if (!titles.Matches(title, row.fingerprint)) {
            continue;
        }
        Choose(ctx, row);
        if (row.fingerprint == kBadgeFingerprint && HasBrightBadge(game)) {
            Choose(ctx, kWithBadge);
        }
        if (row.fingerprint == kMarkedFingerprint) {
            const int x = game.originX;
            const int y = game.originY;
            ctx.MatchTolerance = kLevelMarkTolerance;
            if (game.FindTemplateInRegion(game.gameWindow, kLevelMarkTemplate,
                                          {x + 59, y - 573, x + 83, y - 549})) {
                Choose(ctx, kWithLevelMark);
            }
            ctx.MatchTolerance = 0;
        }
        return;
    }
    if (ctx.SceneVariant != kVariantWithExtraLevels) {
        ctx.PiecesExhausted = true;
        return;
    }
    for (const PictureRow& row : kVariant13Pictures) {
        if (titles.Matches(title, row.fingerprint)) {
            Choose(ctx, row);
        }
    }
}

} // namespace

void ReadPuzzlePieces(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    if (ctx.GamePhase != kPhasePuzzle) {
        if (ctx.GamePhase != kPhaseMatchPieces) {
            ResetPieceGames(game);
        }
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    ctx.PairPoints.clear();
    if (ctx.PuzzlePicture == kNoPicture) {
        RecognisePicture(game, titles);
    }
    const Rect board{x + 169, y - 372, x + 758, y - 35};
    ctx.PairPoints.push_back(
        MatchPieceOnBoard(game, kPuzzleMatcherVariant, ctx.PuzzlePicture, board));
    DropUnsetMove(ctx);
    game.CaptureFocus(x - 6, y - 525, x + 757, y + 18);
    if (ctx.PairPoints.size() == 2) {
        ctx.PiecesExhausted = false;
    }
}
