// The circuit game played to the end: scan, decide and execute against the
// fake desktop, with a small model of the game that turns a clicked tile a
// quarter clockwise and redraws the board, until the wire is whole.

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/execute_actions.h"
#include "screen/image/bitmap_ops.h"
#include "tests/engine/circuit_board.h"
#include "tests/engine/collect_fixture.h"
#include "tests/util/test_support.h"
#include "util/wait_pumping.h"

namespace {

using platform::FakeInputEvent;

constexpr std::uint32_t kTickMs = 600;
// The first tile's centre and the pitch of the board, relative to the origin.
constexpr Point kFirstTile{118, -411};
constexpr int kPitchPx = 64;
constexpr int kHalfTilePx = 31;

// A tile as "LURD", '1' where a stub is drawn; one click turns it so that
// left goes up, up goes right, right goes down and down goes left.
std::string Turned(const std::string& code) {
    return {code[3], code[0], code[1], code[2]};
}

class CircuitPlay : public CollectTest {
  protected:
    ScreenSpec Drawn() const {
        ScreenSpec spec = Composed(kPhaseMiniGame);
        spec.boardEmblem = emblem_.number;
        spec.circuitColour1 = emblem_.colour1;
        spec.circuitColour2 = emblem_.colour2;
        spec.circuitTiles = tiles_;
        return spec;
    }

    // Turns the tile's picture, stubs and all, a quarter clockwise about its
    // centre, as the game redraws a clicked tile.
    void TurnPicture(Point centre) {
        Image& screen = *desk.Pixels(window);
        const Rect around{centre.x - kHalfTilePx, centre.y - kHalfTilePx, centre.x + kHalfTilePx,
                          centre.y + kHalfTilePx};
        Image tile = CropBitmap(screen, around);
        RotateBitmap(tile, 90);
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                screen.setPixel(around.x1 + x, around.y1 + y, tile.pixel(x, y));
            }
        }
    }

    // Turns the tile under each click; every press must land on the board.
    void Apply(const std::vector<FakeInputEvent>& events) {
        for (const FakeInputEvent& e : events) {
            if (e.kind != FakeInputEvent::Kind::ButtonDown) {
                continue;
            }
            const Point first = At(kFirstTile);
            const int column = (e.point.x - first.x + kHalfTilePx) / kPitchPx;
            const int row = (e.point.y - first.y + kHalfTilePx) / kPitchPx;
            const bool onBoard = e.point.x >= first.x - kHalfTilePx &&
                                 e.point.y >= first.y - kHalfTilePx && column < 9 && row < 5;
            ASSERT_TRUE(onBoard) << "a press off the board at " << e.point.x << "," << e.point.y;
            std::string& tile = tiles_[static_cast<std::size_t>(row * 9 + column)];
            tile = Turned(tile);
            TurnPicture(Plus(first, {kPitchPx * column, kPitchPx * row}));
            ++clicks_;
            if (!turned_.empty()) {
                ++turned_[static_cast<std::size_t>(row * 9 + column)];
            }
        }
    }

    // A board's emblem, with the ends and the stub colours it stands for.
    struct Emblem {
        int number;
        int start;
        int end;
        Colour colour1;
        Colour colour2;
    };
    static constexpr Emblem kBottomLeftToTopRight{287, 36, 8, 0x959595, 0x6659D1};
    static constexpr Emblem kTopLeftToBottomRight{326, 0, 44, 0x485677, 0x5C88C1};

    Emblem emblem_ = kBottomLeftToTopRight;
    std::vector<std::string> tiles_;
    int clicks_ = 0;
    std::vector<int> turned_; // clicks per tile, when counted
};

TEST_F(CircuitPlay, ScrambledWireIsTurnedWholeInTheFewestClicks) {
    // The wire: along the bottom row from the start, up the last column to
    // the end, which is left through its right side; every other tile blank.
    std::vector<std::string> wire(45, "0000");
    for (int i = 36; i <= 43; ++i) {
        wire[static_cast<std::size_t>(i)] = "1010";
    }
    wire[44] = "1100";
    for (int i : {35, 26, 17}) {
        wire[static_cast<std::size_t>(i)] = "0101";
    }
    wire[8] = "0011";
    // Scramble it: tile i turned (3i + 1) % 4 times. A straight needs at most
    // one click back, a corner up to three.
    tiles_ = wire;
    int needed = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i] == "0000") {
            continue;
        }
        const int turns = static_cast<int>((i * 3 + 1) % 4);
        for (int t = 0; t < turns; ++t) {
            tiles_[i] = Turned(tiles_[i]);
        }
        const bool straight = wire[i] == "1010" || wire[i] == "0101";
        needed += straight ? turns % 2 : (4 - turns) % 4;
    }
    ASSERT_GT(needed, 10);

    ScanShown(Drawn());
    ASSERT_EQ(ctx.GamePhase, kPhaseCircuit);
    ctx.AutoPlayOn = true;
    desk.SetForeground(window);
    WaitPump wait([this] { return desk.TickMs(); },
                  [this](int ms) { desk.AdvanceMs(static_cast<std::uint32_t>(ms)); });
    ActionExecutor executor(game, wait);
    int idle = 0;
    for (int tick = 0; tick < needed + 10 && idle < 2; ++tick) {
        desk.AdvanceMs(kTickMs);
        const std::string signature = game.ScanScreen();
        ASSERT_EQ(ctx.GamePhase, kPhaseCircuit);
        const ActionList actions = engine.Decide(signature);
        idle = actions.empty() ? idle + 1 : 0;
        desk.ClearRecords();
        executor.ExecuteActions(actions);
        Apply(desk.events());
        *desk.Pixels(window) = ComposeScreen(ctx.Templates, Drawn());
    }
    EXPECT_EQ(idle, 2) << "the board never read as solved";
    EXPECT_EQ(clicks_, needed);
    EXPECT_EQ(tiles_, wire);
}

// A tile's connectors as "LURD", each stub drawn in either colour.
std::string Drawing(const curcuit& c, std::mt19937& rng) {
    std::string code;
    for (const int side : {c.left, c.up, c.right, c.down}) {
        code += side == 1 ? (rng() % 2 == 0 ? '1' : '2') : '0';
    }
    return code;
}

// Whether the drawn board carries a wire into the start tile's left side and
// out of the end tile's right side: a flood over stubs that face each other.
bool WireWhole(const std::vector<std::string>& tiles, int start, int end) {
    auto stub = [&tiles](int tile, int side) {
        return tiles[static_cast<std::size_t>(tile)][static_cast<std::size_t>(side)] != '0';
    };
    constexpr int kLeftSide = 0;
    constexpr int kRightSide = 2;
    if (!stub(start, kLeftSide) || !stub(end, kRightSide)) {
        return false;
    }
    // Sides L, U, R, D: the neighbour's step in columns and rows.
    constexpr int kStepColumns[4] = {-1, 0, 1, 0};
    constexpr int kStepRows[4] = {0, -1, 0, 1};
    std::vector<bool> reached(tiles.size(), false);
    std::vector<int> queue{start};
    reached[static_cast<std::size_t>(start)] = true;
    while (!queue.empty()) {
        const int t = queue.back();
        queue.pop_back();
        for (int side = 0; side < 4; ++side) {
            const int column = t % 9 + kStepColumns[side];
            const int row = t / 9 + kStepRows[side];
            if (column < 0 || column >= 9 || row < 0 || row >= 5 || !stub(t, side)) {
                continue;
            }
            const int n = row * 9 + column;
            if (!reached[static_cast<std::size_t>(n)] && stub(n, (side + 2) % 4)) {
                reached[static_cast<std::size_t>(n)] = true;
                queue.push_back(n);
            }
        }
    }
    return reached[static_cast<std::size_t>(end)];
}

// Quarter turns clockwise that take tile a to tile b; 4 when none does.
int TurnsBetween(curcuit a, const curcuit& b) {
    for (int turns = 0; turns < 4; ++turns) {
        if (MaskOfTile(a) == MaskOfTile(b)) {
            return turns;
        }
        a.Rotate();
    }
    return 4;
}

// Random boards, each a scrambled wire among random pieces so that it can be
// solved, played from the first scan until the engine has nothing left to
// turn: every board must end with the wire whole, and no tile may be turned
// more often than it takes to reach the solution's orientation. Between two
// boards the game shows its screen without a board, as it does.
TEST_F(CircuitPlay, RandomSolvableBoardsEndWithTheWireWhole) {
    // The sanitizers make each board some five times dearer; the plain build
    // plays them all.
    const int boards = kSanitizedBuild ? 100 : 1000;
    const std::vector<double> mixed{8, 8, 34, 34, 13, 3};
    std::mt19937 rng(20261216);
    const Image noBoard = ComposeScreen(ctx.Templates, Composed(kPhaseMiniGame));
    ScanShown(Composed(kPhaseMiniGame));
    ASSERT_EQ(ctx.GamePhase, kPhaseMiniGame);
    ctx.AutoPlayOn = true;
    desk.SetForeground(window);
    WaitPump wait([this] { return desk.TickMs(); },
                  [this](int ms) { desk.AdvanceMs(static_cast<std::uint32_t>(ms)); });
    ActionExecutor executor(game, wait);
    int totalClicks = 0;
    int unsolved = 0;
    for (int round = 0; round < boards; ++round) {
        emblem_ = round % 2 == 0 ? kBottomLeftToTopRight : kTopLeftToBottomRight;
        const BoardFamily family{"mixed", mixed, 0, emblem_.start, emblem_.end, true, 1};
        const std::vector<curcuit> board = RandomBoard(rng, family);
        tiles_.clear();
        for (const curcuit& c : board) {
            tiles_.push_back(Drawing(c, rng));
        }
        clicks_ = 0;
        turned_.assign(board.size(), 0);
        *desk.Pixels(window) = ComposeScreen(ctx.Templates, Drawn());

        std::vector<curcuit> solution;
        bool done = false;
        for (int tick = 0; tick < 200 && !done; ++tick) {
            desk.AdvanceMs(kTickMs);
            const std::string signature = game.ScanScreen();
            ASSERT_EQ(ctx.GamePhase, kPhaseCircuit) << "board " << round;
            const ActionList actions = engine.Decide(signature);
            if (tick == 0) {
                solution = ctx.CircuitSolution;
                ASSERT_EQ(solution.size(), board.size()) << "no solution for " << Masks(board);
            }
            done = actions.empty();
            desk.ClearRecords();
            executor.ExecuteActions(actions);
            Apply(desk.events());
        }
        totalClicks += clicks_;
        const bool whole = WireWhole(tiles_, emblem_.start, emblem_.end);
        unsolved += whole ? 0 : 1;
        EXPECT_TRUE(whole) << "board " << round << ": " << Masks(board);
        for (std::size_t i = 0; i < board.size(); ++i) {
            EXPECT_LE(turned_[i], TurnsBetween(board[i], solution[i]))
                << "board " << round << " tile " << i;
        }

        // The game moves on: a screen without a board, then the next board.
        *desk.Pixels(window) = noBoard;
        desk.AdvanceMs(kTickMs);
        engine.Decide(game.ScanScreen());
        engine.WaitForPlan();
        ASSERT_EQ(ctx.GamePhase, kPhaseMiniGame);
    }
    std::printf("circuit survey: %d boards played, %d clicks, %d left unsolved\n", boards,
                totalClicks, unsolved);
    RecordProperty("boards", boards);
    RecordProperty("clicks", totalClicks);
    RecordProperty("unsolved", unsolved);
    EXPECT_EQ(unsolved, 0);
}

} // namespace
