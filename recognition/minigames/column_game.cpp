// The column game: every cell of the column must show one of its two
// accepted pictures; the first that does not is dragged a little to the left.
// The column's length is told by the hash of a patch below it.

#include <algorithm>
#include <cstdlib>

#include "recognition/minigames/board_games.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

namespace {

const std::vector<std::uint32_t> kFiveCellLayouts = {
    0xE6473CFD, 0x16D6B6AE, 0x240FF214, 0xCE5D7EC2, 0x669732E0, 0x928B1BA3, 0x7E376299,
};
const std::vector<std::uint32_t> kSixCellLayouts = {
    0x48D552D7, 0x0D6277F2, 0x33EB291C, 0x448B9E29, 0x4123539A,
};
const std::vector<std::uint32_t> kNoLayouts;

const std::vector<Rect> kFourCells = {
    {369, -440, 379, -430},
    {370, -404, 380, -394},
    {372, -372, 382, -362},
    {371, -335, 381, -325},
};
const std::vector<Rect> kFiveCells = {
    {370, -443, 380, -433}, {370, -415, 380, -405}, {371, -387, 381, -377},
    {370, -356, 380, -346}, {374, -330, 384, -320},
};
const std::vector<Rect> kSixCells = {
    {370, -443, 380, -433}, {370, -421, 380, -411}, {370, -396, 380, -386},
    {370, -371, 380, -361}, {370, -347, 380, -337}, {370, -324, 380, -314},
};

// The game's own tolerance for the column, though hashes ignore it.
constexpr int kColumnTolerance = 25;
// The drag's end lies this far left of the grip, less 4 pixels per cell down.
constexpr int kDragLeftPx = 23;
constexpr int kDragLeftPerCellPx = 4;
constexpr Rect kColumnFocus{191, -454, 554, -107};

bool Contains(const std::vector<std::uint32_t>& hashes, std::uint32_t h) {
    return std::find(hashes.begin(), hashes.end(), h) != hashes.end();
}

Rect Offset(const Rect& r, int x, int y) {
    return {x + r.x1, y + r.y1, x + r.x2, y + r.y2};
}

// A point of [low, high - 1], as the game's generator draws it.
int DrawBetween(int low, int high) {
    return high > low ? low + std::rand() % (high - low) : low;
}

} // namespace

const std::vector<std::uint32_t>& ColumnLayoutHashes(int cells) {
    if (cells == 5) {
        return kFiveCellLayouts;
    }
    if (cells == 6) {
        return kSixCellLayouts;
    }
    return kNoLayouts;
}

std::vector<Rect> ColumnCellsFor(std::uint32_t layoutHash) {
    if (Contains(kFiveCellLayouts, layoutHash)) {
        return kFiveCells;
    }
    if (Contains(kSixCellLayouts, layoutHash)) {
        return kSixCells;
    }
    return kFourCells;
}

void ReadColumnGame(GameScreen& game) {
    Context& ctx = game.context();
    ctx.CellPair.clear();
    if (ctx.GamePhase != kPhaseColumn) {
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    const std::uint32_t layout = game.RegionHash(game.gameWindow, Offset(kColumnLayoutPatch, x, y));
    const std::vector<Rect> cells = ColumnCellsFor(layout);
    ctx.MatchTolerance = kColumnTolerance;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Rect cell = Offset(cells[i], x, y);
        const std::uint32_t h = game.RegionHash(game.gameWindow, cell);
        bool known = false;
        // Both entries are visited, so a set flag is spent on the first entry
        // that differs even in a cell that is known.
        for (auto& entries : ctx.CellHashTable) {
            if (entries[i] == h) {
                known = true;
            } else if (ctx.RelearnCellHash) {
                entries[i] = h;
                ctx.RelearnCellHash = false;
            }
        }
        if (!known) {
            Point grip;
            grip.x = DrawBetween(cell.x1, cell.x2);
            grip.y = DrawBetween(cell.y1, cell.y2);
            ctx.CellPair.push_back(grip);
            ctx.CellPair.push_back(
                {grip.x + kDragLeftPerCellPx * static_cast<int>(i) - kDragLeftPx, grip.y});
            break;
        }
    }
    ctx.MatchTolerance = 0;
    const Rect focus = Offset(kColumnFocus, x, y);
    game.CaptureFocus(focus.x1, focus.y1, focus.x2, focus.y2);
}
