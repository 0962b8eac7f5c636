#pragma once
// The tile board's collector: every loose tile in the board's column.

class GameScreen;

// Rebuilds TileTargets: the centre of every tile (template 294, per-channel
// tolerance 35) in (x + 273, y + 48)-(x + 449, y + 472) of the game area's
// origin, in row-major order of the finds. Empty when the template is
// missing or the board shows none. MatchTolerance is 0 afterwards.
void CollectTiles(GameScreen& game);
