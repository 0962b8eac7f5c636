#pragma once
// Composed mini-game and collector screens on the fake desktop, scanned by
// the program's own scan with every reader and collector connected, and the
// engine deciding on what the scan left.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/connect.h"
#include "engine/engine.h"
#include "state/game_phase.h"
#include "tests/recognition/scan_fixture.h"

// The puzzle-pieces game of picture 0, cut into 24 pieces (title 23).
inline ScreenSpec PuzzleBoard() {
    ScreenSpec spec = Composed(kPhaseMiniGame);
    spec.boardEmblem = 288;
    spec.levelTitle = 23;
    spec.pieceGame = kPhasePuzzle;
    spec.piecePicture = 0;
    spec.pieceCount = 24;
    return spec;
}

// The matching-pieces game of picture 0 (title 20, matcher variant 3) or
// picture 6 (title 25, variant 2); 32 pieces each.
inline ScreenSpec MatchBoard(int picture) {
    ScreenSpec spec = Composed(kPhaseMiniGame, {kPosMiniGameMark});
    spec.levelTitle = picture == 6 ? 25 : 20;
    spec.pieceGame = kPhaseMatchPieces;
    spec.piecePicture = picture;
    spec.pieceCount = 32;
    return spec;
}

// The grid game: the level of title 62, a 7 x 11 grid of picture cells whose
// first cell lies at (100, -450).
inline ScreenSpec CellGridBoard(std::vector<int> kinds) {
    ScreenSpec spec = Composed(kPhaseMiniGame);
    spec.boardEmblem = 286;
    spec.levelTitle = 62;
    spec.cellGrid = {{100, -450}, 7, 11, std::move(kinds)};
    return spec;
}

// Every cell a kind of its own.
inline std::vector<int> DistinctKinds() {
    std::vector<int> kinds(77);
    for (int i = 0; i < 77; ++i) {
        kinds[static_cast<std::size_t>(i)] = i;
    }
    return kinds;
}

inline bool Contains(const std::vector<Point>& points, Point p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}

class CollectTest : public ScanTest {
  protected:
    CollectTest() { ConnectEngine(engine); }

    // Shows the screen in a new window and scans until it is located; a new
    // window takes a scan to be confirmed before the sectors are walked.
    std::string ScanShown(const ScreenSpec& spec) {
        Show(spec);
        std::string signature = BlankSignature;
        for (int tick = 0; tick < 8; ++tick) {
            desk.AdvanceMs(500);
            signature = game.ScanScreen();
            if (ctx.GameLocated) {
                return signature;
            }
        }
        ADD_FAILURE() << "the screen was not located";
        return signature;
    }

    Point At(Point offset) const { return Plus(Origin(), offset); }

    Engine engine{ctx};
};
