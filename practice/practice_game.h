#pragma once
// The practice game's rules: a round is a start dialog, a hidden-object
// scene, a dialog with Continue, the tile board, the circuit game, the grid
// game, the puzzle, the drag game, the matching pieces, the column game, the
// swap game and the end-of-round dialog, then the next round. Presses and drags come in
// game-area pixels (the picture the page shows); the game answers with what
// they hit, keeps the score and draws its current screen with the composer.
// No input or output of its own.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "screen/image/image.h"
#include "screen/image/template_pack.h"
#include "tools/compose/screen_composer.h"

namespace practice {

enum class PracticeScreen {
    StartDialog,
    Scene,
    SceneDone, // a dialog with Continue
    TileBoard,
    Circuit,
    Grid,   // the empty-cell board
    Puzzle, // a piece board: a piece is taken by a click and laid by the next
    Drag,
    Match,  // a piece board: a piece is dragged to its slot
    Column, // a cell dragged a little left shows its right picture
    Swap,
    RoundEnd,
};

// What one press or drag did.
enum class HitKind {
    Button,  // a dialog button, which moved the game on
    Item,    // a scene item found
    Tile,    // a circuit tile turned, a loose tile taken off the tile board, a grid cell pressed
    Move,    // a swap tile taken off the board, a loose piece laid or moved
    Nothing, // inside the game but on nothing that reacts: costs points
    Outside, // outside the game area: counted, changes nothing
};

struct HitResult {
    HitKind kind = HitKind::Nothing;
    std::string line; // one log line telling what happened
};

// Counts over the whole run, for the log and the tests.
struct PracticeTotals {
    int roundsFinished = 0; // end-of-round dialogs shown
    int lastRoundScore = 0; // the score the last end-of-round dialog showed
    int bestRoundScore = 0;
    int lastRoundTokens = 0;
    int tokensTotal = 0;
    int presses = 0;        // every press the page reported, outside ones too
    int missedPresses = 0;  // HitKind::Nothing
    int outsidePresses = 0; // HitKind::Outside
    int itemsFound = 0;
    int miniGamesSolved = 0;
};

// Where the game area lies in the composed window: the picture the page
// shows is this window's rectangle of kAreaWidth x kAreaHeight.
constexpr Point kAreaOffset{216, 100};
constexpr int kAreaWidth = 848;
constexpr int kAreaHeight = 630;

// Points per found item, swap or loose tile and laid piece, and what a miss
// costs; the score never drops below zero.
constexpr int kItemPoints = 50;
constexpr int kSwapPoints = 20;
constexpr int kLooseTilePoints = 10;
constexpr int kDragPiecePoints = 30;
constexpr int kGridCellPoints = 10;
constexpr int kBoardPiecePoints = 20;
constexpr int kColumnCellPoints = 20;
// The right column stays this long after the last drag before the game
// moves on: the reader drags until it has learnt every cell's picture.
constexpr std::int64_t kColumnSettleMs = 4000;
constexpr int kSolvedGamePoints = 100;
constexpr int kMissPenalty = 10;

class PracticeGame {
  public:
    // The pack draws the screens; it must outlive the game.
    explicit PracticeGame(TemplatePack& pack);

    PracticeScreen screen() const { return screen_; }
    int round() const { return round_; }      // 1 for the first round
    int roundScore() const { return score_; } // the running round's score
    const PracticeTotals& totals() const { return totals_; }
    // Changes with every change of the picture, so the page knows to reload.
    int version() const { return version_; }
    // Items of the scene not yet found.
    std::vector<std::string> ItemsLeft() const;

    // A press and release in game-area pixels: a click when both are the
    // same point, a drag otherwise.
    HitResult Press(Point down, Point up);
    // A press the page saw outside the game area, in page pixels.
    HitResult PressOutside(Point at);
    // The time now, in ms from any fixed start, before each press and
    // between them; a log line when the time moved the game on, else empty.
    std::string Tick(std::int64_t nowMs);

    // The composer's description of the current screen, and its picture:
    // the game area, kAreaWidth x kAreaHeight.
    ScreenSpec Spec() const;
    Image Render();

    // Where the screen's buttons, items and tiles lie, in game-area pixels,
    // for tests that play the game directly.
    std::vector<Point> ButtonCentres() const;
    Point ItemCentre(const std::string& name) const;
    Point CircuitTileCentre(int index) const;
    // The loose tiles still on the tile board.
    std::vector<Point> LooseTileCentres() const;
    // The drag game: where its loose pieces are taken (their middle's x
    // plus the grip the reader reports), and the cells still open for one.
    std::vector<Point> DragPieceGrips() const;
    std::vector<Point> OpenDragCells() const;
    // The grid game's empty cells, in board order.
    std::vector<Point> EmptyGridCells() const;
    // A piece board's loose pieces by number and centre, and piece i's slot.
    std::map<int, Point> LoosePieces() const;
    Point PieceSlot(int piece) const;
    const std::vector<std::string>& circuitTiles() const { return circuit_; }
    const std::vector<std::string>& circuitWire() const { return wire_; }
    const SwapBoard& swapBoard() const { return swap_; }
    // The column game: where its cell i is dragged from, and whether every
    // cell shows its right picture.
    Point ColumnCellCentre(int i) const;
    bool ColumnRight() const;
    // A game-area point of the composed window's point, and back.
    static Point ToArea(Point window);
    // The hidden-object scene's origin, in game-area pixels: a place of the
    // question file plus this is where the page shows it.
    static Point SceneOriginInArea();
    // The picture's version moves on by count, so a page that showed an
    // earlier game takes this one's picture as new.
    void SkipVersions(int count) { version_ += count; }
    static Point ToWindow(Point area);

  private:
    void StartRound();
    void Enter(PracticeScreen next);
    HitResult PressButton(Point at);
    HitResult PressScene(Point at);
    HitResult PressTileBoard(Point at);
    HitResult PressCircuit(Point at);
    HitResult PressGrid(Point at);
    HitResult PressPieces(Point from, Point to, bool drag);
    HitResult DragColumn(Point from, Point to);
    HitResult LayPiece(int piece, Point at);
    int PieceGame() const;
    void StartPieceBoard();
    HitResult DragSwap(Point from, Point to);
    HitResult DragPiece(Point from, Point to);
    HitResult Miss(Point at, const std::string& what);
    Point Origin() const;

    TemplatePack& pack_;
    PracticeScreen screen_ = PracticeScreen::StartDialog;
    int round_ = 0;
    int score_ = 0;
    int version_ = 0;
    std::vector<std::string> found_;
    std::vector<Point> looseTiles_; // relative to the origin
    std::vector<int> dragPieces_;   // x of each loose piece's middle, relative to the origin
    std::vector<int> dragCells_;    // coloured pixels per target cell: full wants a piece
    std::vector<Point> gridEmpty_;  // {column, row} of the cells still empty
    // A piece board's loose pieces (centres relative to the origin), the
    // laid ones, and the one taken by a click, -1 for none.
    std::map<int, Point> loose_;
    std::vector<int> laid_;
    int inHand_ = -1;
    // The window point of the press that finished a board: the reader's next
    // press may still belong to it (the twin of a pair, or a drag back).
    Point echo_ = {-1, -1};
    std::vector<bool> columnRight_; // per cell, top first
    std::int64_t nowMs_ = 0;
    std::int64_t columnMovedMs_ = 0;
    std::vector<std::string> circuit_;
    std::vector<std::string> wire_;
    SwapBoard swap_;
    PracticeTotals totals_;
};

// A name for each screen and kind of hit, for log lines.
const char* ScreenName(PracticeScreen screen);
const char* HitName(HitKind kind);

} // namespace practice
