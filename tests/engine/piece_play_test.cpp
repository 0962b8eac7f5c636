// The piece games played to the end: scan, decide and execute against the
// fake desktop, with a small model of the game that applies each gesture as
// the game would (a piece dropped on its slot stays there) and redraws the
// board, until the scan reads the board as done.

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/execute_actions.h"
#include "tests/engine/collect_fixture.h"
#include "util/wait_pumping.h"

namespace {

using platform::FakeInputEvent;

// The piece games' box, relative to the origin: 848 x 630 from (-100, -580).
constexpr Rect kGameBox{-100, -580, 747, 49};
// AutoPlay's period on the piece games.
constexpr std::uint32_t kPieceTickMs = 1100;

class PiecePlay : public CollectTest {
  protected:
    // Starts a board with every piece loose at its usual place.
    void Start(const ScreenSpec& board) {
        board_ = board;
        for (int i = 0; i < board.pieceCount; ++i) {
            loose_[i] = LoosePieceCentre(board.pieceGame, i);
        }
        ScanShown(Drawn());
        ctx.AutoPlayOn = true;
        desk.SetForeground(window);
    }

    ScreenSpec Drawn() const {
        ScreenSpec spec = board_;
        for (const auto& [piece, centre] : loose_) {
            spec.loosePieces.push_back({piece, centre});
        }
        spec.placedPieces.assign(placed_.begin(), placed_.end());
        return spec;
    }

    // The loose piece whose body holds p (window coordinates), or -1.
    int PieceAt(Point p) const {
        for (const auto& [piece, centre] : loose_) {
            const Point c = At(centre);
            if (std::abs(p.x - c.x) <= 9 && std::abs(p.y - c.y) <= 9) {
                return piece;
            }
        }
        return -1;
    }

    void Drop(int piece, Point p) {
        const Point slot = At(PieceSlotCentre(board_.pieceGame, piece));
        if (std::abs(p.x - slot.x) <= kPieceSnapPx && std::abs(p.y - slot.y) <= kPieceSnapPx) {
            loose_.erase(piece);
            placed_.insert(piece);
        } else {
            loose_[piece] = {p.x - Origin().x, p.y - Origin().y};
        }
    }

    // A click picks a piece up or puts the one in hand down; a drag moves
    // the piece under its start. Pieces in their slot no longer move.
    void Apply(const std::vector<FakeInputEvent>& events) {
        Point down{};
        for (const FakeInputEvent& e : events) {
            if (e.kind != FakeInputEvent::Kind::ButtonDown &&
                e.kind != FakeInputEvent::Kind::ButtonUp) {
                continue;
            }
            const Point p = e.point; // the window sits at the screen's corner
            EXPECT_TRUE(p.x >= At({kGameBox.x1, 0}).x && p.x <= At({kGameBox.x2, 0}).x &&
                        p.y >= At({0, kGameBox.y1}).y && p.y <= At({0, kGameBox.y2}).y)
                << "a press outside the game at " << p.x << "," << p.y;
            if (e.kind == FakeInputEvent::Kind::ButtonDown) {
                down = p;
                continue;
            }
            if (p == down) {
                if (inHand_ >= 0) {
                    Drop(inHand_, p);
                    inHand_ = -1;
                } else {
                    inHand_ = PieceAt(p);
                }
            } else if (const int piece = PieceAt(down); piece >= 0) {
                Drop(piece, p);
            }
        }
    }

    // Plays until the scan reads the board as done, at most `ticks` ticks;
    // answers the moves made.
    int Play(int ticks) {
        WaitPump wait([this] { return desk.TickMs(); },
                      [this](int ms) { desk.AdvanceMs(static_cast<std::uint32_t>(ms)); });
        ActionExecutor executor(game, wait);
        int moves = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            desk.AdvanceMs(kPieceTickMs);
            const std::string signature = game.ScanScreen();
            if (ctx.PairPoints.empty() && ctx.PiecesExhausted) {
                break;
            }
            const ActionList actions = engine.Decide(signature);
            engine.WaitForPlan();
            moves += actions == ActionList{ActionMove} ? 1 : 0;
            desk.ClearRecords();
            executor.ExecuteActions(actions);
            Apply(desk.events());
            *desk.Pixels(window) = ComposeScreen(ctx.Templates, Drawn());
        }
        return moves;
    }

    ScreenSpec board_;
    std::map<int, Point> loose_;
    std::set<int> placed_;
    int inHand_ = -1;
};

TEST_F(PiecePlay, EveryPieceBoardIsPlayedToTheEndOneMovePerPiece) {
    for (const ScreenSpec& board : {PuzzleBoard(), MatchBoard(6), MatchBoard(0)}) {
        SCOPED_TRACE(testing::Message()
                     << "game " << board.pieceGame << " picture " << board.piecePicture);
        loose_.clear();
        placed_.clear();
        inHand_ = -1;
        // Leave any earlier board first, as a game would.
        ScanShown(Composed(kPhaseTileBoard));
        Start(board);
        ASSERT_EQ(ctx.GamePhase, board.pieceGame);
        const int moves = Play(board.pieceCount + 3);
        EXPECT_EQ(static_cast<int>(placed_.size()), board.pieceCount);
        EXPECT_EQ(moves, board.pieceCount);
        EXPECT_TRUE(ctx.PiecesExhausted) << "the done board is not read as done";
        EXPECT_THAT(ctx.PairPoints, ::testing::IsEmpty());
    }
}

} // namespace
