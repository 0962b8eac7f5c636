// The circuit game: the board of 45 rotating tiles, read with the connector
// colours its emblem chose in the same scan.

#include "recognition/minigames/minigames.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

void ReadCircuitGame(GameScreen& game) {
    Context& ctx = game.context();
    ctx.CircuitTiles.clear();
    if (ctx.GamePhase != kPhaseCircuit) {
        return;
    }
    if (game.slots.ReadCircuitTiles) {
        game.slots.ReadCircuitTiles(ctx.CircuitColour2, ctx.CircuitColour1, ctx.CircuitTolerance2,
                                    ctx.CircuitTolerance1);
    }
    const int x = game.originX;
    const int y = game.originY;
    game.CaptureFocus(x + 88, y - 443, x + 662, y - 124);
}
