#pragma once
// Draws a whole game-window capture of a chosen practice screen from the
// pack: a browser-like frame, the game at a chosen origin, the phase's
// anchor, the buttons and markers asked for, a scene with its item bar, and
// the end-of-round numbers. Every element sits where the game would put it,
// so the recognisers can be run on the result as on a real capture.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "recognition/minigames/board_games.h"
#include "screen/image/image.h"
#include "screen/image/template_pack.h"

// A piece of a piece board by its number and its centre, relative to the origin.
struct PieceAt {
    int piece = 0;
    Point centre;
};

// A grid of picture cells at a 55-px pitch: the first cell's centre relative
// to the origin, and one kind per cell, row by row; cells of one kind look
// alike, cells of different kinds share no part.
struct CellGrid {
    Point first;
    int rows = 0;
    int columns = 0;
    std::vector<int> kinds;
};

// The column game: the patch below the column (layout 0: none, which reads
// as the four-cell column) and the cell pictures, top first, each drawn in
// the 11 x 11 cell the layout puts it.
struct ColumnBoard {
    std::uint32_t layout = 0;
    std::vector<Image> cells;
};

// The drag game: the row of target cells, the first at kFirstDragTarget
// moved down dropPx, each stepPx right of the last, showing countPx pixels
// of colour (the rest a plain ground); and the loose pieces lying in the
// strip, by the x of their centre relative to the origin.
struct DragBoard {
    Colour colour = 0x3577AF;
    int stepPx = 59;
    int dropPx = 0;
    std::vector<int> countPx;
    std::vector<int> pieces;
};

// The swap game: the sample panel in its colour over panelRect, its samples
// (tile kind per cell, row by row; -1 shows the panel), and the board with a
// tile kind or -1 (empty) per cell. Points and rectangles are relative to the
// origin. panel 0: no swap game.
struct SwapBoard {
    Colour panel = 0;
    Rect panelRect{};
    Point firstSample{};
    int rowPitch = 0;
    int columnPitch = 0;
    std::vector<std::vector<int>> samples;
    bool outlined = false; // samples and tiles with a dark outline
    Rect board{};
    Point firstTile{};
    Point step{};
    std::vector<std::vector<int>> tiles;
};

struct ScreenSpec {
    int phase = 0;      // the GamePhase the screen shows; 0: the page without a game
    int variant = 0;    // SceneVariant for phases 6 and 17
    Point origin{0, 0}; // {0, 0}: DefaultOrigin(phase)
    int windowWidth = 1280;
    int windowHeight = 800;
    bool drawAnchor = true; // the template the locate step finds the screen by
    int anchorTemplate = 0; // 0: the phase's (and variant's) usual anchor
    bool homeIcon = true;
    // Signature positions whose element is drawn, and centres (relative to
    // the origin) that replace an element's usual place.
    std::vector<int> present;
    std::map<int, Point> placeAt;
    bool tileBoardDone = false; // template 432 of the tile board
    // Phase 6: the practice scene (-1: none), the item bar, panel and tint.
    int sceneIndex = -1;
    std::vector<std::string> itemNames;
    std::vector<std::string> itemsGone; // items already found, not drawn in the scene
    bool centrePanel = false;
    bool barTinted = false;
    // End-of-round numbers, as text: beside the stripes and in the centre.
    std::string tokens;
    std::string score;
    std::string tokensCentre;
    std::string scoreCentre;
    Point numberShift{0, 0};
    int digitGapPx = 1;
    // Mini-game screens: the game's emblem, drawn in the middle of the
    // rectangle the classifier seeks it in (0: none); the level whose caption
    // shows in the title strip (0: none), drawn titleDropPx lower than usual
    // (-1: 14 in scene variant 2, else 0); the white badge left of the title.
    int boardEmblem = 0;
    int levelTitle = 0;
    int titleDropPx = -1;
    bool brightBadge = false;
    // The circuit board, 45 tiles row by row, each "LURD" (left, up, right,
    // down): '0' no connector, '1' one in circuitColour1, '2' in
    // circuitColour2. Empty: no board.
    std::vector<std::string> circuitTiles;
    Colour circuitColour1 = 0;
    Colour circuitColour2 = 0;
    // Further templates by their centre, relative to the origin.
    std::map<int, Point> templatesAt;
    ColumnBoard column;
    DragBoard drag;
    SwapBoard swap;

    // The tile board: loose tiles (template 294) by their centres.
    std::vector<Point> tiles;
    // Continue buttons: the word template and its centre; the button's
    // middle lies 40 right of and 5 below the word.
    std::vector<std::pair<int, Point>> continueButtons;

    // A piece board: pieceGame kPhasePuzzle (10) or kPhaseMatchPieces (18),
    // 0 for none; the picture (a row of the place sheets) and how many
    // pieces it is cut into. Every slot shows its mark until a piece fills
    // it; loose pieces show their part of the picture (slightly faded) where
    // they lie. A piece neither loose nor placed is not on the board.
    int pieceGame = 0;
    int piecePicture = 0;
    int pieceCount = 24;
    std::vector<PieceAt> loosePieces;
    std::vector<int> placedPieces;

    // The grid game: the empty-cell board (template 327 and 5 x 8 cells, the
    // listed ones as template 328, {column, row}), and a grid of picture cells.
    bool emptyCellBoard = false;
    std::vector<Point> emptyCells;
    CellGrid cellGrid;
};

// An origin that puts the phase's game area inside the default window.
Point DefaultOrigin(int phase);
// The template that anchors a phase (and variant) on screen, 0 when none.
int AnchorTemplateFor(int phase, int variant);
// Where the anchor's centre lies, relative to the origin.
Point AnchorOffset(int phase);
// The template drawn for a signature position in a phase, and its centre
// relative to the origin; template 0 when the position has no element there.
struct ElementPlace {
    int templateNumber = 0;
    Point centre;
};
ElementPlace ElementFor(int phase, int position);
// Where the stripes of the results dialog lie, relative to the origin.
constexpr Point kStripesOffset{-300, 400};

// Piece boards: where piece i's slot lies, and where it lies loose before it
// is moved, relative to the origin.
Point PieceSlotCentre(int pieceGame, int piece);
Point LoosePieceCentre(int pieceGame, int piece);
// How far from its slot's centre a dropped piece still snaps in.
constexpr int kPieceSnapPx = 7;
// A loose piece's picture is this much fainter (per channel, toward grey)
// than the place it belongs, as the game draws pieces not yet laid.
constexpr int kLoosePieceFadePx = 25;
// The empty-cell board's cell (column, row) centre, relative to the origin.
Point EmptyCellCentre(int column, int row);

Image ComposeScreen(TemplatePack& pack, const ScreenSpec& spec);

// An empty swap board in a reader's layout: the panel and its sample grid
// where the layout looks for them, and a board of whole tile cells filling
// the layout's board. The red panel keeps to a smaller rectangle, as a full
// one would also pass for the blue; the others reach the game's left edge.
SwapBoard SwapBoardFor(const SwapLayout& layout);
// The number of tile cells of a board across and down.
int SwapBoardColumns(const SwapBoard& board);
int SwapBoardRows(const SwapBoard& board);
// The window point of board cell (row, column) for a game at origin.
Point SwapTileCentre(const SwapBoard& board, Point origin, int row, int column);

// The practice swap game's answer to a drag from one window point to another
// for a game at origin: the kind of the first sample row that still has
// tiles on the board is wanted; a tile of that kind dragged in a straight or
// diagonal line by (samples in that row - 1) cells is taken off the board.
// Any other drag changes nothing. True when a tile was taken.
bool ApplySwapDrag(SwapBoard& board, Point origin, Point from, Point to);
// How many tiles on the board are of a kind some sample row shows.
int SwapTilesLeft(const SwapBoard& board);
