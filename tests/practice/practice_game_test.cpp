// The practice game's rules played by hand: buttons move a round on, found
// items leave the scene and its bar, misses cost points, the mini-games
// end when solved and the round ends with its score; presses outside the
// game or malformed moves change nothing but the counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "practice/practice_game.h"

namespace {

using practice::HitKind;
using practice::PracticeGame;
using practice::PracticeScreen;

class PracticeGameTest : public ::testing::Test {
  protected:
    HitKind Click(Point at) { return game.Press(at, at).kind; }

    void PressButton() {
        ASSERT_FALSE(game.ButtonCentres().empty());
        ASSERT_EQ(Click(game.ButtonCentres().front()), HitKind::Button);
    }

    // Finds every item of the scene in bar order.
    void FindAllItems() {
        for (const std::string& name : game.ItemsLeft()) {
            ASSERT_EQ(Click(game.ItemCentre(name)), HitKind::Item) << name;
        }
    }

    // Continues past the scene's end, takes every loose tile, then presses
    // the finished board's patch.
    void ClearTileBoard() {
        ASSERT_EQ(game.screen(), PracticeScreen::SceneDone);
        PressButton();
        ASSERT_EQ(game.screen(), PracticeScreen::TileBoard);
        EXPECT_TRUE(game.Spec().present.empty()); // no patch while tiles lie
        for (const Point& tile : game.LooseTileCentres()) {
            ASSERT_EQ(Click(tile), HitKind::Tile);
        }
        EXPECT_TRUE(game.Spec().tileBoardDone);
        PressButton();
    }

    // Turns each tile until it matches the wire.
    void SolveCircuit() {
        for (int i = 0; i < 45 && game.screen() == PracticeScreen::Circuit; ++i) {
            for (int turn = 0; turn < 4 && game.screen() == PracticeScreen::Circuit &&
                               game.circuitTiles()[i] != game.circuitWire()[i];
                 ++turn) {
                ASSERT_EQ(Click(game.CircuitTileCentre(i)), HitKind::Tile);
            }
        }
    }

    // Presses the grid's empty cells in pairs as the reader does, a cell it
    // picks and then the first one, so the last pair presses one cell twice:
    // its twin lands on the next screen and must do nothing there.
    void FillGrid() {
        ASSERT_EQ(game.screen(), PracticeScreen::Grid);
        while (game.screen() == PracticeScreen::Grid) {
            const std::vector<Point> cells = game.EmptyGridCells();
            ASSERT_EQ(Click(cells.back()), HitKind::Tile);
            ASSERT_EQ(Click(cells.front()), HitKind::Tile);
        }
        EXPECT_EQ(game.screen(), PracticeScreen::Puzzle);
        EXPECT_EQ(game.LoosePieces().size(), 3u);
    }

    // Lays the puzzle's loose pieces as the reader moves them: a click on
    // the piece, one on its slot and a drag back from the slot, whose last
    // one lands on the next screen and must do nothing there.
    void LayPuzzlePieces() {
        ASSERT_EQ(game.screen(), PracticeScreen::Puzzle);
        while (game.screen() == PracticeScreen::Puzzle) {
            const auto [piece, at] = *game.LoosePieces().begin();
            const Point slot = game.PieceSlot(piece);
            ASSERT_EQ(Click(at), HitKind::Tile);
            ASSERT_EQ(Click(slot), HitKind::Move);
            ASSERT_EQ(game.Press(slot, at).kind, HitKind::Tile);
        }
        EXPECT_EQ(game.screen(), PracticeScreen::Drag);
        EXPECT_EQ(game.DragPieceGrips().size(), 3u);
    }

    // Drags the matching pieces to their slots.
    void LayMatchPieces() {
        ASSERT_EQ(game.screen(), PracticeScreen::Match);
        EXPECT_EQ(game.LoosePieces().size(), 3u);
        while (game.screen() == PracticeScreen::Match) {
            const auto [piece, at] = *game.LoosePieces().begin();
            ASSERT_EQ(game.Press(at, game.PieceSlot(piece)).kind, HitKind::Move);
        }
        EXPECT_EQ(game.screen(), PracticeScreen::Column);
    }

    // Drags each column cell left as the reader does, some twice, at one
    // drag a second from nowMs; the right column moves on only once it has
    // been left alone long enough. Answers the time it moved on.
    std::int64_t RightenColumn(std::int64_t nowMs) {
        EXPECT_EQ(game.screen(), PracticeScreen::Column);
        for (int i = 0; i < 4; ++i) {
            const Point c = game.ColumnCellCentre(i);
            for (int again = 0; again < 2; ++again) {
                nowMs += 1000;
                EXPECT_EQ(game.Tick(nowMs), "");
                EXPECT_EQ(game.Press(c, {c.x + 4 * i - 23, c.y}).kind, HitKind::Move);
            }
        }
        EXPECT_TRUE(game.ColumnRight());
        EXPECT_EQ(game.Tick(nowMs + practice::kColumnSettleMs - 1), "");
        EXPECT_EQ(game.screen(), PracticeScreen::Column);
        EXPECT_NE(game.Tick(nowMs + practice::kColumnSettleMs), "");
        EXPECT_EQ(game.screen(), PracticeScreen::Swap);
        return nowMs + practice::kColumnSettleMs;
    }

    // Lays each loose piece in an open cell.
    void LayDragPieces() {
        ASSERT_EQ(game.screen(), PracticeScreen::Drag);
        ASSERT_EQ(game.DragPieceGrips().size(), game.OpenDragCells().size());
        while (game.screen() == PracticeScreen::Drag) {
            ASSERT_EQ(game.Press(game.DragPieceGrips().back(), game.OpenDragCells().front()).kind,
                      HitKind::Move);
        }
    }

    // Drags tiles off the swap board, each move found by trying every tile
    // and direction on a copy of the board.
    int ClearSwapBoard() {
        int moves = 0;
        const Point o = DefaultOrigin(17);
        while (game.screen() == PracticeScreen::Swap && moves < 20) {
            const SwapBoard& b = game.swapBoard();
            bool moved = false;
            for (int r = 0; r < SwapBoardRows(b) && !moved; ++r) {
                for (int c = 0; c < SwapBoardColumns(b) && !moved; ++c) {
                    for (int span = 1; span < 6 && !moved; ++span) {
                        const Point from = SwapTileCentre(b, o, r, c);
                        const Point to{from.x + span * b.step.x, from.y};
                        const Point back{from.x - span * b.step.x, from.y};
                        for (Point target : {to, back}) {
                            SwapBoard trial = b;
                            if (!moved && ApplySwapDrag(trial, o, from, target)) {
                                EXPECT_EQ(game.Press(PracticeGame::ToArea(from),
                                                     PracticeGame::ToArea(target))
                                              .kind,
                                          HitKind::Move);
                                moved = true;
                            }
                        }
                    }
                }
            }
            if (!moved) {
                break;
            }
            ++moves;
        }
        return moves;
    }

    TemplatePack pack{VELMORA_PACK_DIR};
    PracticeGame game{pack};
};

TEST_F(PracticeGameTest, ARoundFromTheStartDialogToTheNextRound) {
    EXPECT_EQ(game.round(), 1);
    EXPECT_EQ(game.screen(), PracticeScreen::StartDialog);
    PressButton();
    ASSERT_EQ(game.screen(), PracticeScreen::Scene);

    // A found item leaves the bar and the picture.
    const std::string first = game.ItemsLeft().front();
    const Image before = game.Render();
    ASSERT_EQ(Click(game.ItemCentre(first)), HitKind::Item);
    EXPECT_EQ(game.roundScore(), practice::kItemPoints);
    const std::vector<std::string> left = game.ItemsLeft();
    const std::vector<std::string> bar = game.Spec().itemNames;
    EXPECT_EQ(std::count(left.begin(), left.end(), first), 0);
    EXPECT_EQ(bar, left);
    const Point at = game.ItemCentre(first);
    EXPECT_NE(before.pixel(at.x, at.y), game.Render().pixel(at.x, at.y));

    // The same spot again holds nothing now, and costs points.
    EXPECT_EQ(Click(at), HitKind::Nothing);
    EXPECT_EQ(game.roundScore(), practice::kItemPoints - practice::kMissPenalty);

    FindAllItems();
    ClearTileBoard();
    ASSERT_EQ(game.screen(), PracticeScreen::Circuit);
    SolveCircuit();
    FillGrid();
    LayPuzzlePieces();
    LayDragPieces();
    LayMatchPieces();
    RightenColumn(0);
    ASSERT_EQ(game.screen(), PracticeScreen::Swap);
    EXPECT_EQ(ClearSwapBoard(), 6);
    ASSERT_EQ(game.screen(), PracticeScreen::RoundEnd);

    const int expected = 12 * practice::kItemPoints - practice::kMissPenalty +
                         6 * practice::kLooseTilePoints + 5 * practice::kGridCellPoints +
                         6 * practice::kBoardPiecePoints + 3 * practice::kDragPiecePoints +
                         4 * practice::kColumnCellPoints + 8 * practice::kSolvedGamePoints +
                         6 * practice::kSwapPoints;
    EXPECT_EQ(game.totals().roundsFinished, 1);
    EXPECT_EQ(game.totals().lastRoundScore, expected);
    EXPECT_EQ(game.totals().miniGamesSolved, 8);
    EXPECT_EQ(game.totals().missedPresses, 1);
    EXPECT_EQ(game.Spec().score, std::to_string(expected));
    EXPECT_EQ(game.Spec().tokens, std::to_string(game.totals().lastRoundTokens));

    PressButton();
    EXPECT_EQ(game.round(), 2);
    EXPECT_EQ(game.screen(), PracticeScreen::StartDialog);
    EXPECT_EQ(game.roundScore(), 0);
    PressButton();
    EXPECT_EQ(game.ItemsLeft().size(), 12u);
    EXPECT_EQ(game.Spec().sceneIndex, 1);
}

TEST_F(PracticeGameTest, StrayPressesChangeNothingButTheirCounts) {
    struct Case {
        const char* name;
        Point down;
        Point up;
        HitKind kind;
    };
    const Point ok = game.ButtonCentres().front();
    const Case cases[] = {
        {"left of the game", {-5, 100}, {-5, 100}, HitKind::Outside},
        {"below the game",
         {100, practice::kAreaHeight},
         {100, practice::kAreaHeight},
         HitKind::Outside},
        {"beside the button", {ok.x + 150, ok.y}, {ok.x + 150, ok.y}, HitKind::Nothing},
        {"a drag from the button", ok, {ok.x + 40, ok.y}, HitKind::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game.Press(c.down, c.up).kind, c.kind);
        EXPECT_EQ(game.screen(), PracticeScreen::StartDialog);
        EXPECT_EQ(game.roundScore(), 0); // never below zero
    }
    EXPECT_EQ(game.PressOutside({900, 20}).kind, HitKind::Outside);
    EXPECT_EQ(game.totals().outsidePresses, 3);
    EXPECT_EQ(game.totals().missedPresses, 2);
    EXPECT_EQ(game.totals().presses, 5);
}

TEST_F(PracticeGameTest, MiniGamesIgnoreTheWrongKindOfMove) {
    PressButton();
    FindAllItems();
    PressButton(); // Continue
    ASSERT_EQ(game.screen(), PracticeScreen::TileBoard);
    // The finished board's patch does nothing while tiles lie.
    const Point patch = game.ButtonCentres().front();
    EXPECT_EQ(Click(patch), HitKind::Nothing);
    EXPECT_EQ(game.LooseTileCentres().size(), 6u);
    for (const Point& tile : game.LooseTileCentres()) {
        ASSERT_EQ(Click(tile), HitKind::Tile);
    }
    PressButton();
    ASSERT_EQ(game.screen(), PracticeScreen::Circuit);
    const auto tiles = game.circuitTiles();
    const Point tile = game.CircuitTileCentre(40);
    EXPECT_EQ(game.Press(tile, {tile.x + 64, tile.y}).kind, HitKind::Nothing);
    EXPECT_EQ(Click({5, 5}), HitKind::Nothing); // above the board
    EXPECT_EQ(game.circuitTiles(), tiles);

    SolveCircuit();
    ASSERT_EQ(game.screen(), PracticeScreen::Grid);
    // A grid cell fills by a click; a press between cells or a drag fills
    // none, and a filled cell takes another press without harm.
    const Point cell = game.EmptyGridCells().front();
    EXPECT_EQ(Click({cell.x + 37, cell.y}), HitKind::Nothing);
    EXPECT_EQ(game.Press(cell, {cell.x + 75, cell.y}).kind, HitKind::Nothing);
    EXPECT_EQ(game.EmptyGridCells().size(), 5u);
    EXPECT_EQ(Click(cell), HitKind::Tile);
    const int score = game.roundScore();
    EXPECT_EQ(Click(cell), HitKind::Tile);
    EXPECT_EQ(game.roundScore(), score);
    EXPECT_EQ(game.EmptyGridCells().size(), 4u);
    FillGrid();

    // A piece put down beside its slot lies loose there and can be taken
    // again; a press or drag from nothing moves nothing.
    const auto [piece, loose] = *game.LoosePieces().begin();
    const Point slot = game.PieceSlot(piece);
    const Point beside{slot.x + 20, slot.y};
    EXPECT_EQ(game.Press(loose, beside).kind, HitKind::Move);
    EXPECT_EQ(game.LoosePieces().at(piece), beside);
    EXPECT_EQ(Click(loose), HitKind::Nothing);
    EXPECT_EQ(game.Press(loose, slot).kind, HitKind::Nothing);
    EXPECT_EQ(game.LoosePieces().size(), 3u);
    LayPuzzlePieces();

    ASSERT_EQ(game.screen(), PracticeScreen::Drag);
    // A piece only goes into a cell that shows the colour, and only by a drag.
    const Point grip = game.DragPieceGrips().front();
    const Point open = game.OpenDragCells().front();
    EXPECT_EQ(Click(grip), HitKind::Nothing);
    EXPECT_EQ(game.Press(grip, {open.x + 59, open.y}).kind, HitKind::Nothing);
    EXPECT_EQ(game.Press({grip.x, grip.y - 60}, open).kind, HitKind::Nothing);
    EXPECT_EQ(game.DragPieceGrips().size(), 3u);
    LayDragPieces();
    LayMatchPieces();

    // The column: a click, a drag the wrong way or from beside a cell turns
    // nothing; a wrong column stays however long it is left alone, and a
    // right cell's picture is one the reader has never seen.
    const Point top = game.ColumnCellCentre(0);
    const Image wrong = game.Render();
    EXPECT_EQ(Click(top), HitKind::Nothing);
    EXPECT_EQ(game.Press(top, {top.x + 20, top.y}).kind, HitKind::Nothing);
    EXPECT_EQ(game.Press({top.x - 15, top.y}, {top.x - 35, top.y}).kind, HitKind::Nothing);
    EXPECT_EQ(game.Tick(60000), "");
    EXPECT_EQ(game.screen(), PracticeScreen::Column);
    EXPECT_EQ(game.Press(top, {top.x - 23, top.y}).kind, HitKind::Move);
    EXPECT_NE(game.Render().pixel(top.x, top.y), wrong.pixel(top.x, top.y));
    RightenColumn(60000);

    ASSERT_EQ(game.screen(), PracticeScreen::Swap);
    const Point o = DefaultOrigin(17);
    const Point corner = PracticeGame::ToArea(SwapTileCentre(game.swapBoard(), o, 0, 0));
    EXPECT_EQ(Click(corner), HitKind::Nothing);
    // One cell is too short a drag for a sample row of three.
    EXPECT_EQ(game.Press(corner, {corner.x + game.swapBoard().step.x, corner.y}).kind,
              HitKind::Nothing);
    EXPECT_EQ(SwapTilesLeft(game.swapBoard()), 6);
}

} // namespace
