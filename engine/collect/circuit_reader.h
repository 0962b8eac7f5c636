#pragma once
// Reading the circuit board off the screen into CircuitTiles.

#include "util/geometry.h"

class GameScreen;

// Rebuilds CircuitTiles: 45 tiles, row by row, each side's connector present
// when the first colour shows in the side's strip, or else the second.
void ReadCircuitTiles(GameScreen& screen, Colour colour2, Colour colour1, int tolerance2,
                      int tolerance1);
