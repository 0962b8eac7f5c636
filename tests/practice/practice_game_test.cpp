// The practice game's rules played by hand: buttons move a round on, found
// items leave the scene and its bar, misses cost points, the mini-games
// end when solved and the round ends with its score; presses outside the
// game or malformed moves change nothing but the counts.

#include <gtest/gtest.h>

#include <algorithm>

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
    LayDragPieces();
    ASSERT_EQ(game.screen(), PracticeScreen::Swap);
    EXPECT_EQ(ClearSwapBoard(), 6);
    ASSERT_EQ(game.screen(), PracticeScreen::RoundEnd);

    const int expected = 12 * practice::kItemPoints - practice::kMissPenalty +
                         6 * practice::kLooseTilePoints + 3 * practice::kDragPiecePoints +
                         4 * practice::kSolvedGamePoints + 6 * practice::kSwapPoints;
    EXPECT_EQ(game.totals().roundsFinished, 1);
    EXPECT_EQ(game.totals().lastRoundScore, expected);
    EXPECT_EQ(game.totals().miniGamesSolved, 4);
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
    ASSERT_EQ(game.screen(), PracticeScreen::Drag);
    // A piece only goes into a cell that shows the colour, and only by a drag.
    const Point grip = game.DragPieceGrips().front();
    const Point open = game.OpenDragCells().front();
    EXPECT_EQ(Click(grip), HitKind::Nothing);
    EXPECT_EQ(game.Press(grip, {open.x + 59, open.y}).kind, HitKind::Nothing);
    EXPECT_EQ(game.Press({grip.x, grip.y - 60}, open).kind, HitKind::Nothing);
    EXPECT_EQ(game.DragPieceGrips().size(), 3u);
    LayDragPieces();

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
