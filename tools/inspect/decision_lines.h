#pragma once
// The decision a freshly started program would take on a scanned capture,
// printed after the scan lines of velmora-inspect scan. Nothing is clicked.

#include <string>

#include "state/context.h"

// The lines "actions" and the codes the play loop would carry out (37 alone once
// a started plan has found a target, nothing when it found none), then
// "targets" and the non-empty target slots as x,y joined by ';'.
std::string DecisionLines(Context& ctx, const std::string& signature);
// The same, on stdout.
void PrintDecisionLines(Context& ctx, const std::string& signature);
