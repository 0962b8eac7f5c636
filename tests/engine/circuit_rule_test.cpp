/*
 * Checks the rule that turns a circuit board into a click on one tile, and the reader that builds
 * the board from pixels. The rule tests put tiles into the context, call DecideCircuit and look at
 * the actions, the first target and the number of resets. CircuitSolution in the context outlives
 * a tick, so the table test clears it before each new board. The reader test paints single pixels
 * and checks tile positions and open sides.
 */
#include <gtest/gtest.h>

#include "engine/circuit_rule.h"
#include "engine/collect/circuit_reader.h"
#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "tests/engine/circuit_board.h"

namespace {

class CircuitRuleTest : public ::testing::Test {
  protected:
    // Decides once on the tiles now in the context. The callback counts its calls and wipes the
    // targets, so both traces of a reset can be checked.
    ActionList Tick() {
        return DecideCircuit(ctx, [this] {
            ++resets;
            ctx.TargetPoints.fill(kNoPoint);
        });
    }
    void Show(const std::vector<std::string>& rows) { ctx.CircuitTiles = Board(rows); }

    Context ctx;
    int resets = 0;
};

TEST_F(CircuitRuleTest, AnswersByBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        ActionList actions;
        int tile; // the tile to turn, -1 for none
    };
    // Each digit is a mask of open sides: 1 left, 2 up, 4 right, 8 down, so 5 is a horizontal
    // straight and a is a vertical one. Tiles count row by row, nine to a row; the second digit of
    // the last row is tile 36 + 1 = 37.
    const std::vector<Case> cases = {
        {"no solution", {"00000000c", "00000000a", "00000000a", "00000000a", "055555553"}, {}, -1},
        {"already solved",
         {"00000000c", "00000000a", "00000000a", "00000000a", "555555553"},
         {},
         -1},
        {"vertical straight on the wire",
         {"00000000c", "00000000a", "00000000a", "00000000a", "5a5555553"},
         {ActionClickTargets},
         37},
        {"lowest differing tile first",
         {"000000006", "00000000a", "00000000a", "00000000a", "555a55553"},
         {ActionClickTargets},
         8},
        // The wire climbs from the crossing through tile 27, which the
        // crossing's right branch meets first against its blank side.
        {"wire past a tile met first from its blank side",
         {"ca5555555", "a00000000", "a00000000", "a90000000", "f30000000"},
         {ActionClickTargets},
         1},
    };
    for (const Case& c : cases) {
        ctx.CircuitSolution.clear();
        // Stale points, so that kNoPoint below has to come from the reset callback.
        ctx.TargetPoints.fill({5, 5});
        resets = 0;
        Show(c.rows);
        EXPECT_EQ(Tick(), c.actions) << c.name;
        if (c.tile < 0) {
            EXPECT_EQ(resets, 1) << c.name;
            EXPECT_EQ(ctx.FirstTarget(), kNoPoint) << c.name;
        } else {
            const curcuit& t = ctx.CircuitTiles[static_cast<std::size_t>(c.tile)];
            EXPECT_EQ(ctx.FirstTarget(), (Point{t.x, t.y})) << c.name;
            EXPECT_EQ(resets, 0) << c.name;
        }
    }
}

// Tile 44 reads c, right and down, but the wire needs 3, left and up, which is two quarter turns
// away. Each of two ticks asks for one click; the third finds nothing to turn and resets, with the
// solution still stored.
TEST_F(CircuitRuleTest, TileNeedingTwoTurnsIsClickedOnTwoTicks) {
    Show({"00000000c", "00000000a", "00000000a", "00000000a", "55555555c"});
    const Point corner{ctx.CircuitTiles[44].x, ctx.CircuitTiles[44].y};
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_EQ(Tick(), ActionList{ActionClickTargets}) << tick;
        EXPECT_EQ(ctx.FirstTarget(), corner) << tick;
        // The game turns the clicked tile; the next scan reads it so.
        ctx.CircuitTiles[44].Rotate();
    }
    EXPECT_EQ(Tick(), ActionList{});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(ctx.CircuitSolution.size(), 45u);
}

TEST(CircuitReader, ReadsStubsInEitherColourWithinTolerance) {
    platform::FakeDesktop desk;
    Context ctx;
    GameScreen game(ctx, desk, desk, desk, desk);
    game.gameWindow = 0x500;
    game.originX = 50;
    game.originY = 450;
    ctx.WindowCapture = Image(800, 400);
    ctx.WindowCapture.fill(0x202020);
    constexpr Colour kFirst = 0x959595;
    constexpr Colour kSecond = 0x6659D1;
    auto paint = [&](int x, int y, Colour c) { ctx.WindowCapture.setPixel(x, y, c); };
    // Tile 0 sits at (168, 39): left stub in the first colour, up stub near
    // the second colour, right stub too far from either.
    paint(168 - 28, 39, kFirst);
    // The low byte goes from 0xD1 to 0xD9, 8 off, and must still count as the second colour.
    paint(168, 39 - 29, kSecond + 0x000008);
    paint(168 + 28, 39, kSecond + 0x000030);
    // Tile 44 at (680, 295): the down stub's last row.
    paint(680 + 5, 295 + 30, kFirst);
    ReadCircuitTiles(game, kSecond, kFirst, 10, 2);
    ASSERT_EQ(ctx.CircuitTiles.size(), 45u);
    const curcuit& first = ctx.CircuitTiles[0];
    EXPECT_EQ((Point{first.x, first.y}), (Point{168, 39}));
    EXPECT_EQ(MaskOfTile(first), 1 | 2);
    const curcuit& last = ctx.CircuitTiles[44];
    EXPECT_EQ((Point{last.x, last.y}), (Point{680, 295}));
    EXPECT_EQ(MaskOfTile(last), 8);
    // Tile 22 is row 2, column 4. At 64 pixels a tile it lies at (168 + 256, 39 + 128) = (424,
    // 167), where nothing was painted.
    EXPECT_EQ(MaskOfTile(ctx.CircuitTiles[22]), 0);
}

} // namespace
