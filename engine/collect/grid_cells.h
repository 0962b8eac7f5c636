#pragma once
// The grid game's collectors: the empty cells of the empty-cell board, and
// the cells that match a neighbour on the boards of picture cells.

class GameScreen;

// Rebuilds GridCells: for each of rows x columns cells centred at
// (x0 + 75 q, y0 + 68 r), window coordinates, the match of template 328 (a
// plain beige cell, per-channel tolerance 10) within 15 px of the centre.
// MatchTolerance is 0 afterwards.
void CollectEmptyCells(GameScreen& game, int x0, int y0, int rows, int columns);

// Rebuilds GridCells from a grid of 55-px pitch whose first cell is centred
// at (x0, y0): every cell is compared with its left and its lower
// neighbour. A left gap that shows the board's gap colours is a target of
// its own; a neighbour that shows part of the cell is a target when a
// corner beside them shows the pair colour, and a spare otherwise. With no
// target at all, GridCells takes the spares; with no match anywhere it
// stays empty. MatchTolerance is 0 afterwards.
void CollectMatchingCells(GameScreen& game, int x0, int y0, int rows, int columns);
