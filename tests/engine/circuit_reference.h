#pragma once
// The plain exhaustive circuit search, step for step: every orientation of
// every reachable tile, keeping the last solution. Exponential; only for
// comparing the bounded search against on boards it can finish.

#include <cstdint>
#include <vector>

#include "engine/circuit_solver.h"

class ReferenceCircuitSearch {
  public:
    ReferenceCircuitSearch(int endTile, std::uint64_t stepLimit)
        : end_(endTile), limit_(stepLimit) {}

    // False when the search needed more than the step limit.
    bool Run(std::vector<curcuit> board, int tile, int previous) {
        solution_.clear();
        path_.clear();
        steps_ = 0;
        Solve(board, tile, previous);
        return steps_ <= limit_;
    }
    const std::vector<curcuit>& Solution() const { return solution_; }
    std::uint64_t Steps() const { return steps_; }

  private:
    bool OnPath(int tile) const {
        for (int t : path_) {
            if (t == tile) {
                return true;
            }
        }
        return false;
    }

    int Solve(std::vector<curcuit>& board, int t, int p) {
        if (++steps_ > limit_) {
            return 0;
        }
        path_.push_back(t);
        int result = 0;
        curcuit& tile = board[static_cast<std::size_t>(t)];
        for (int i = 0; i < 4; ++i) {
            if (CircuitConnects(board, t, p)) {
                if (t == end_ && tile.right == 1) {
                    result = static_cast<int>(path_.size());
                    solution_ = board;
                }
                const int sides[4] = {tile.right, tile.down, tile.left, tile.up};
                for (int d = 0; d < 4; ++d) {
                    const int n = CircuitNeighbour(t, static_cast<CircuitDirection>(d + 1));
                    if (sides[d] == 1 && n >= 0 && !OnPath(n)) {
                        result += Solve(board, n, t);
                    }
                }
            }
            if (i == 1 && tile.left == 1 && tile.up == 0 && tile.right == 1 && tile.down == 0) {
                break;
            }
            tile.Rotate();
        }
        path_.pop_back();
        return result;
    }

    int end_;
    std::uint64_t limit_;
    std::uint64_t steps_ = 0;
    std::vector<int> path_;
    std::vector<curcuit> solution_;
};
