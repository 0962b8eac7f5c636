#pragma once
// Object search planning for hidden-object scenes: the item names of the bar
// are matched against the question list to place click targets, with the
// scene's star, multi-object and pop-up spots as the fallback.

#include <string>
#include <vector>

#include "engine/engine.h"

// True when the scene name is not empty and some record's scene part matches
// it as a 0/1 fingerprint.
bool SceneKnown(const std::string& scene, const std::vector<qna>& questions);

// Fills TargetPoints with the candidates of this plan, the chosen one in slot
// 0, and returns it; (-1, -1) when nothing can be placed.
Point PlanTargets(Engine& engine, const PlanSnapshot& inputs);

// The plan thread's body: plans, stores FirstTarget, then clears PlanRunning.
void PlanThread(Engine& engine, const PlanSnapshot& inputs);

// Fills the engine's planning slot with PlanThread.
void ConnectPlanner(Engine& engine);
