#pragma once
// Circuit boards written as five rows of nine hex digits, one per tile: the
// connectors as bits, 1 left, 2 up, 4 right, 8 down ('5' a horizontal
// straight, 'a' a vertical one, 'f' a crossing, '0' nothing).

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
