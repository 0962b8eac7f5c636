/*
 * Plays practice rounds: it holds one current screen with its board state, judges presses against
 * it and draws the matching picture. Press takes client-area points, converts them to window
 * points and passes them to the screen's handler, which scores and moves on through Enter. A round
 * runs start dialog, scene, scene done, tile board, circuit, grid, puzzle, drag, match, column,
 * swap, round end. The column is left through Tick, which must therefore be called regularly with
 * the time. Spec describes the same state for Render, so drawing and hit tests must share origins
 * and constants.
 */
#include "practice/practice_game.h"

#include <algorithm>
#include <cstdlib>

#include "screen/image/bitmap_ops.h"
#include "state/game_phase.h"
#include "state/signature.h"
#include "tools/packgen/board_pictures.h"
#include "tools/packgen/practice_scenes.h"

namespace practice {
namespace {

// The screens' buttons by signature position, as the composer places them.
const std::vector<int>& ButtonsOf(PracticeScreen screen) {
    // The lists are static because a reference to one is returned. PressButton, ButtonCentres and
    // Spec all read them, so a button added here is drawn, reported and pressable together.
    static const std::vector<int> none;
    static const std::vector<int> start = {kPosDialogOk};
    static const std::vector<int> roundEnd = {kPosMainButton, kPosConfirmButton, kPosFrameEdge};
    static const std::vector<int> tileBoard = {kPosTile};
    static const std::vector<int> sceneDone = {kPosContinueButton};
    switch (screen) {
    case PracticeScreen::StartDialog:
        return start;
    case PracticeScreen::RoundEnd:
        return roundEnd;
    case PracticeScreen::TileBoard:
        return tileBoard;
    case PracticeScreen::SceneDone:
        return sceneDone;
    default:
        return none;
    }
}

// A dialog button reaches beyond the word the game is found by: its extent
// around the word's centre, by signature position.
Rect ButtonExtent(int position) {
    // Every position listed in ButtonsOf needs a case here: the default accepts a press on the
    // centre pixel alone. An extent need not contain its centre; that of kPosFrameEdge begins 23
    // pixels to the right of it.
    switch (position) {
    case kPosDialogOk:
        return {-31, -12, 31, 12};
    case kPosConfirmButton:
        return {-37, -10, 37, 10};
    case kPosMainButton:
        return {-50, -13, 70, 13};
    case kPosFrameEdge:
        return {23, -8, 85, 9}; // the stripes beside their edge slice
    case kPosTile:
        return {-32, -23, 32, 24}; // the finished tile board's patch
    case kPosContinueButton:
        return {-117, -16, 41, 15}; // the word sits at the button's right end
    default:
        return {0, 0, 0, 0};
    }
}

// Maps a screen to the phase whose origin and element places it uses. Seven boards share
// kPhaseMiniGame and so one origin; what tells them apart in the picture is set in Spec.
int PhaseOf(PracticeScreen screen) {
    switch (screen) {
    case PracticeScreen::StartDialog:
        return kPhaseOkDialog;
    case PracticeScreen::Scene:
        return kPhaseScene;
    case PracticeScreen::SceneDone:
        return kPhaseContinue;
    case PracticeScreen::TileBoard:
        return kPhaseTileBoard;
    case PracticeScreen::Circuit:
    case PracticeScreen::Grid:
    case PracticeScreen::Puzzle:
    case PracticeScreen::Match:
    case PracticeScreen::Column:
    case PracticeScreen::Drag:
    case PracticeScreen::Swap:
        return kPhaseMiniGame;
    case PracticeScreen::RoundEnd:
        return kPhaseMainYesDialog;
    }
    return kPhaseNone;
}

// The circuit level: its emblem (start tile 36, end tile 8) and stub colour.
constexpr int kCircuitEmblem = 287;
constexpr Colour kCircuitStub = 0x959595;
constexpr Colour kCircuitOtherStub = 0x6659D1;
// Centre of tile 0 relative to the screen's origin; negative y lies above it. With the 64 pixel
// pitch, tile 44 (column 8, row 4) is at 118 + 512 = 630, -411 + 256 = -155.
constexpr Point kFirstCircuitTile{118, -411};
constexpr int kCircuitPitchPx = 64;
// A tile reaches 31 pixels either side of its centre, 63 in all, which leaves one pixel of the 64
// pixel pitch between neighbours.
constexpr int kCircuitHalfTilePx = 31;
constexpr int kCircuitColumns = 9;
constexpr int kCircuitRows = 5;
constexpr int kSwapEmblem = 329;

// The grid game's empty-cell board (emblem 286): the cells, {column, row},
// that start empty, and how far from a cell's centre a press still hits it.
constexpr int kGridEmblem = 286;
const Point kGridEmptyCells[] = {{1, 0}, {6, 3}, {3, 2}, {0, 4}, {7, 1}};
// Measured on each axis separately, so the part of a cell that takes a press is a square of 41 by
// 41 pixels.
constexpr int kGridCellReachPx = 20;
constexpr int kGridColumns = 8;
constexpr int kGridRows = 5;

// The piece boards: the puzzle of picture 0 in 24 pieces (emblem 288, title
// 23) and the matching pieces of picture 0 in 32 (title 20, the mini-game
// mark). Most pieces start laid so a board takes a few moves; a press this
// close to a piece's centre takes it.
constexpr int kPuzzleEmblem = 288;
constexpr int kPuzzleTitle = 23;
constexpr int kPuzzlePieces = 24;
constexpr int kMatchTitle = 20;
constexpr int kMatchPieces = 32;
// The pieces with the highest numbers start loose: 21 to 23 of the puzzle's 24, 29 to 31 of the
// matching game's 32.
constexpr int kLoosePiecesAtStart = 3;
constexpr int kPieceReachPx = 9;
// The column game (emblem 333): the four-cell column. A wrong cell shows a
// picture no round ever takes as right; each round's right pictures are new,
// so the reader, which learns the picture it sees after a drag, learns only
// right ones, and its last drag always leaves a new picture to learn.
constexpr int kColumnEmblem = 333;
constexpr int kColumnCells = 4;
// Wrong cells show pictures 0 to 3, so starting the right ones at 20 keeps the two ranges apart.
constexpr int kFirstRightPicture = 20;
// With four cells a round, the right pictures start over after 1200 / 4 = 300 rounds.
constexpr int kPicturesBeforeRepeat = 1200;
// The reader's drag ends 11 to 23 pixels left of its grip.
constexpr int kColumnDragMinPx = 5;
constexpr int kColumnDragMaxPx = 30;

// Picks a cell's picture from its round and number alone, so drawing the same state again gives
// the same picture. In round 1 the right picture of cell 2 is 20 + (1 * 4 + 2) % 1200 = 26, and
// while wrong the cell shows picture 2.
Image ColumnPicture(int round, int cell, bool right) {
    if (!right) {
        return skin::StrangerCellPicture(cell);
    }
    return skin::StrangerCellPicture(kFirstRightPicture +
                                     (round * kColumnCells + cell) % kPicturesBeforeRepeat);
}

// How close to the finishing press the reader's next press counts as its echo.
constexpr int kEchoReachPx = 9;

// The tile board's loose tiles, relative to the origin, inside the board the
// collector searches. Its origin sits further up and left than the other
// screens' so that the board below it and the done mark right of it are
// inside the picture.
const Point kLooseTiles[] = {{300, 80}, {420, 130}, {330, 200}, {400, 290}, {290, 370}, {380, 440}};
// Origin and LooseTileCentres both add this shift; if one left it out, the reported tile centres
// would no longer match the places where PressTileBoard finds the tiles.
constexpr Point kTileBoardShift{-50, -160};

// The drag game's level (emblem 377: six cells 59 apart, a cell wants all 81
// of its pixels in the colour), its loose pieces and the cells open for them.
constexpr int kDragEmblem = 377;
constexpr Colour kDragColour = 0x3577AF;
constexpr int kDragStepPx = 59;
constexpr int kDragFullPx = 81;
const int kDragPieces[] = {150, 300, 480};
// Cells 0, 2 and 5 are open, one for each loose piece. The two counts must stay equal, because the
// game ends when the pieces run out.
const int kDragCells[] = {kDragFullPx, 0, kDragFullPx, 0, 0, kDragFullPx};
// The reader takes a piece this far right of its middle; the piece reaches
// kDragPieceHalfPx either side of it.
constexpr int kDragGripPx = 20;
constexpr int kDragPieceHalfPx = 24;
// Far less than half the 59 pixel step between cells, so a release point can match no more than
// one cell.
constexpr int kDragCellReachPx = 6;
constexpr int kLooseTileHalfWidth = 9;
constexpr int kLooseTileHalfHeight = 11;

// A press this close to an item's centre finds it (the item's disc is 9).
constexpr int kItemReachPx = 11;
// A press and release further apart than this is a drag.
constexpr int kClickSlackPx = 3;

// One click turns a tile a quarter clockwise: left goes up, up goes right.
std::string Turned(const std::string& code) {
    // A code holds one digit each for left, up, right and down, 1 where the wire leaves the tile.
    // "1100" (left and up) becomes "0110" (up and right). Four turns give the first code back, and
    // a straight is the same again after two.
    return {code[3], code[0], code[1], code[2]};
}

// The wire from the start along the bottom row and up the last column.
std::vector<std::string> Wire() {
    // Tiles are numbered row by row, nine to a row, so 36 starts the bottom row and 8 ends the top
    // one. Tiles off the wire keep "0000", which no turn changes, so they match however often they
    // are pressed.
    std::vector<std::string> wire(kCircuitColumns * kCircuitRows, "0000");
    for (int i = 36; i <= 43; ++i) {
        wire[static_cast<std::size_t>(i)] = "1010";
    }
    // The bottom right corner joins the row on its left to the column above it.
    wire[44] = "1100";
    for (int i : {35, 26, 17}) {
        wire[static_cast<std::size_t>(i)] = "0101";
    }
    // The top right tile joins the column below it to the right edge, where the wire ends.
    wire[8] = "0011";
    return wire;
}

// Row comes first here, the other way round from the {column, row} points of kGridEmptyCells.
struct TilePlace {
    int row;
    int column;
    int kind;
};

// Builds the same starting board for every round: all places at -1, then eight tiles, three of
// kind 0, three of kind 1 and two of kind 4.
SwapBoard FreshSwapBoard() {
    SwapBoard b = SwapBoardFor(SwapLayout{});
    b.samples = {{0, 0, 0, -1, -1, -1}, {1, 1, 1, 1, -1, -1}};
    b.tiles.assign(static_cast<std::size_t>(SwapBoardRows(b)),
                   std::vector<int>(static_cast<std::size_t>(SwapBoardColumns(b)), -1));
    const TilePlace tiles[] = {{0, 0, 0}, {4, 4, 0}, {8, 7, 0}, {1, 6, 1},
                               {6, 1, 1}, {3, 3, 1}, {5, 5, 4}, {2, 0, 4}};
    // The places are written without a range check, so the default SwapLayout must give at least 9
    // rows and 8 columns: the tile at row 8, column 7 reaches furthest.
    for (const TilePlace& t : tiles) {
        b.tiles[static_cast<std::size_t>(t.row)][static_cast<std::size_t>(t.column)] = t.kind;
    }
    return b;
}

std::string PointText(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Round 1 takes scene 0 and the scenes repeat when they run out. The max keeps a round below 1
// from turning into a huge unsigned index. Spec works out its scene index in the same way, and the
// two must agree or presses would be judged against another scene than the one drawn.
const skin::PracticeScene& SceneOfRound(int round) {
    const auto& scenes = skin::PracticeScenes();
    return scenes[static_cast<std::size_t>(std::max(0, round - 1)) % scenes.size()];
}

} // namespace

// These names go into the result lines of the presses; a value without a case gives "?".
const char* ScreenName(PracticeScreen screen) {
    switch (screen) {
    case PracticeScreen::StartDialog:
        return "start-dialog";
    case PracticeScreen::Scene:
        return "scene";
    case PracticeScreen::SceneDone:
        return "scene-done";
    case PracticeScreen::TileBoard:
        return "tile-board";
    case PracticeScreen::Circuit:
        return "circuit";
    case PracticeScreen::Grid:
        return "grid";
    case PracticeScreen::Puzzle:
        return "puzzle";
    case PracticeScreen::Match:
        return "match-pieces";
    case PracticeScreen::Column:
        return "column";
    case PracticeScreen::Drag:
        return "drag";
    case PracticeScreen::Swap:
        return "swap";
    case PracticeScreen::RoundEnd:
        return "round-end";
    }
    return "?";
}

const char* HitName(HitKind kind) {
    switch (kind) {
    case HitKind::Button:
        return "button";
    case HitKind::Item:
        return "item";
    case HitKind::Tile:
        return "tile";
    case HitKind::Move:
        return "move";
    case HitKind::Nothing:
        return "nothing";
    case HitKind::Outside:
        return "outside";
    }
    return "?";
}

// Starting a round here gives the object a screen and full boards from the beginning, so Press,
// Spec and Render work straight after construction.
PracticeGame::PracticeGame(TemplatePack& pack) : pack_(pack) {
    StartRound();
}

// The window picture is larger than the client area, which begins at kAreaOffset in it. Callers
// give and receive area points, while origins and hit tests are in window points; ToWindow is the
// way back.
Point PracticeGame::ToArea(Point window) {
    return {window.x - kAreaOffset.x, window.y - kAreaOffset.y};
}

Point PracticeGame::SceneOriginInArea() {
    return ToArea(DefaultOrigin(kPhaseScene));
}

Point PracticeGame::ToWindow(Point area) {
    return {area.x + kAreaOffset.x, area.y + kAreaOffset.y};
}

// The origin of the screen now showing, in window points. Methods that name DefaultOrigin with a
// fixed phase instead give the same answer whatever screen is up.
Point PracticeGame::Origin() const {
    const Point o = DefaultOrigin(PhaseOf(screen_));
    if (screen_ == PracticeScreen::TileBoard) {
        return {o.x + kTileBoardShift.x, o.y + kTileBoardShift.y};
    }
    return o;
}

// Puts every board but the piece boards back to its start, even those the round reaches much
// later, and ends on the start dialog. The piece boards are set up by StartPieceBoard when they
// are entered. The totals run on from round to round.
void PracticeGame::StartRound() {
    ++round_;
    score_ = 0;
    found_.clear();
    wire_ = Wire();
    circuit_ = wire_;
    // Each round scrambles the wire its own way; a straight needs at most
    // one turn, a corner up to three.
    for (std::size_t i = 0; i < circuit_.size(); ++i) {
        // Neighbouring tiles get turn counts of different parity, so about half of the straights
        // in the bottom row always start crosswise and no round begins solved. In round 1, tile 36
        // gets (108 + 1) % 4 = 1 turn and needs one press, while corner 44 gets (132 + 1) % 4 = 1
        // and needs three.
        const int turns = static_cast<int>((i * 3 + static_cast<std::size_t>(round_)) % 4);
        for (int t = 0; t < turns; ++t) {
            circuit_[i] = Turned(circuit_[i]);
        }
    }
    swap_ = FreshSwapBoard();
    looseTiles_.assign(std::begin(kLooseTiles), std::end(kLooseTiles));
    gridEmpty_.assign(std::begin(kGridEmptyCells), std::end(kGridEmptyCells));
    echo_ = {-1, -1};
    columnRight_.assign(kColumnCells, false);
    dragPieces_.assign(std::begin(kDragPieces), std::end(kDragPieces));
    dragCells_.assign(std::begin(kDragCells), std::end(kDragCells));
    Enter(PracticeScreen::StartDialog);
}

// Every change of screen goes through here. Entering the round end books the round into the
// totals, so a handler must add its last points before it calls Enter, or they would be missing
// from the booked score and tokens.
void PracticeGame::Enter(PracticeScreen next) {
    screen_ = next;
    ++version_;
    if (next == PracticeScreen::RoundEnd) {
        ++totals_.roundsFinished;
        totals_.lastRoundScore = score_;
        totals_.bestRoundScore = std::max(totals_.bestRoundScore, score_);
        // One token for finishing and one more for each full 200 points: a score of 450 gives 1 +
        // 2 = 3.
        totals_.lastRoundTokens = 1 + score_ / 200;
        totals_.tokensTotal += totals_.lastRoundTokens;
    }
}

// Worked out anew on each call, in the scene's own order. Items are told apart by name, so the
// names within one scene must differ or one find would remove both.
std::vector<std::string> PracticeGame::ItemsLeft() const {
    std::vector<std::string> left;
    for (const skin::SceneItem& item : SceneOfRound(round_).items) {
        if (std::find(found_.begin(), found_.end(), item.name) == found_.end()) {
            left.push_back(item.name);
        }
    }
    return left;
}

// Points are in client-area pixels, down for the press and up for the release. A press outside is
// counted but costs no points, and it leaves a waiting echo in place.
HitResult PracticeGame::Press(Point down, Point up) {
    const bool inside = down.x >= 0 && down.y >= 0 && down.x < kAreaWidth && down.y < kAreaHeight;
    if (!inside) {
        return PressOutside(down);
    }
    ++totals_.presses;
    const Point at = ToWindow(down);
    // Judged on each axis: from 100,100 to 103,97 is still a click, to 104,100 is a drag.
    const bool drag =
        std::abs(up.x - down.x) > kClickSlackPx || std::abs(up.y - down.y) > kClickSlackPx;
    // The mark is cleared before the test, so it covers just the next press inside the area,
    // whether that turns out to be the echo or not. After a finishing press at 400,300 a press at
    // 405,292 is dropped without a penalty, where the new screen might have counted it as a miss.
    const Point echo = echo_;
    echo_ = {-1, -1};
    if (echo.x >= 0 && std::abs(at.x - echo.x) <= kEchoReachPx &&
        std::abs(at.y - echo.y) <= kEchoReachPx) {
        return {HitKind::Tile, std::string(ScreenName(screen_)) +
                                   ": the echo of the last board's finishing press at " +
                                   PointText(ToArea(at)) + ", ignored"};
    }
    switch (screen_) {
    case PracticeScreen::StartDialog:
    case PracticeScreen::SceneDone:
    case PracticeScreen::RoundEnd:
        return drag ? Miss(at, std::string("drag on a dialog (released at ") + PointText(up) + ")")
                    : PressButton(at);
    case PracticeScreen::Scene:
        return drag ? Miss(at, std::string("drag in the scene (released at ") + PointText(up) + ")")
                    : PressScene(at);
    case PracticeScreen::TileBoard:
        return drag ? Miss(at, std::string("drag on the tile board (released at ") + PointText(up) +
                                   ")")
                    : PressTileBoard(at);
    case PracticeScreen::Circuit:
        return drag ? Miss(at,
                           std::string("drag on the circuit (released at ") + PointText(up) + ")")
                    : PressCircuit(at);
    case PracticeScreen::Grid:
        return drag ? Miss(at, std::string("drag on the grid (released at ") + PointText(up) + ")")
                    : PressGrid(at);
    case PracticeScreen::Puzzle:
    case PracticeScreen::Match:
        // The piece boards take both ways of moving a piece: one drag, or a click to take it and a
        // second click to lay it.
        return PressPieces(at, ToWindow(up), drag);
    case PracticeScreen::Column:
        return drag ? DragColumn(at, ToWindow(up)) : Miss(at, "click on the column");
    case PracticeScreen::Drag:
        return drag ? DragPiece(at, ToWindow(up)) : Miss(at, "click on the drag game");
    case PracticeScreen::Swap:
        return drag ? DragSwap(at, ToWindow(up)) : Miss(at, "click on the swap board");
    }
    return Miss(at, "unknown screen");
}

HitResult PracticeGame::PressOutside(Point at) {
    ++totals_.presses;
    ++totals_.outsidePresses;
    return {HitKind::Outside, "press outside the game at " + PointText(at)};
}

// Books a press that hit nothing. The score stops at 0 and never goes negative. The point comes in
// as a window point and is written as an area point, as in the other result lines.
HitResult PracticeGame::Miss(Point at, const std::string& what) {
    ++totals_.missedPresses;
    score_ = std::max(0, score_ - kMissPenalty);
    ++version_;
    return {HitKind::Nothing, std::string(ScreenName(screen_)) + ": " + what + " at " +
                                  PointText(ToArea(at)) + ", score " + std::to_string(score_)};
}

// Gives the centres of the elements the buttons are found by, which need not be the middle of the
// area that takes the press; ButtonExtent holds that area.
std::vector<Point> PracticeGame::ButtonCentres() const {
    std::vector<Point> centres;
    const Point o = Origin();
    for (int position : ButtonsOf(screen_)) {
        const ElementPlace place = ElementFor(PhaseOf(screen_), position);
        centres.push_back(ToArea({o.x + place.centre.x, o.y + place.centre.y}));
    }
    return centres;
}

// Takes the first button whose extent, edges included, holds the point. Which button it was makes
// no difference to what follows: the screen alone decides the next step.
HitResult PracticeGame::PressButton(Point at) {
    const Point o = Origin();
    for (int position : ButtonsOf(screen_)) {
        const ElementPlace place = ElementFor(PhaseOf(screen_), position);
        const Point c{o.x + place.centre.x, o.y + place.centre.y};
        const Rect extent = ButtonExtent(position);
        if (at.x < c.x + extent.x1 || at.y < c.y + extent.y1 || at.x > c.x + extent.x2 ||
            at.y > c.y + extent.y2) {
            continue;
        }
        // Kept because Enter and StartRound change screen_ before the result line is written; the
        // line names the old screen and then the new one.
        const PracticeScreen was = screen_;
        if (was == PracticeScreen::StartDialog) {
            Enter(PracticeScreen::Scene);
        } else if (was == PracticeScreen::SceneDone) {
            Enter(PracticeScreen::TileBoard);
        } else if (was == PracticeScreen::TileBoard) {
            score_ += kSolvedGamePoints;
            ++totals_.miniGamesSolved;
            Enter(PracticeScreen::Circuit);
        } else {
            StartRound();
        }
        return {HitKind::Button, std::string(ScreenName(was)) + ": button " +
                                     std::to_string(position) + " at " + PointText(ToArea(at)) +
                                     ", now " + ScreenName(screen_) + " of round " +
                                     std::to_string(round_)};
    }
    return Miss(at, "press beside the buttons");
}

// Finds found items as well, since it searches the whole scene. A name the scene does not have
// gives {-1, -1}, a point outside the client area.
Point PracticeGame::ItemCentre(const std::string& name) const {
    const Point o = DefaultOrigin(kPhaseScene);
    for (const skin::SceneItem& item : SceneOfRound(round_).items) {
        if (item.name == name) {
            return ToArea({o.x + item.at.x, o.y + item.at.y});
        }
    }
    return {-1, -1};
}

HitResult PracticeGame::PressScene(Point at) {
    for (const std::string& name : ItemsLeft()) {
        const Point c = ItemCentre(name);
        const Point w = ToWindow(c);
        const int dx = at.x - w.x;
        const int dy = at.y - w.y;
        // A round reach, compared as squares to avoid a root: 8 across and 7 down gives 113,
        // within 121, while 8 and 8 gives 128 and misses. Where two items overlap, the earlier in
        // the scene's list is found.
        if (dx * dx + dy * dy > kItemReachPx * kItemReachPx) {
            continue;
        }
        found_.push_back(name);
        score_ += kItemPoints;
        ++totals_.itemsFound;
        ++version_;
        std::string line = "scene " + SceneOfRound(round_).name + ": found " + name + " at " +
                           PointText(ToArea(at)) + ", score " + std::to_string(score_);
        // Asked again after the find, because the list being looped over was made before it and
        // still holds this item.
        if (ItemsLeft().empty()) {
            Enter(PracticeScreen::SceneDone);
            line += ", scene done";
        }
        return {HitKind::Item, line};
    }
    return Miss(at, "press on no item");
}

std::vector<Point> PracticeGame::LooseTileCentres() const {
    const Point o = DefaultOrigin(kPhaseTileBoard);
    std::vector<Point> centres;
    for (const Point& t : looseTiles_) {
        centres.push_back(ToArea({o.x + kTileBoardShift.x + t.x, o.y + kTileBoardShift.y + t.y}));
    }
    return centres;
}

// While tiles are left, the done patch takes no press, in step with Spec, which shows it once the
// last tile is gone.
HitResult PracticeGame::PressTileBoard(Point at) {
    if (looseTiles_.empty()) {
        return PressButton(at);
    }
    const Point o = Origin();
    for (auto it = looseTiles_.begin(); it != looseTiles_.end(); ++it) {
        if (std::abs(at.x - (o.x + it->x)) > kLooseTileHalfWidth ||
            std::abs(at.y - (o.y + it->y)) > kLooseTileHalfHeight) {
            continue;
        }
        // The erase makes the iterator invalid, so the method returns from here without going on
        // with the loop.
        looseTiles_.erase(it);
        score_ += kLooseTilePoints;
        ++version_;
        return {HitKind::Tile, "tile-board: took the tile at " + PointText(ToArea(at)) + ", " +
                                   std::to_string(looseTiles_.size()) + " left, score " +
                                   std::to_string(score_)};
    }
    return Miss(at, "press on no tile");
}

// The index counts row by row: 17 is column 17 % 9 = 8, row 17 / 9 = 1.
Point PracticeGame::CircuitTileCentre(int index) const {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    return ToArea({o.x + kFirstCircuitTile.x + kCircuitPitchPx * (index % kCircuitColumns),
                   o.y + kFirstCircuitTile.y + kCircuitPitchPx * (index / kCircuitColumns)});
}

HitResult PracticeGame::PressCircuit(Point at) {
    const Point o = Origin();
    const int left = o.x + kFirstCircuitTile.x - kCircuitHalfTilePx;
    const int top = o.y + kFirstCircuitTile.y - kCircuitHalfTilePx;
    // Tested before the divisions because these round towards zero: a point 5 pixels left of the
    // board would give -5 / 64 = 0 and turn a tile of the first column.
    if (at.x < left || at.y < top) {
        return Miss(at, "press beside the board");
    }
    const int column = (at.x - left) / kCircuitPitchPx;
    const int row = (at.y - top) / kCircuitPitchPx;
    if (column >= kCircuitColumns || row >= kCircuitRows) {
        return Miss(at, "press beside the board");
    }
    std::string& tile = circuit_[static_cast<std::size_t>(row * kCircuitColumns + column)];
    // Tiles off the wire and tiles already right turn too; a press on the board is never a miss,
    // but it can undo a right tile.
    tile = Turned(tile);
    ++version_;
    std::string line = "circuit: turned tile " + std::to_string(row * kCircuitColumns + column) +
                       " at " + PointText(ToArea(at));
    // Every tile must match its code in the wire. A straight laid half a turn round has the same
    // code and so counts as right.
    if (circuit_ == wire_) {
        score_ += kSolvedGamePoints;
        ++totals_.miniGamesSolved;
        Enter(PracticeScreen::Grid);
        line += ", wire whole, score " + std::to_string(score_);
    }
    return {HitKind::Tile, line};
}

std::vector<Point> PracticeGame::EmptyGridCells() const {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    std::vector<Point> cells;
    for (const Point& cell : gridEmpty_) {
        const Point c = EmptyCellCentre(cell.x, cell.y);
        cells.push_back(ToArea({o.x + c.x, o.y + c.y}));
    }
    return cells;
}

HitResult PracticeGame::PressGrid(Point at) {
    const Point o = Origin();
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const Point c = EmptyCellCentre(column, row);
            if (std::abs(at.x - (o.x + c.x)) > kGridCellReachPx ||
                std::abs(at.y - (o.y + c.y)) > kGridCellReachPx) {
                continue;
            }
            // Cells are compared as {column, row}, the order in which kGridEmptyCells lists them.
            const auto empty = std::find(gridEmpty_.begin(), gridEmpty_.end(), Point{column, row});
            std::string line = "grid: pressed cell " + std::to_string(column) + "," +
                               std::to_string(row) + " at " + PointText(ToArea(at));
            // A filled cell takes a press without harm: the reader may press
            // one cell twice in a pair.
            if (empty == gridEmpty_.end()) {
                return {HitKind::Tile, line + ", already filled"};
            }
            gridEmpty_.erase(empty);
            score_ += kGridCellPoints;
            ++version_;
            line += ", filled, " + std::to_string(gridEmpty_.size()) + " left, score " +
                    std::to_string(score_);
            if (gridEmpty_.empty()) {
                score_ += kSolvedGamePoints;
                ++totals_.miniGamesSolved;
                // The next press may be the second of a pair aimed at this cell, and the puzzle is
                // already up by then; the mark lets Press drop it.
                echo_ = at;
                Enter(PracticeScreen::Puzzle);
                // Must follow Enter: StartPieceBoard and PieceGame read the new screen to choose
                // between the two piece boards.
                StartPieceBoard();
                line += ", grid full, score " + std::to_string(score_);
            }
            return {HitKind::Tile, line};
        }
    }
    return Miss(at, "press on no cell");
}

// The phase by which piece places are looked up. It differs from PhaseOf, which gives both piece
// boards kPhaseMiniGame for their origin.
int PracticeGame::PieceGame() const {
    return screen_ == PracticeScreen::Puzzle ? kPhasePuzzle : kPhaseMatchPieces;
}

// Lays all but the last three pieces and puts those at their loose places. For the puzzle, pieces
// 0 to 20 are laid and 21 to 23 are loose; for the matching game 0 to 28 and 29 to 31. Nothing is
// in hand at the start.
void PracticeGame::StartPieceBoard() {
    const int count = screen_ == PracticeScreen::Puzzle ? kPuzzlePieces : kMatchPieces;
    loose_.clear();
    laid_.clear();
    inHand_ = -1;
    for (int i = 0; i < count; ++i) {
        if (i < count - kLoosePiecesAtStart) {
            laid_.push_back(i);
        } else {
            loose_[i] = LoosePieceCentre(PieceGame(), i);
        }
    }
}

// Measured from the origin of the current screen, so the answer is meant for the time a piece
// board is showing.
std::map<int, Point> PracticeGame::LoosePieces() const {
    const Point o = Origin();
    std::map<int, Point> pieces;
    for (const auto& [piece, centre] : loose_) {
        pieces[piece] = ToArea({o.x + centre.x, o.y + centre.y});
    }
    return pieces;
}

Point PracticeGame::PieceSlot(int piece) const {
    const Point o = Origin();
    const Point c = PieceSlotCentre(PieceGame(), piece);
    return ToArea({o.x + c.x, o.y + c.y});
}

// Tries to lay a piece with its centre at the given window point. Within kPieceSnapPx of its own
// slot on both axes it goes in and scores; anywhere else it becomes loose at that point, without a
// penalty, and can be taken from there.
HitResult PracticeGame::LayPiece(int piece, Point at) {
    const Point o = Origin();
    const Point slot = PieceSlotCentre(PieceGame(), piece);
    std::string line = std::string(ScreenName(screen_)) + ": piece " + std::to_string(piece);
    if (std::abs(at.x - (o.x + slot.x)) > kPieceSnapPx ||
        std::abs(at.y - (o.y + slot.y)) > kPieceSnapPx) {
        // Loose places are stored relative to the origin, as LoosePieceCentre gives them, so the
        // pointer's window point is converted first.
        loose_[piece] = {at.x - o.x, at.y - o.y};
        ++version_;
        return {HitKind::Move, line + " put down loose at " + PointText(ToArea(at))};
    }
    loose_.erase(piece);
    laid_.push_back(piece);
    score_ += kBoardPiecePoints;
    ++version_;
    line += " laid in its slot at " + PointText(ToArea(at)) + ", " + std::to_string(loose_.size()) +
            " left, score " + std::to_string(score_);
    if (loose_.empty()) {
        score_ += kSolvedGamePoints;
        ++totals_.miniGamesSolved;
        echo_ = at;
        // The boards keep apart: the reader forgets a board's picture only on
        // another screen.
        Enter(screen_ == PracticeScreen::Puzzle ? PracticeScreen::Drag : PracticeScreen::Column);
        // Gives the column's waiting time a fresh start. After the puzzle it has no effect, since
        // the matching board sets it again before the column comes.
        columnMovedMs_ = nowMs_;
        line += ", board whole, score " + std::to_string(score_);
    }
    return {HitKind::Move, line};
}

HitResult PracticeGame::PressPieces(Point from, Point to, bool drag) {
    const Point o = Origin();
    auto near = [&](Point p, Point centre) {
        return std::abs(p.x - (o.x + centre.x)) <= kPieceReachPx &&
               std::abs(p.y - (o.y + centre.y)) <= kPieceReachPx;
    };
    int piece = -1;
    // The loop runs to the end, so where several loose pieces are in reach the last one in the
    // order of loose_ is taken.
    for (const auto& [number, centre] : loose_) {
        if (near(from, centre)) {
            piece = number;
        }
    }
    // Comes before the search result is used: with a piece in hand, a click lays that piece even
    // if it lands on another loose one.
    if (!drag && inHand_ >= 0) {
        const int held = inHand_;
        inHand_ = -1;
        return LayPiece(held, from);
    }
    if (piece >= 0) {
        if (drag) {
            return LayPiece(piece, to);
        }
        // The version stays as it is, because Spec does not show which piece is in hand and the
        // picture is unchanged.
        inHand_ = piece;
        return {HitKind::Tile, std::string(ScreenName(screen_)) + ": took piece " +
                                   std::to_string(piece) + " at " + PointText(ToArea(from))};
    }
    // A laid piece stays put: the reader drags a piece back from its slot
    // when it cannot tell whether it went in.
    const bool onLaid = std::any_of(laid_.begin(), laid_.end(), [&](int laid) {
        return near(from, PieceSlotCentre(PieceGame(), laid));
    });
    if (drag && onLaid) {
        return {HitKind::Tile, std::string(ScreenName(screen_)) + ": the laid piece at " +
                                   PointText(ToArea(from)) + " stays"};
    }
    return Miss(from, drag ? "drag from no loose piece" : "press on no loose piece");
}

// Stores the time on every screen, since Press is given none and DragColumn relies on the latest
// value. The answer is empty except on the tick that finishes the column, which needs every cell
// right and kColumnSettleMs without a drag.
std::string PracticeGame::Tick(std::int64_t nowMs) {
    nowMs_ = nowMs;
    if (screen_ != PracticeScreen::Column || !ColumnRight() ||
        nowMs_ - columnMovedMs_ < kColumnSettleMs) {
        return {};
    }
    score_ += kSolvedGamePoints;
    ++totals_.miniGamesSolved;
    Enter(PracticeScreen::Swap);
    return "column: every cell right and left alone, score " + std::to_string(score_);
}

bool PracticeGame::ColumnRight() const {
    return std::all_of(columnRight_.begin(), columnRight_.end(), [](bool right) { return right; });
}

// The index is not checked and must name one of the cells that ColumnCellsFor(0) returns.
Point PracticeGame::ColumnCellCentre(int i) const {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    const Rect cell = ColumnCellsFor(0)[static_cast<std::size_t>(i)];
    return ToArea({o.x + (cell.x1 + cell.x2) / 2, o.y + (cell.y1 + cell.y2) / 2});
}

HitResult PracticeGame::DragColumn(Point from, Point to) {
    const Point o = Origin();
    const std::vector<Rect> cells = ColumnCellsFor(0);
    // Positive for a drag to the left. From x 400 to x 383 gives 17, which lies within 5 to 30 and
    // counts; a drag to the right gives a negative number and is a miss.
    const int left = from.x - to.x;
    for (std::size_t i = 0; i < cells.size() && i < columnRight_.size(); ++i) {
        const Rect& c = cells[i];
        if (from.x < o.x + c.x1 || from.x > o.x + c.x2 || from.y < o.y + c.y1 ||
            from.y > o.y + c.y2) {
            continue;
        }
        if (left < kColumnDragMinPx || left > kColumnDragMaxPx ||
            std::abs(to.y - from.y) > kClickSlackPx) {
            // The press was on this cell but the drag does not fit, so the search stops and the
            // miss below is booked.
            break;
        }
        // Set before the check for a right cell, so dragging a right cell again also restarts the
        // wait in Tick. Otherwise the column could end while the reader is still at work on it.
        columnMovedMs_ = nowMs_;
        std::string line =
            "column: dragged cell " + std::to_string(i) + " at " + PointText(ToArea(from));
        // A right cell takes another drag without harm: the reader drags a
        // cell until it has learnt its picture.
        if (columnRight_[i]) {
            return {HitKind::Move, line + ", already right"};
        }
        columnRight_[i] = true;
        score_ += kColumnCellPoints;
        ++version_;
        return {HitKind::Move, line + ", now right, score " + std::to_string(score_)};
    }
    return Miss(from, "drag to " + PointText(ToArea(to)) + " moves no cell");
}

namespace {

// Cell 0 is the middle of kFirstDragTarget and the others follow to its right on the same height;
// cell 2 is 118 pixels further on.
Point DragCellCentre(Point origin, int k) {
    return {origin.x + (kFirstDragTarget.x1 + kFirstDragTarget.x2) / 2 + k * kDragStepPx,
            origin.y + (kFirstDragTarget.y1 + kFirstDragTarget.y2) / 2};
}

} // namespace

// Where a reader would grip each piece left: the piece at 150 is gripped at 170 from the origin,
// halfway up the strip. That is 20 pixels off its middle, inside the 24 that DragPiece accepts.
std::vector<Point> PracticeGame::DragPieceGrips() const {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    const int middle = (kLoosePieceStrip.y1 + kLoosePieceStrip.y2) / 2;
    std::vector<Point> grips;
    for (int x : dragPieces_) {
        grips.push_back(ToArea({o.x + x + kDragGripPx, o.y + middle}));
    }
    return grips;
}

std::vector<Point> PracticeGame::OpenDragCells() const {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    std::vector<Point> cells;
    for (std::size_t k = 0; k < dragCells_.size(); ++k) {
        if (dragCells_[k] == kDragFullPx) {
            cells.push_back(ToArea(DragCellCentre(o, static_cast<int>(k))));
        }
    }
    return cells;
}

HitResult PracticeGame::DragPiece(Point from, Point to) {
    const Point o = Origin();
    auto piece = dragPieces_.end();
    // Any height within the strip will do. A press above or below it leaves piece at the end
    // iterator, which is the sign for no piece.
    if (from.y >= o.y + kLoosePieceStrip.y1 && from.y <= o.y + kLoosePieceStrip.y2) {
        piece = std::find_if(dragPieces_.begin(), dragPieces_.end(), [&](int x) {
            return std::abs(from.x - (o.x + x)) <= kDragPieceHalfPx;
        });
    }
    int cell = -1;
    for (std::size_t k = 0; k < dragCells_.size(); ++k) {
        const Point c = DragCellCentre(o, static_cast<int>(k));
        if (dragCells_[k] == kDragFullPx && std::abs(to.x - c.x) <= kDragCellReachPx &&
            std::abs(to.y - c.y) <= kDragCellReachPx) {
            cell = static_cast<int>(k);
        }
    }
    // Both ends must fit: a good grip released away from an open cell is a miss too, and the piece
    // stays where it was. Any piece goes into any open cell.
    if (piece == dragPieces_.end() || cell < 0) {
        return Miss(from, "drag to " + PointText(ToArea(to)) + " lays no piece");
    }
    dragPieces_.erase(piece);
    dragCells_[static_cast<std::size_t>(cell)] = 0; // filled: no longer shows the colour
    score_ += kDragPiecePoints;
    ++version_;
    std::string line = "drag: laid the piece at " + PointText(ToArea(from)) + " in cell " +
                       std::to_string(cell) + ", score " + std::to_string(score_);
    if (dragPieces_.empty()) {
        score_ += kSolvedGamePoints;
        ++totals_.miniGamesSolved;
        Enter(PracticeScreen::Match);
        // Called after Enter so that the matching game's 32 pieces are set up and not the puzzle's
        // 24.
        StartPieceBoard();
        line += ", every piece laid, score " + std::to_string(score_);
    }
    return {HitKind::Move, line};
}

HitResult PracticeGame::DragSwap(Point from, Point to) {
    // ApplySwapDrag works on swap_ itself and judges the drag from the window points and the
    // origin; a false answer is booked as a miss.
    if (!ApplySwapDrag(swap_, Origin(), from, to)) {
        return Miss(from, "drag to " + PointText(ToArea(to)) + " takes nothing");
    }
    score_ += kSwapPoints;
    ++version_;
    std::string line = "swap: took the tile at " + PointText(ToArea(from)) + " (drag to " +
                       PointText(ToArea(to)) + "), score " + std::to_string(score_);
    if (SwapTilesLeft(swap_) == 0) {
        score_ += kSolvedGamePoints;
        ++totals_.miniGamesSolved;
        // Comes before the result line because Enter works out lastRoundTokens, and after the last
        // points so that they count towards it.
        Enter(PracticeScreen::RoundEnd);
        line += ", board clear, round " + std::to_string(round_) + " ends with score " +
                std::to_string(score_) + " and " + std::to_string(totals_.lastRoundTokens) +
                " tokens";
    }
    return {HitKind::Move, line};
}

// Describes the current screen for the composer from the same members the press handlers change.
// The common fields are set first; a case then replaces spec.present where the screen shows
// something other than its buttons.
ScreenSpec PracticeGame::Spec() const {
    ScreenSpec spec;
    spec.phase = PhaseOf(screen_);
    spec.homeIcon = false;
    spec.origin = Origin();
    spec.present = ButtonsOf(screen_);
    switch (screen_) {
    case PracticeScreen::StartDialog:
    case PracticeScreen::SceneDone:
        break;
    case PracticeScreen::Scene: {
        spec.variant = 1;
        const auto& scenes = skin::PracticeScenes();
        spec.sceneIndex = std::max(0, round_ - 1) % static_cast<int>(scenes.size());
        spec.itemNames = ItemsLeft();
        spec.itemsGone = found_;
        // The scene has no buttons, so this replaces the empty list with the element shown on it.
        spec.present = {kPosLetterO};
        break;
    }
    case PracticeScreen::TileBoard:
        // The board is done, and its patch pressable, once no tile is left.
        spec.tiles = looseTiles_;
        spec.tileBoardDone = looseTiles_.empty();
        if (!spec.tileBoardDone) {
            // Takes the done patch out of the picture while tiles are left, matching
            // PressTileBoard, which does not accept it until then.
            spec.present.clear();
        }
        break;
    case PracticeScreen::Circuit:
        spec.boardEmblem = kCircuitEmblem;
        spec.circuitColour1 = kCircuitStub;
        spec.circuitColour2 = kCircuitOtherStub;
        spec.circuitTiles = circuit_;
        break;
    case PracticeScreen::Grid:
        spec.boardEmblem = kGridEmblem;
        spec.emptyCellBoard = true;
        spec.emptyCells = gridEmpty_;
        break;
    case PracticeScreen::Puzzle:
    case PracticeScreen::Match:
        spec.pieceGame = PieceGame();
        spec.piecePicture = 0;
        if (screen_ == PracticeScreen::Puzzle) {
            spec.boardEmblem = kPuzzleEmblem;
            spec.levelTitle = kPuzzleTitle;
            spec.pieceCount = kPuzzlePieces;
        } else {
            spec.present = {kPosMiniGameMark};
            spec.levelTitle = kMatchTitle;
            spec.pieceCount = kMatchPieces;
        }
        for (const auto& [piece, centre] : loose_) {
            // Passed on relative to the origin, as stored; LoosePieces is the one that converts to
            // area points.
            spec.loosePieces.push_back({piece, centre});
        }
        spec.placedPieces = laid_;
        break;
    case PracticeScreen::Column:
        spec.boardEmblem = kColumnEmblem;
        for (std::size_t i = 0; i < columnRight_.size(); ++i) {
            spec.column.cells.push_back(
                ColumnPicture(round_, static_cast<int>(i), columnRight_[i]));
        }
        break;
    case PracticeScreen::Drag:
        spec.boardEmblem = kDragEmblem;
        spec.drag.colour = kDragColour;
        spec.drag.stepPx = kDragStepPx;
        spec.drag.countPx = dragCells_;
        spec.drag.pieces = dragPieces_;
        break;
    case PracticeScreen::Swap:
        spec.boardEmblem = kSwapEmblem;
        spec.swap = swap_;
        break;
    case PracticeScreen::RoundEnd:
        // Taken from the totals as booked on entering the round end. A miss on this screen still
        // lowers score_, but the numbers shown stay the same.
        spec.tokens = std::to_string(totals_.lastRoundTokens);
        spec.score = std::to_string(totals_.lastRoundScore);
        break;
    }
    return spec;
}

Image PracticeGame::Render() {
    const Image window = ComposeScreen(pack_, Spec());
    // The rectangle includes its edges, hence the minus one: the result is kAreaWidth by
    // kAreaHeight pixels, and a pixel in it has the same coordinates that Press expects.
    return CropBitmap(window, Rect{kAreaOffset.x, kAreaOffset.y, kAreaOffset.x + kAreaWidth - 1,
                                   kAreaOffset.y + kAreaHeight - 1});
}

} // namespace practice
