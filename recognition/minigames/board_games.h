#pragma once
// The readers of the three games the scan reads without a collector: the
// column game (a column of cells that must each show an accepted picture),
// the drag game (loose pieces dragged onto target cells of one colour) and
// the swap game (board tiles that look like a sample are moved a fixed number
// of tile steps). Each works in its own phase and empties its lists in any
// other; none of them clicks.

#include <cstdint>
#include <vector>

#include "screen/image/image.h"
#include "util/geometry.h"

class GameScreen;
class TitleCatalogue;

// --- column game

// The patch below the column whose hash tells how many cells it has,
// relative to the game-area origin.
constexpr Rect kColumnLayoutPatch{368, -291, 384, -275};
// The layout hashes of the five-cell and six-cell columns; any other hash
// is the four-cell column.
const std::vector<std::uint32_t>& ColumnLayoutHashes(int cells);
// The cells of the column that layoutHash stands for, top first, relative to
// the origin: four, five or six 11 x 11 rectangles.
std::vector<Rect> ColumnCellsFor(std::uint32_t layoutHash);

// Column phase: CellPair becomes a random point of the first cell whose
// picture is not accepted, then the point (4 * i - 23) pixels beside it for
// cell i; empty when every cell is accepted. A set RelearnCellHash is spent
// on the first table entry that differs from its cell's picture, which then
// becomes accepted from the next scan on. Other phases: CellPair emptied.
void ReadColumnGame(GameScreen& game);

// --- drag game

// The level's target cells and the colour that marks a target.
struct DragParameters {
    int cells = 6;            // N: target cells in the row
    int stepPx = 59;          // s: from one cell to the next
    int expected = 81;        // E: pixels of the 9 x 9 cell in the colour
    int tolerance = 75;       // T
    Colour colour = 0x3577AF; // K
    int dropPx = 0;           // v: the row lies this much lower
    friend bool operator==(const DragParameters&, const DragParameters&) = default;
};
// The first target cell, relative to the origin (9 x 9 pixels).
constexpr Rect kFirstDragTarget{110, -440, 118, -432};
// The strip of loose pieces, relative to the origin.
constexpr Rect kLoosePieceStrip{69, -57, 695, 9};
// The loose pieces' colour; the strip is reduced to it before the search.
constexpr Colour kLoosePieceColour = 0x2A3651;
constexpr int kLoosePieceTemplate = 396;

// The level's parameters, from its emblems and its (plain) title.
DragParameters SettleDragParameters(GameScreen& game, TitleCatalogue& titles);

// Drag phase: DropTargets becomes the centres of the target cells showing the
// expected count of the target colour (every pixel for E 81, else within 35
// per cent of E); DragSources the loose pieces of the strip, at most seven,
// from the strip's left end. Other phases: both emptied.
void ReadDragGame(GameScreen& game, TitleCatalogue& titles);

// --- swap game

enum class SwapDistanceRule {
    DarkPixels,  // the last sample column of the row with a dark pixel
    PanelColour, // the sample columns of the row that are not all panel colour
};

// Where the sample panel and the board lie, relative to the origin.
struct SwapLayout {
    Colour panel = 0x3940C3;
    int rows = 4;
    int columns = 6;
    int rowPitch = 62;
    int columnPitch = 27;
    Point firstSample{28, -432};
    Rect board{325, -454, 663, -72};
    Point step{39, 42};
    int patchTolerance = 5;
    SwapDistanceRule distance = SwapDistanceRule::PanelColour;
    int darkTolerance = 50;
    friend bool operator==(const SwapLayout&, const SwapLayout&) = default;
};
// The rectangle whose pixels tell the panel's colour, relative to the origin.
constexpr Rect kSwapPanelArea{13, -480, 236, -59};
// The panel colour when none of the four others covers the panel.
constexpr Colour kDefaultSwapPanel = 0x3940C3;
// More board points than this for one sample: the sample says nothing.
constexpr int kMaxSwapTiles = 50;

// The board points where a sample's patches show, as the game's loop finds
// them: each round takes the first patch, in their order, found anywhere in
// the board (the first match row by row), marks a 3 x 3 ring around the spot
// in the board's copy, and records the spot in window coordinates. Ends when
// no patch is found; empty when more than kMaxSwapTiles are. Earlier rounds'
// fruitless stretches of the board are not searched again unless a mark has
// changed them, so the answer is that of the plain loop at a fraction of it.
std::vector<Point> FindSampleOnBoard(const Image& capture, const Rect& board,
                                     const std::vector<Image>& patches, int tolerance);

// The layout of the current screen: panel colour, short and deep panels,
// the level's (shifted) title, then the layout of the panel colour.
SwapLayout SettleSwapLayout(GameScreen& game, TitleCatalogue& titles);

// Swap phase: settles the layout (SwapStep and SwapBounds with it), then
// takes the sample cells row by row and searches the board for each one's
// patches; the first cell with between 1 and 50 matches leaves them in
// SwapTiles and sets SwapDistance from its row. No match anywhere: SwapTiles
// empty and SwapDistance as it was. Other phases: SwapTiles emptied.
void ReadSwapGame(GameScreen& game, TitleCatalogue& titles);
