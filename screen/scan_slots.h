#pragma once
// Where the screen scan hands a phase's own work to the readers and
// collectors that know it. Each slot is filled by whoever builds that reader;
// the scan calls the slots in a fixed order and skips the empty ones.

#include <functional>
#include <string>

#include "util/geometry.h"

struct ScanSlots {
    // The scene's name or raw id; "unknown" stops the scan. Empty: "unknown".
    std::function<std::string()> IdentifyScene;

    // Run with MatchTolerance 25 on an unclassified mini-game; may move
    // GamePhase and SceneVariant on.
    std::function<void()> ClassifyMiniGame;

    // Each works in its own phase and clears its lists in any other.
    std::function<void()> ReadColumnGame;
    std::function<void()> ReadDragGame;
    std::function<void()> ReadSwapGame;
    std::function<void()> ReadCircuitGame;
    std::function<void()> ReadMatchPieces;
    std::function<void()> ReadGridGame;
    std::function<void()> ReadPuzzlePieces;

    // Refill TileTargets and ContinueTargets, which the scan empties first.
    std::function<void()> CollectTiles;
    std::function<void()> CollectContinueButtons;

    // The collectors the mini-game readers call with the board's parameters.
    // An empty slot collects nothing: its list stays empty.

    // Rebuilds CircuitTiles: a side's connector is present when colour1
    // shows within tolerance1 in its strip, or else colour2 within tolerance2.
    std::function<void(Colour colour2, Colour colour1, int tolerance2, int tolerance1)>
        ReadCircuitTiles;
    // The piece matcher, variant 1 (puzzle pieces), 2 or 3 (matching pieces),
    // for a recognised picture (0 and up) with pieceCount pieces, searching
    // searchRect. Returns PieceAnchor, (-1, -1) when no piece was found; when
    // it has a target it appends PieceTarget to PairPoints first.
    std::function<Point(int variant, int picture, const Rect& searchRect, int pieceCount)>
        MatchPiece;
    // Rebuild GridCells from a grid of rows x columns cells whose first cell
    // is centred at (x0, y0), window coordinates.
    std::function<void(int x0, int y0, int rows, int columns)> CollectMatchingCells;
    std::function<void(int x0, int y0, int rows, int columns)> CollectEmptyCells;
};
