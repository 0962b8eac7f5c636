#pragma once
// Circuit boards written as five rows of nine hex digits, one per tile: the
// connectors as bits, 1 left, 2 up, 4 right, 8 down ('5' a horizontal
// straight, 'a' a vertical one, 'f' a crossing, '0' nothing); and random
// boards of chosen families.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/circuit_solver.h"

inline curcuit TileOf(int mask, int index) {
    curcuit c;
    c.x = 200 + 64 * (index % kCircuitColumns);
    c.y = 100 + 64 * (index / kCircuitColumns);
    c.left = mask & 1 ? 1 : 0;
    c.up = mask & 2 ? 1 : 0;
    c.right = mask & 4 ? 1 : 0;
    c.down = mask & 8 ? 1 : 0;
    return c;
}

inline int MaskOfTile(const curcuit& c) {
    return (c.left == 1 ? 1 : 0) | (c.up == 1 ? 2 : 0) | (c.right == 1 ? 4 : 0) |
           (c.down == 1 ? 8 : 0);
}

inline std::vector<curcuit> Board(const std::vector<std::string>& rows) {
    std::vector<curcuit> board;
    for (const std::string& row : rows) {
        for (char ch : row) {
            board.push_back(
                TileOf(std::stoi(std::string(1, ch), nullptr, 16), static_cast<int>(board.size())));
        }
    }
    return board;
}

inline std::string Masks(const std::vector<curcuit>& board) {
    std::string text;
    for (std::size_t i = 0; i < board.size(); ++i) {
        text += "0123456789abcdef"[MaskOfTile(board[i])];
        if (i % kCircuitColumns == kCircuitColumns - 1) {
            text += '/';
        }
    }
    return text;
}

// A family of random boards: piece weights (blank, dead end, straight,
// corner, T, crossing), rows left blank from the top, the two ends, and
// whether a scrambled wire from start to end is laid first so that most
// boards have a solution.
struct BoardFamily {
    const char* name;
    std::vector<double> weights;
    int blankRows;
    int start;
    int end;
    bool wire;
    int rounds;
};

// A random simple path from start to end over the rows below the blank ones.
inline bool RandomWalk(std::mt19937& rng, int tile, int end, int blankRows,
                       std::vector<int>& path) {
    path.push_back(tile);
    if (tile == end) {
        return true;
    }
    std::array<int, 4> order{1, 2, 3, 4};
    std::shuffle(order.begin(), order.end(), rng);
    // Mostly head for the end, so that wires stay short enough for the plain search.
    auto distance = [end](int t) {
        return std::abs(t % kCircuitColumns - end % kCircuitColumns) +
               std::abs(t / kCircuitColumns - end / kCircuitColumns);
    };
    if (rng() % 4 != 0) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int na = CircuitNeighbour(tile, static_cast<CircuitDirection>(a));
            const int nb = CircuitNeighbour(tile, static_cast<CircuitDirection>(b));
            return (na < 0 ? 99 : distance(na)) < (nb < 0 ? 99 : distance(nb));
        });
    }
    for (int d : order) {
        const int n = CircuitNeighbour(tile, static_cast<CircuitDirection>(d));
        if (n < 0 || n / kCircuitColumns < blankRows ||
            std::find(path.begin(), path.end(), n) != path.end()) {
            continue;
        }
        if (RandomWalk(rng, n, end, blankRows, path)) {
            return true;
        }
    }
    path.pop_back();
    return false;
}

// The connector bit of `tile` facing its neighbour `other`.
inline int SideFacing(int tile, int other) {
    if (other == tile - 1) {
        return 1;
    }
    if (other == tile - kCircuitColumns) {
        return 2;
    }
    if (other == tile + 1) {
        return 4;
    }
    return 8;
}

inline std::vector<curcuit> RandomBoard(std::mt19937& rng, const BoardFamily& family) {
    static const int kShapes[] = {0, 1, 5, 3, 7, 15};
    std::discrete_distribution<int> shape(family.weights.begin(), family.weights.end());
    std::uniform_int_distribution<int> turns(0, 3);
    std::vector<int> masks(kCircuitTileCount, 0);
    for (int i = family.blankRows * kCircuitColumns; i < kCircuitTileCount; ++i) {
        masks[static_cast<std::size_t>(i)] = kShapes[shape(rng)];
    }
    std::vector<int> path;
    if (family.wire && RandomWalk(rng, family.start, family.end, family.blankRows, path)) {
        for (std::size_t k = 0; k < path.size(); ++k) {
            const int t = path[k];
            int need = k == 0 ? 1 : SideFacing(t, path[k - 1]);
            need |= k + 1 == path.size() ? 4 : SideFacing(t, path[k + 1]);
            // Any shape with the two sides; extra stubs open more ways.
            masks[static_cast<std::size_t>(t)] = need | (rng() % 8 == 0 ? 15 : 0);
        }
    }
    std::vector<curcuit> board;
    for (int i = 0; i < kCircuitTileCount; ++i) {
        curcuit c = TileOf(masks[static_cast<std::size_t>(i)], i);
        for (int t = turns(rng); t > 0; --t) {
            c.Rotate();
        }
        board.push_back(c);
    }
    return board;
}
