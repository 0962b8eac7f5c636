#pragma once
// Which mini-game a mini-game screen shows, and the readers of the four games
// whose board the collectors search: circuit, matching pieces, grid and
// puzzle pieces. Each reader works in its own phase and, in any other,
// clears what it leaves for the engine. All of them are scan steps: they
// read the current capture at the current origin and never click.

#include <memory>
#include <vector>

#include "util/geometry.h"

class GameScreen;
class TitleCatalogue;

// One row of the classification chain: the template sought, where
// (relative to the game-area origin), the phase it stands for, and whether
// the row only exists in scene variant 13.
struct MiniGameRow {
    int templateNumber;
    Rect rect;
    int phase;
    bool variant13Only;
};

// The circuit board's parameters that a circuit emblem sets.
struct CircuitParameters {
    int templateNumber;
    Colour colour1;
    int tolerance1;
    Colour colour2;
    int tolerance2;
    int start;
    int end;
};

// The chain in the order tried; the first template found decides.
const std::vector<MiniGameRow>& MiniGameRows();
// The circuit parameters of each circuit emblem.
const std::vector<CircuitParameters>& CircuitParameterTable();

// On an unclassified mini-game screen: tries the chain at MatchTolerance 25
// and moves GamePhase to the first row found (circuit rows also set the
// circuit parameters); GamePhase stays as it was when none is found.
// MatchTolerance is 0 afterwards.
void ClassifyMiniGame(GameScreen& game);

// Circuit phase: rebuilds CircuitTiles through the ReadCircuitTiles slot with
// the parameters of this scan's emblem, and shows the board on the panel.
// Other phases: CircuitTiles emptied.
void ReadCircuitGame(GameScreen& game);

// Matching-pieces phase: PairPoints becomes the next move, from the level's
// fixed pair list or from the piece matcher (the MatchPiece slot), or stays
// empty. The level is recognised by its title while PuzzlePicture is -1;
// titles reads the template pack's folder then, on first use.
// Outside the two piece games: the piece state is reset (ResetPieceGames).
void ReadMatchPieces(GameScreen& game, TitleCatalogue& titles);

// Grid phase: chooses the grid by the level's title (or the empty-cell board
// by template 327) and has the cell collectors rebuild GridCells. Other
// phases: GridCells emptied. MatchTolerance is 0 afterwards.
void ReadGridGame(GameScreen& game, TitleCatalogue& titles);

// Puzzle-pieces phase: recognises the picture by the level's title while
// PuzzlePicture is -1, then PairPoints becomes the matcher's move or stays
// empty. Outside the two piece games: ResetPieceGames.
void ReadPuzzlePieces(GameScreen& game, TitleCatalogue& titles);

// PuzzlePicture -1, PiecesExhausted false, PairPoints empty, PieceAnchor
// (-1, -1); PuzzlePieceCount keeps its value.
void ResetPieceGames(GameScreen& game);

// Fills the scan's ClassifyMiniGame, ReadColumnGame, ReadDragGame,
// ReadSwapGame, ReadCircuitGame, ReadMatchPieces, ReadGridGame and
// ReadPuzzlePieces slots. The readers share one title
// catalogue, read from the template pack's folder on first use.
void ConnectMiniGames(GameScreen& game);
