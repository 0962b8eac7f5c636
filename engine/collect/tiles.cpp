/*
 * Captures the board column once, gathers the matches of one template from that copy through
 * FindAllMarked, and shifts them to window coordinates.
 */
#include "engine/collect/tiles.h"

#include "engine/collect/marked_search.h"
#include "screen/game_screen.h"

namespace {

constexpr int kTileTemplate = 294;
constexpr int kTileTolerance = 35;
constexpr int kMarkHalfPx = 1;

} // namespace

void CollectTiles(GameScreen& game) {
    Context& ctx = game.context();
    ctx.TileTargets.clear();
    const int x = game.originX;
    const int y = game.originY;
    const Rect board{x + 273, y + 48, x + 449, y + 472};
    Image capture = game.CaptureRegion(game.gameWindow, board);
    // Set before the search, because the callback reads it from the context on each round.
    ctx.MatchTolerance = kTileTolerance;
    const auto finds = FindAllMarked(
        capture, kMarkHalfPx,
        [&ctx](const Image& image) {
            return FindTemplateInBitmap(image, ctx.Templates, kTileTemplate, ctx.MatchTolerance);
        },
        "tile 294");
    for (const Point& p : finds) {
        // A find at (20, 30) becomes (x + 293, y + 78).
        ctx.TileTargets.push_back({board.x1 + p.x, board.y1 + p.y});
    }
    ctx.MatchTolerance = 0;
}
