#pragma once
// The engine's circuit rule: solve the board once, then turn, one click per
// tick, the first path tile whose orientation on screen differs from the
// solution.

#include <functional>

#include "engine/actions.h"
#include "state/context.h"

class Engine;

// [37] with FirstTarget on the tile to turn, or the empty list (no solution,
// or the board already matches it) after `resetTargets`.
ActionList DecideCircuit(Context& ctx, const std::function<void()>& resetTargets);

// The same for the engine's circuit slot.
ActionList CircuitRule(Engine& engine);

// Fills the engine's circuit slot with CircuitRule.
void ConnectCircuitRule(Engine& engine);
