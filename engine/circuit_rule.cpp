/*
 * Keeps the solution in the context between calls, so the solver runs only while it is empty; each
 * call then compares it with the tiles as last read.
 */
#include "engine/circuit_rule.h"

#include <vector>

#include "engine/circuit_solver.h"

namespace {

bool SameTurn(const curcuit& a, const curcuit& b) {
    return a.left == b.left && a.up == b.up && a.right == b.right && a.down == b.down;
}

} // namespace

ActionList DecideCircuit(Context& ctx, const std::function<void()>& resetTargets) {
    const std::vector<curcuit> board = ctx.CircuitTiles;
    if (ctx.CircuitSolution.empty()) {
        CircuitSolver solver(ctx.CircuitEnd);
        solver.SolveCircuit(board, ctx.CircuitStart, ctx.CircuitStart - 1, false,
                            ctx.CircuitSolution);
    }
    // A failed search leaves the solution empty, so the next call searches again.
    if (ctx.CircuitSolution.empty() || ctx.CircuitSolution.size() != board.size()) {
        resetTargets();
        return {};
    }
    MarkCircuitPath(ctx.CircuitSolution, ctx.CircuitStart, -1, true, ctx.CircuitEnd);
    for (std::size_t k = 0; k < board.size(); ++k) {
        // Tiles off the wire may lie in any orientation, so they cost no clicks.
        if (ctx.CircuitSolution[k].onPath && !SameTurn(ctx.CircuitSolution[k], board[k])) {
            ctx.FirstTarget() = {board[k].x, board[k].y};
            return {ActionClickTargets};
        }
    }
    resetTargets();
    return {};
}
