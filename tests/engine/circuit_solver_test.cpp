/*
 * Checks the bounded circuit search against hand-made boards and against the exhaustive reference
 * search, whose last solution it has to reproduce tile for tile. A solve fills a separate vector,
 * left empty when no wire exists, and LimitReached is asked afterwards to tell a full search from
 * one that ran out of work. Where the exact choice does not matter, MarkCircuitPath follows the
 * solution to confirm that it reaches the end tile.
 */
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

// Uses a new solver for each call, so no work count carries over. The previous tile is passed as
// start - 1, meaning entry from the left: start 36 gives 35, although on the board 35 is the end
// of the row above.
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
    // Turning cannot help on these boards: a blank tile stays blank, and the end tile must be
    // entered from below and also be open to the right, which a single stub cannot be.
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
    // Tile 27 is read as a, vertical, but 5, horizontal, is expected. The plain search goes right
    // from the crossing first and records the wire, then goes up and leaves tile 27 as soon as it
    // has turned horizontal. The crossing's later tries record the board again with the tile lying
    // that way.
    EXPECT_EQ(MaskOfTile(solution[27]), 5);
    ReferenceCircuitSearch reference(8, 1000000);
    // Past its step limit the reference returns early with a partial result, so its solution
    // counts only when Run returns true.
    ASSERT_TRUE(reference.Run(board, 36, 35));
    EXPECT_EQ(Masks(solution), Masks(reference.Solution()));
}

TEST(CircuitSolver, MarkFlagsTheWireAndCountsTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int answer;
    };
    // The answer is the number of tiles marked, plus 1000 when the end is reached. The whole wire
    // has 9 tiles in the bottom row and 4 above them in the last column, 13 in all; with tile 26
    // blank, marking stops after 9 + 1.
    const std::vector<Case> cases = {
        {"whole wire", kSolvedBoard, 13 + 1000},
        {"wire cut", {"00000000c", "00000000a", "000000000", "00000000a", "555555553"}, 10},
        // The crossing's right branch meets tile 27 against its blank right
        // side before the crossing's upper branch enters it from below.
        {"tile met first from its blank side",
         {"c55555555", "a00000000", "a00000000", "a90000000", "f30000000"},
         15 + 1000},
    };
    for (const Case& c : cases) {
        auto board = Board(c.rows);
        EXPECT_EQ(MarkCircuitPath(board, 36, -1, true, 8), c.answer) << c.name;
        int marked = 0;
        for (const curcuit& tile : board) {
            marked += tile.onPath ? 1 : 0;
        }
        // A board has 45 tiles, so the count never runs into the 1000 and the remainder is exact.
        EXPECT_EQ(marked, c.answer % 1000) << c.name;
    }
}

TEST(CircuitSolver, SameChoiceAsThePlainSearchOnRandomBoards) {
    const std::vector<BoardFamily> families = {
        {"mixed, bottom left to top right", {8, 8, 34, 34, 13, 3}, 0, 36, 8, true, 100},
        {"mixed, top left to bottom right", {8, 8, 34, 34, 13, 3}, 0, 0, 44, true, 100},
        {"mixed, no wire laid", {8, 8, 34, 34, 13, 3}, 0, 36, 8, false, 60},
        {"two rows rich in crossings", {4, 4, 20, 20, 30, 22}, 3, 27, 44, true, 80},
        {"two rows rich in T pieces", {2, 2, 20, 20, 50, 6}, 3, 27, 44, true, 80},
    };
    // A fixed seed lets a failing round be repeated. The families draw from one generator in turn,
    // so changing the rounds of one also changes the boards of those after it.
    std::mt19937 rng(20261215);
    for (const BoardFamily& family : families) {
        int compared = 0;
        int solved = 0;
        for (int round = 0; round < family.rounds; ++round) {
            const auto board = RandomBoard(rng, family);
            ReferenceCircuitSearch reference(family.end, 40000);
            // Boards too costly for the plain search are skipped, as there is no complete answer
            // to compare with.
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
        // Keeps the skipping from emptying the test: of 100 rounds at least 34 must be compared.
        // With a wire laid, nine tenths of those must be solved, 45 of 50; without one, a single
        // solved board is enough.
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
    // At least 1000 means the end was reached, whatever the length of the wire chosen.
    EXPECT_GE(MarkCircuitPath(solution, 36, -1, false, 8), 1000);
}

// A work limit of 400 is too small for this board. The solver must then report the limit and still
// return a connected wire, which need not be the one the plain search would keep.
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
    // Tile 44 is dropped while tiles 36 and 8 remain, so the refusal has to come from the tile
    // count and not from a bad start or end.
    board.pop_back();
    std::vector<curcuit> solution;
    EXPECT_EQ(CircuitSolver(8).SolveCircuit(board, 36, 35, false, solution), 0);
    EXPECT_TRUE(solution.empty());
}

} // namespace
