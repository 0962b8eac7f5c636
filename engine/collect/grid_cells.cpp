/*
 * Both collectors walk a grid of window positions row by row and refill the context's GridCells,
 * from which the engine draws its click targets. CollectEmptyCells looks for one template near
 * each centre. CollectMatchingCells has no template: it captures parts of each cell and searches
 * for them around the neighbours, after testing the gap to the left for colours. The searches rely
 * on the shared MatchTolerance, set before them and put back to 0, while colour counts receive
 * their tolerance as an argument.
 */
#include "engine/collect/grid_cells.h"

#include <optional>
#include <vector>

#include "screen/game_screen.h"

namespace {

constexpr int kEmptyCellTemplate = 328;
constexpr int kEmptyCellTolerance = 10;
constexpr int kEmptyCellPitchX = 75;
constexpr int kEmptyCellPitchY = 68;
constexpr int kEmptyCellReachPx = 15;

constexpr int kCellPitchPx = 55;
constexpr int kCompareTolerance = 25;
constexpr int kGapMarkHalfPx = 5;
// Gap colours: the mark of a cleared gap, the exceptions of two scene
// variants, and the colour that means "not cleared" unless variant 2's own
// mark shows.
constexpr Colour kGapMark = 0x981C0B;
constexpr Colour kVariant8Gap = 0x2BF0FF;
constexpr Colour kVariant12Gap = 0x0021F0;
constexpr Colour kGapBlocked = 0x7F19C4;
constexpr Colour kVariant2Gap = 0x2998FB;
constexpr int kGapTolerance = 25;
constexpr int kVariant2GapTolerance = 14;
// The pair colour in the corners between cells, and how much of it counts.
constexpr Colour kPairCorner = 0x557FA5;
constexpr int kLeftCornerTolerance = 20;
constexpr int kLowerCornerTolerance = 30;
constexpr int kCornerMinPixels = 5;

Rect Shifted(const Rect& r, int dx, int dy) {
    return {r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy};
}

} // namespace

void CollectEmptyCells(GameScreen& game, int x0, int y0, int rows, int columns) {
    Context& ctx = game.context();
    ctx.GridCells.clear();
    for (int r = 0; r < rows; ++r) {
        for (int q = 0; q < columns; ++q) {
            const int cx = x0 + kEmptyCellPitchX * q;
            const int cy = y0 + kEmptyCellPitchY * r;
            ctx.MatchTolerance = kEmptyCellTolerance;
            // The search squares reach 15 px from each centre, well inside the 75 x 68 pitch, so
            // they do not overlap and a cell is not collected twice.
            if (auto at =
                    game.FindTemplateInRegion(game.gameWindow, kEmptyCellTemplate,
                                              {cx - kEmptyCellReachPx, cy - kEmptyCellReachPx,
                                               cx + kEmptyCellReachPx, cy + kEmptyCellReachPx})) {
                ctx.GridCells.push_back(*at);
            }
            ctx.MatchTolerance = 0;
        }
    }
}

void CollectMatchingCells(GameScreen& game, int x0, int y0, int rows, int columns) {
    Context& ctx = game.context();
    ctx.GridCells.clear();
    std::vector<Point> spare;
    const WindowId window = game.gameWindow;
    auto count = [&](Colour colour, const Rect& r, int tolerance) {
        return game.CountColour(window, colour, r, tolerance);
    };
    for (int r = 0; r < rows; ++r) {
        for (int q = 0; q < columns; ++q) {
            const int cx = x0 + kCellPitchPx * q;
            const int cy = y0 + kCellPitchPx * r;
            const Rect coreRect{cx - 5, cy - 5, cx + 4, cy + 2};
            const Image core = game.CaptureRegion(window, coreRect);
            // The right part spans cx + 3 to cx + 12 and the lower part cy to cy + 7: two further
            // chances when the middles differ.
            const Image right = game.CaptureRegion(window, Shifted(coreRect, 8, 0));
            const Image down = game.CaptureRegion(window, Shifted(coreRect, 0, 5));
            // The cell, or its part right of or below the middle, somewhere in r.
            auto findIn = [&](const Rect& neighbour) -> std::optional<Point> {
                // The first match wins. The region moves by the same offset as the part, so each
                // part is sought at its own place in the neighbour; the point is returned without
                // undoing that shift.
                if (auto m = game.FindBitmapInRegion(window, core, neighbour)) {
                    return m;
                }
                if (auto m = game.FindBitmapInRegion(window, right, Shifted(neighbour, 8, 0))) {
                    return m;
                }
                return game.FindBitmapInRegion(window, down, Shifted(neighbour, 0, 5));
            };
            const Rect upperCorner{cx - 25, cy - 23, cx - 20, cy - 18};

            // Looking only left and down covers each adjoining pair once: 3 rows of 4 cells give 9
            // pairs sideways and 8 downwards.
            if (q > 0) {
                ctx.MatchTolerance = kCompareTolerance;
                const Rect gap{cx - 23, cy - 5, cx - 5, cy + 5};
                bool gapMark = false;
                // The cleared mark counts unless variant 8 or 12 also shows its own colour in the
                // gap. A gap excepted here still goes through the next tests, so kGapBlocked can
                // make it a target.
                if (count(kGapMark, gap, kGapTolerance) != 0 &&
                    !(ctx.SceneVariant == 8 && count(kVariant8Gap, gap, kGapTolerance) != 0) &&
                    !(ctx.SceneVariant == 12 && count(kVariant12Gap, gap, kGapTolerance) != 0)) {
                    gapMark = true;
                } else if (count(kGapBlocked, gap, kGapTolerance) == 0) {
                    gapMark = false;
                } else {
                    // Reached only when kGapBlocked shows: the gap is then a target, except in
                    // variant 2 with that variant's colour present.
                    gapMark = !(ctx.SceneVariant == 2 &&
                                count(kVariant2Gap, gap, kVariant2GapTolerance) != 0);
                }
                if (gapMark) {
                    // For a cell centred at (300, 200) the gap is (277, 195)-(295, 205) and the
                    // target (284, 198). A gap target also skips the comparison with the left
                    // neighbour.
                    const Point mark{cx - 16, cy - 2};
                    ctx.GridCells.push_back(mark);
                    game.DrawFrameOnWindow(window,
                                           {mark.x - kGapMarkHalfPx, mark.y - kGapMarkHalfPx,
                                            mark.x + kGapMarkHalfPx, mark.y + kGapMarkHalfPx});
                } else if (auto m = findIn({cx - 60, cy - 5, cx - 50, cy + 5})) {
                    // This cell's upper-left corner, or the left neighbour's 55 px away, must hold
                    // at least six pixels of the pair colour.
                    const bool paired =
                        count(kPairCorner, upperCorner, kLeftCornerTolerance) > kCornerMinPixels ||
                        count(kPairCorner, {cx - 80, cy - 23, cx - 75, cy - 18},
                              kLeftCornerTolerance) > kCornerMinPixels;
                    (paired ? ctx.GridCells : spare).push_back(*m);
                }
            }
            if (r < rows - 1) {
                ctx.MatchTolerance = kCompareTolerance;
                if (auto m = findIn({cx - 5, cy + 50, cx + 5, cy + 60})) {
                    // The same test for the pair below, on this cell's corner and the one 55 px
                    // lower, at the looser tolerance of 30.
                    const bool paired =
                        count(kPairCorner, upperCorner, kLowerCornerTolerance) > kCornerMinPixels ||
                        count(kPairCorner, {cx - 25, cy + 32, cx - 20, cy + 37},
                              kLowerCornerTolerance) > kCornerMinPixels;
                    (paired ? ctx.GridCells : spare).push_back(*m);
                }
            }
            ctx.MatchTolerance = 0;
        }
    }
    // A single target anywhere discards all spares. Points are not compared, so a cell matched
    // from both its right and its upper neighbour can be listed twice.
    if (ctx.GridCells.empty()) {
        ctx.GridCells = spare;
    }
}
