// The matching-pieces game. Most levels show a picture whose pieces the
// matcher places; some are played by a fixed route of moves instead. The
// level is told by its title once per game; the fixed routes are found again
// on every scan and proposed one move per scan, round and round.

#include "recognition/minigames/minigames.h"
#include "recognition/minigames/piece_games.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

namespace {

constexpr int kPiecesPerMatchPicture = 32;
// The lists only the skin of this scene variant has; they come last.
constexpr int kVariant13Lists = 4;
constexpr int kVariantWithExtraLevels = 13;

// Pictures 6, 7 and 8 lay their pieces out in cells; the matcher's variant 2
// searches cell by cell.
int MatcherVariantFor(int picture) {
    return (picture >= 6 && picture <= 8) ? 2 : 3;
}

// Picture table: title fingerprint -> picture, tried in this order. 23 is
// shared by two pictures that a bright badge beside the title tells apart.
struct PictureRow {
    int fingerprint;
    int picture;
};
const PictureRow kPictures[] = {
    {20, 0},  {21, 1},  {22, 2},  {23, 3},  {24, 4},  {25, 6},  {26, 7},
    {27, 8},  {28, 9},  {29, 10}, {30, 11}, {31, 12}, {32, 13}, {33, 14},
    {34, 15}, {35, 16}, {36, 17}, {37, 18}, {38, 19}, {39, 20},
};
constexpr int kBadgeFingerprint = 23;
constexpr int kPictureWithBadge = 3;
constexpr int kPictureWithoutBadge = 5;

// The list of fixed moves of the level, or null; sets the picture instead
// when the title names one.
const std::vector<FixedPair>* RecogniseLevel(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    titles.Use(ctx.Templates.folder());
    const std::string title = TitleFingerprint(game, true);
    for (const PictureRow& row : kPictures) {
        if (!titles.Matches(title, row.fingerprint)) {
            continue;
        }
        ctx.PuzzlePicture = row.picture;
        if (row.fingerprint == kBadgeFingerprint) {
            ctx.PuzzlePicture = HasBrightBadge(game) ? kPictureWithBadge : kPictureWithoutBadge;
        }
        ctx.PuzzlePieceCount = kPiecesPerMatchPicture;
        return nullptr;
    }
    const std::vector<int>& keys = FixedPairListKeys();
    const std::size_t tried = ctx.SceneVariant == kVariantWithExtraLevels
                                  ? keys.size()
                                  : keys.size() - static_cast<std::size_t>(kVariant13Lists);
    for (std::size_t i = 0; i < tried; ++i) {
        const std::vector<FixedPair>* list = titles.PairList(keys[i]);
        if (list && titles.Matches(title, keys[i])) {
            return list;
        }
    }
    if (ctx.SceneVariant != kVariantWithExtraLevels) {
        ctx.PiecesExhausted = true;
    }
    return nullptr;
}

} // namespace

void ReadMatchPieces(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    if (ctx.GamePhase != kPhaseMatchPieces) {
        if (ctx.GamePhase != kPhasePuzzle) {
            ResetPieceGames(game);
        }
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    ctx.PairPoints.clear();
    const std::vector<FixedPair>* route = nullptr;
    if (ctx.PuzzlePicture == kNoPicture) {
        route = RecogniseLevel(game, titles);
    }
    if (route) {
        ++ctx.FixedPairIndex;
        if (ctx.FixedPairIndex < 0 || ctx.FixedPairIndex >= static_cast<int>(route->size())) {
            ctx.FixedPairIndex = 0;
        }
        const FixedPair& move = (*route)[static_cast<std::size_t>(ctx.FixedPairIndex)];
        ctx.PairPoints.push_back({x + move.source.x, y + move.source.y});
        ctx.PairPoints.push_back({x + move.destination.x, y + move.destination.y});
    } else {
        const Rect sheet{x + 152, y - 394, x + 591, y - 177};
        ctx.PairPoints.push_back(MatchPieceOnBoard(game, MatcherVariantFor(ctx.PuzzlePicture),
                                                   ctx.PuzzlePicture, sheet));
    }
    DropUnsetMove(ctx);
    game.CaptureFocus(x - 9, y - 542, x + 755, y - 16);
    if (ctx.PairPoints.size() == 2) {
        ctx.PiecesExhausted = false;
    }
}

void ResetPieceGames(GameScreen& game) {
    Context& ctx = game.context();
    ctx.PuzzlePicture = kNoPicture;
    ctx.PiecesExhausted = false;
    ctx.PairPoints.clear();
    ctx.PieceAnchor = kNoPoint;
}
