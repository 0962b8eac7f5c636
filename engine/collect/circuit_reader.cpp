/*
 * Samples four narrow strips around each tile centre for the two connector colours and stores the
 * answers as 1 or 0 in the context's CircuitTiles, which is emptied first.
 */
#include "engine/collect/circuit_reader.h"

#include "engine/circuit_solver.h"
#include "screen/game_screen.h"

namespace {

// Tile centres relative to the game area's origin, and their spacing.
constexpr Point kFirstTileOffset{118, -411};
constexpr int kTilePitchPx = 64;

} // namespace

void ReadCircuitTiles(GameScreen& screen, Colour colour2, Colour colour1, int tolerance2,
                      int tolerance1) {
    Context& ctx = screen.context();
    ctx.CircuitTiles.clear();
    // One pixel of either colour within its tolerance is enough; colour2 is counted only when
    // colour1 is absent.
    auto stub = [&](const Rect& r) {
        const bool present = screen.CountColour(screen.gameWindow, colour1, r, tolerance1) != 0 ||
                             screen.CountColour(screen.gameWindow, colour2, r, tolerance2) != 0;
        return present ? 1 : 0;
    };
    for (int row = 0; row < kCircuitRows; ++row) {
        for (int column = 0; column < kCircuitColumns; ++column) {
            curcuit tile;
            // Row 1, column 2 lies at the origin + (118 + 128, -411 + 64) = (246, -347).
            tile.x = screen.originX + kFirstTileOffset.x + kTilePitchPx * column;
            tile.y = screen.originY + kFirstTileOffset.y + kTilePitchPx * row;
            const int x = tile.x;
            const int y = tile.y;
            // The strips end at most 31 px from the centre, inside half the 64-px pitch, so they
            // stay clear of the neighbouring tiles.
            tile.left = stub({x - 31, y - 5, x - 26, y + 5});
            tile.up = stub({x - 5, y - 31, x + 5, y - 26});
            tile.right = stub({x + 26, y - 5, x + 31, y + 5});
            tile.down = stub({x - 5, y + 25, x + 5, y + 30});
            ctx.CircuitTiles.push_back(tile);
        }
    }
}
