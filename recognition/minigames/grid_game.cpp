// The grid game: its levels differ in the grid's place and size, told by the
// level's title; one board of empty cells is told by template 327 instead.

#include "recognition/minigames/minigames.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

namespace {

struct GridRow {
    // A key of the title catalogue, not a template number.
    int fingerprint;
    Point firstCell; // relative to the origin
    int rows;
    int columns;
    bool variant13Only;
};

// Tried from the top, and the first title that matches decides. Several levels share a grid: 64,
// 33, 57 and 68 all use 5 rows of 10 from (126, -392).
const GridRow kGrids[] = {
    {62, {100, -450}, 7, 11, false}, {63, {73, -392}, 5, 12, false},
    {64, {126, -392}, 5, 10, false}, {33, {126, -392}, 5, 10, false},
    {65, {100, -450}, 7, 11, false}, {66, {100, -450}, 7, 11, false},
    {47, {100, -450}, 7, 11, false}, {67, {73, -392}, 5, 12, false},
    {57, {126, -392}, 5, 10, false}, {68, {126, -392}, 5, 10, true},
};
constexpr int kVariantWithExtraLevels = 13;

constexpr int kEmptyCellBoardTemplate = 327;
constexpr int kEmptyCellBoardTolerance = 10;
constexpr Point kEmptyCellsFirst{118, -415};
constexpr int kEmptyCellRows = 5;
constexpr int kEmptyCellColumns = 8;
// The grid of a level the title does not name.
constexpr Point kDefaultGridFirst{73, -450};
constexpr int kDefaultGridRows = 7;
constexpr int kDefaultGridColumns = 12;

// With the slot unset nothing is collected, and GridCells stays as empty as ReadGridGame left it.
void Collect(const std::function<void(int, int, int, int)>& collector, int x0, int y0, int rows,
             int columns) {
    if (collector) {
        collector(x0, y0, rows, columns);
    }
}

} // namespace

void ReadGridGame(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    // Emptied before the phase test, so cells of an earlier scan do not outlive the grid phase.
    ctx.GridCells.clear();
    if (ctx.GamePhase != kPhaseGrid) {
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    const Rect gridFocus{x + 46, y - 476, x + 706, y - 92};

    // Must come before the first Matches call, since the fingerprints compared belong to the
    // current template pack's folder.
    titles.Use(ctx.Templates.folder());
    const std::string title = TitleFingerprint(game, true);
    for (const GridRow& row : kGrids) {
        if (row.variant13Only && ctx.SceneVariant != kVariantWithExtraLevels) {
            continue;
        }
        if (titles.Matches(title, row.fingerprint)) {
            // With the origin at (200, 600), fingerprint 63 gives a first cell at (273, 208), 5
            // rows and 12 columns.
            Collect(game.slots.CollectMatchingCells, x + row.firstCell.x, y + row.firstCell.y,
                    row.rows, row.columns);
            game.CaptureFocus(gridFocus.x1, gridFocus.y1, gridFocus.x2, gridFocus.y2);
            // This early return bypasses the reset at the end of the function, so it needs its
            // own.
            ctx.MatchTolerance = 0;
            return;
        }
    }

    // Reached only when no title matched. The tolerance of 10 serves the board search and stays in
    // force while CollectEmptyCells runs.
    ctx.MatchTolerance = kEmptyCellBoardTolerance;
    const Rect board{x + 81, y - 452, x + 669, y - 115};
    if (game.FindTemplateInRegion(game.gameWindow, kEmptyCellBoardTemplate, board)) {
        Collect(game.slots.CollectEmptyCells, x + kEmptyCellsFirst.x, y + kEmptyCellsFirst.y,
                kEmptyCellRows, kEmptyCellColumns);
        game.CaptureFocus(board.x1, board.y1, board.x2, board.y2);
    } else {
        // Back to 0 before collecting, because the default grid's cells are not to be compared
        // with the slack meant for the board template.
        ctx.MatchTolerance = 0;
        Collect(game.slots.CollectMatchingCells, x + kDefaultGridFirst.x, y + kDefaultGridFirst.y,
                kDefaultGridRows, kDefaultGridColumns);
        game.CaptureFocus(gridFocus.x1, gridFocus.y1, gridFocus.x2, gridFocus.y2);
    }
    ctx.MatchTolerance = 0;
}
