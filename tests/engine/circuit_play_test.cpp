// The circuit game played to the end: scan, decide and execute against the
// fake desktop, with a small model of the game that turns a clicked tile a
// quarter clockwise and redraws the board, until the wire is whole.

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/execute_actions.h"
#include "tests/engine/collect_fixture.h"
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
        spec.boardEmblem = 287; // start 36, end 8, stubs in these two colours
        spec.circuitColour1 = 0x959595;
        spec.circuitColour2 = 0x6659D1;
        spec.circuitTiles = tiles_;
        return spec;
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
            ++clicks_;
        }
    }

    std::vector<std::string> tiles_;
    int clicks_ = 0;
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

} // namespace
