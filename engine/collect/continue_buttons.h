#pragma once
// The collector of the Continue buttons on a screen with a Main button.

#include <vector>

class GameScreen;

// The Continue button's word beginning in each skin of the game, in the
// order they are tried.
const std::vector<int>& ContinueButtonTemplates();

// Rebuilds ContinueTargets: the middle of every Continue button (the found
// word beginning + (40, 5)) in (x - 302, y - 408)-(x + 339, y + 32) of the
// game area's origin, at per-channel tolerance 60. Each search takes the
// first template of ContinueButtonTemplates found, so buttons of one skin
// come before those of a later one. MatchTolerance is 0 afterwards.
void CollectContinueButtons(GameScreen& game);
