#pragma once
// The GamePhase values: which kind of screen the last scan recognised. The
// locate step sets most of them; the scan moves an unclassified mini-game
// (kPhaseMiniGame) on to the game it is. 3, 9, 11, 12, 13 and 15 never occur.

constexpr int kPhaseNone = 0;           // not recognised, or the primary button held
constexpr int kPhaseBluePanel = 1;      // screen with the blue panel anchor
constexpr int kPhaseTileBoard = 2;      // tile board
constexpr int kPhaseContinue = 4;       // screen with a Continue button
constexpr int kPhaseMainButton = 5;     // screen with a Main button
constexpr int kPhaseScene = 6;          // hidden-object scene
constexpr int kPhaseFrame = 7;          // located by the game frame anchor or template 214
constexpr int kPhaseLightBlueBar = 8;   // screen with the light-blue bar anchor
constexpr int kPhasePuzzle = 10;        // mini-game: puzzle pieces
constexpr int kPhaseGrid = 14;          // mini-game: grid
constexpr int kPhaseMainYesDialog = 16; // dialog with Main and Yes buttons
constexpr int kPhaseMiniGame = 17;      // mini-game, not yet classified
constexpr int kPhaseMatchPieces = 18;   // mini-game: matching pieces
constexpr int kPhaseCircuit = 19;       // mini-game: circuit
constexpr int kPhaseYesDialog = 20;     // dialog with Yes and the frame edge
constexpr int kPhaseSwap = 21;          // mini-game: swap tiles
constexpr int kPhaseDrag = 22;          // mini-game: drag pieces
constexpr int kPhaseOkDialog = 23;      // dialog with an OK button
constexpr int kPhaseColumn = 24;        // mini-game: column of cells
