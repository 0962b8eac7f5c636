#include "engine/connect.h"

#include "engine/circuit_rule.h"
#include "engine/engine.h"
#include "engine/planner.h"
#include "recognition/scene_identification.h"
#include "screen/game_screen.h"

void ConnectReaders(GameScreen& game) {
    ConnectSceneIdentification(game, game.dataFolder + "mps.txt");
}

void ConnectEngine(Engine& engine) {
    ConnectPlanner(engine);
    ConnectCircuitRule(engine);
}
