#pragma once
// The one wiring point: the scan's reader slots and the engine's rule slots
// are filled here, and only here. The desktop program, velmora-inspect, the
// benchmarks and the tests all call these two, so every one of them plays
// with the same readers and rules.

class Engine;
class GameScreen;

// Fills every reader slot of game's scan that has a reader: scene
// identification through the scene list "mps.txt" in game.dataFolder (read
// afresh on each lookup), the mini-game classification, the column, drag,
// swap, circuit, matching-pieces, grid and puzzle-pieces readers with the
// circuit tile reader, the piece matcher and the grid cell collectors, and
// the tile and Continue-button collectors. Slots without a reader stay empty
// and do nothing.
void ConnectReaders(GameScreen& game);

// Connects the engine's planning thread and its circuit rule.
void ConnectEngine(Engine& engine);
