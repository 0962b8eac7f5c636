// Kept apart from the rule so that the rule links without the engine.
#include "engine/circuit_rule.h"
#include "engine/engine.h"

ActionList CircuitRule(Engine& engine) {
    return DecideCircuit(engine.context(), [&engine] { engine.ResetTargets(); });
}

void ConnectCircuitRule(Engine& engine) {
    engine.SetCircuitSlot(CircuitRule);
}
