#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "engine/circuit_solver.h"
#include "tests/engine/circuit_board.h"
#include "tests/engine/circuit_reference.h"

namespace {

// A wire along the bottom row from tile 36, up the last column to tile 8.
const std::vector<std::string> kSolvedBoard = {
    "00000000c", //
    "00000000a", //
    "00000000a", //
    "00000000a", //
    "555555553",
};

std::vector<curcuit> Solve(const std::vector<curcuit>& board, int start, int end) {
    std::vector<curcuit> solution;
    CircuitSolver(end).SolveCircuit(board, start, start - 1, false, solution);
    return solution;
}

TEST(CircuitSolver, BoardsWithoutSolutionLeaveItEmpty) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"start tile blank", {"00000000c", "00000000a", "00000000a", "00000000a", "055555553"}},
        {"end tile a dead end", {"000000001", "00000000a", "00000000a", "00000000a", "555555553"}},
        {"wire cut", {"00000000c", "00000000a", "000000000", "00000000a", "555555553"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Solve(Board(c.rows), 36, 8).empty()) << c.name;
    }
}

TEST(CircuitSolver, SolvedBoardComesBackAsRead) {
    const auto board = Board(kSolvedBoard);
    const auto solution = Solve(board, 36, 8);
    EXPECT_EQ(Masks(solution), Masks(board));
}

TEST(CircuitSolver, VisitedStraightsStayHorizontal) {
    // The crossing at the start is tried four times; the vertical straight
    // above it is visited by the first try, so the last solution met shows
    // it horizontal though it is off the wire.
    const auto board = Board({"00000000c", "00000000a", "00000000a", "a0000000a", "f55555553"});
    const auto solution = Solve(board, 36, 8);
    ASSERT_EQ(solution.size(), 45u);
    EXPECT_EQ(MaskOfTile(solution[27]), 5);
    ReferenceCircuitSearch reference(8, 1000000);
    ASSERT_TRUE(reference.Run(board, 36, 35));
    EXPECT_EQ(Masks(solution), Masks(reference.Solution()));
}

TEST(CircuitSolver, MarkFlagsTheWireAndCountsTheEnd) {
    auto board = Board(kSolvedBoard);
    EXPECT_EQ(MarkCircuitPath(board, 36, -1, true, 8), 13 + 1000);
    int marked = 0;
    for (const curcuit& c : board) {
        marked += c.onPath ? 1 : 0;
    }
    EXPECT_EQ(marked, 13);
    auto cut = Board({"00000000c", "00000000a", "000000000", "00000000a", "555555553"});
    EXPECT_EQ(MarkCircuitPath(cut, 36, -1, false, 8), 10);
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
bool RandomWalk(std::mt19937& rng, int tile, int end, int blankRows, std::vector<int>& path) {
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
int SideFacing(int tile, int other) {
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

std::vector<curcuit> RandomBoard(std::mt19937& rng, const BoardFamily& family) {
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

TEST(CircuitSolver, SameChoiceAsThePlainSearchOnRandomBoards) {
    const std::vector<BoardFamily> families = {
        {"mixed, bottom left to top right", {8, 8, 34, 34, 13, 3}, 0, 36, 8, true, 100},
        {"mixed, top left to bottom right", {8, 8, 34, 34, 13, 3}, 0, 0, 44, true, 100},
        {"mixed, no wire laid", {8, 8, 34, 34, 13, 3}, 0, 36, 8, false, 60},
        {"two rows rich in crossings", {4, 4, 20, 20, 30, 22}, 3, 27, 44, true, 80},
        {"two rows rich in T pieces", {2, 2, 20, 20, 50, 6}, 3, 27, 44, true, 80},
    };
    std::mt19937 rng(20261215);
    for (const BoardFamily& family : families) {
        int compared = 0;
        int solved = 0;
        for (int round = 0; round < family.rounds; ++round) {
            const auto board = RandomBoard(rng, family);
            ReferenceCircuitSearch reference(family.end, 40000);
            if (!reference.Run(board, family.start, family.start - 1)) {
                continue;
            }
            CircuitSolver bounded(family.end);
            std::vector<curcuit> solution;
            bounded.SolveCircuit(board, family.start, family.start - 1, false, solution);
            ASSERT_FALSE(bounded.LimitReached()) << family.name << ": " << Masks(board);
            ASSERT_EQ(Masks(solution), Masks(reference.Solution()))
                << family.name << ": " << Masks(board);
            ++compared;
            solved += solution.empty() ? 0 : 1;
        }
        EXPECT_GT(compared, family.rounds / 3) << family.name;
        EXPECT_GE(solved, family.wire ? compared * 9 / 10 : 1) << family.name;
    }
}

TEST(CircuitSolver, CrossingsEverywhereStillDecide) {
    const auto board = Board({"fffffffff", "fffffffff", "fffffffff", "fffffffff", "fffffffff"});
    CircuitSolver solver(8);
    std::vector<curcuit> solution;
    EXPECT_GT(solver.SolveCircuit(board, 36, 35, false, solution), 0);
    EXPECT_FALSE(solver.LimitReached());
    EXPECT_GE(MarkCircuitPath(solution, 36, -1, false, 8), 1000);
}

TEST(CircuitSolver, OutOfWorkSettlesForAnyWire) {
    const auto board = Board({"fafafafaf", "afafafafa", "fafafafaf", "afafafafa", "fafafafaf"});
    CircuitSolver solver(8, 400);
    std::vector<curcuit> solution;
    EXPECT_GT(solver.SolveCircuit(board, 36, 35, false, solution), 0);
    EXPECT_TRUE(solver.LimitReached());
    EXPECT_GE(MarkCircuitPath(solution, 36, -1, false, 8), 1000);
}

TEST(CircuitSolver, RefusesBoardsOfTheWrongSize) {
    auto board = Board(kSolvedBoard);
    board.pop_back();
    std::vector<curcuit> solution;
    EXPECT_EQ(CircuitSolver(8).SolveCircuit(board, 36, 35, false, solution), 0);
    EXPECT_TRUE(solution.empty());
}

} // namespace
