#include "engine/connect.h"

#include "engine/circuit_rule.h"
#include "engine/collect/circuit_reader.h"
#include "engine/engine.h"
#include "engine/planner.h"
#include "recognition/minigames/minigames.h"
#include "recognition/scene_identification.h"
#include "screen/game_screen.h"

void ConnectReaders(GameScreen& game) {
    ConnectSceneIdentification(game, game.dataFolder + "mps.txt");
    ConnectMiniGames(game);
    game.slots.ReadCircuitTiles = [&game](Colour colour2, Colour colour1, int tolerance2,
                                          int tolerance1) {
        ReadCircuitTiles(game, colour2, colour1, tolerance2, tolerance1);
    };
}

void ConnectEngine(Engine& engine) {
    ConnectPlanner(engine);
    ConnectCircuitRule(engine);
}
