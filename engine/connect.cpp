/*
 * Hands the reader functions and the engine's rules to the slots through which the scan and the
 * engine call them. The collectors need the game screen as an argument and the slots do not supply
 * it, so each lambda binds it. Storing a lambda reads nothing from the screen; that happens when
 * the slot is called.
 */
#include "engine/connect.h"

#include <memory>

#include "engine/circuit_rule.h"
#include "engine/collect/circuit_reader.h"
#include "engine/collect/continue_buttons.h"
#include "engine/collect/grid_cells.h"
#include "engine/collect/piece_matcher.h"
#include "engine/collect/tiles.h"
#include "engine/engine.h"
#include "engine/planner.h"
#include "recognition/minigames/minigames.h"
#include "recognition/scene_identification.h"
#include "screen/game_screen.h"

void ConnectReaders(GameScreen& game) {
    ConnectSceneIdentification(game, game.dataFolder + "mps.txt");
    ConnectMiniGames(game);
    // The lambdas hold game by reference, so game must stay at the same address while its slots
    // can be called.
    game.slots.ReadCircuitTiles = [&game](Colour colour2, Colour colour1, int tolerance2,
                                          int tolerance1) {
        ReadCircuitTiles(game, colour2, colour1, tolerance2, tolerance1);
    };
    game.slots.CollectTiles = [&game] { CollectTiles(game); };
    game.slots.CollectContinueButtons = [&game] { CollectContinueButtons(game); };
    // One matcher per game screen: it remembers which sample sheets it has
    // reported as missing.
    auto matcher = std::make_shared<PieceMatcher>();
    // The slot's copy of the shared pointer keeps the matcher alive after this function returns.
    // Connecting again installs a fresh matcher that remembers no reports.
    game.slots.MatchPiece = [&game, matcher](int variant, int picture, const Rect& searchRect,
                                             int pieceCount) {
        return matcher->MatchPiece(game, variant, picture, searchRect, pieceCount);
    };
    game.slots.CollectMatchingCells = [&game](int x0, int y0, int rows, int columns) {
        CollectMatchingCells(game, x0, y0, rows, columns);
    };
    game.slots.CollectEmptyCells = [&game](int x0, int y0, int rows, int columns) {
        CollectEmptyCells(game, x0, y0, rows, columns);
    };
}

void ConnectEngine(Engine& engine) {
    ConnectPlanner(engine);
    ConnectCircuitRule(engine);
}
