#include "engine/circuit_solver.h"

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <utility>

#include "util/log.h"

namespace {

const Logger kLog("circuit");

// Connector sides as bits: left, up, right, down.
using Mask = std::uint8_t;
using TileSet = std::uint64_t;
constexpr Mask kLeft = 1, kUp = 2, kRight = 4, kDown = 8;
constexpr Mask kHorizontal = kLeft | kRight;
constexpr Mask kVertical = kUp | kDown;

// Per exploration direction (right, below, left, above): the side of the
// tile that points there, and the side of the neighbour that faces back.
constexpr std::array<Mask, 4> kOutSide{kRight, kDown, kLeft, kUp};
constexpr std::array<Mask, 4> kBackSide{kLeft, kUp, kRight, kDown};

constexpr TileSet Bit(int tile) {
    return TileSet{1} << tile;
}

// A quarter turn clockwise: left goes up, up goes right, and so on.
constexpr Mask Turned(Mask m) {
    return static_cast<Mask>(((m << 1) | (m >> 3)) & 0xF);
}

Mask MaskOf(const curcuit& c) {
    return static_cast<Mask>((c.left == 1 ? kLeft : 0) | (c.up == 1 ? kUp : 0) |
                             (c.right == 1 ? kRight : 0) | (c.down == 1 ? kDown : 0));
}

void ApplyMask(curcuit& c, Mask m) {
    c.left = (m & kLeft) ? 1 : 0;
    c.up = (m & kUp) ? 1 : 0;
    c.right = (m & kRight) ? 1 : 0;
    c.down = (m & kDown) ? 1 : 0;
}

int Neighbour(int tile, int direction) {
    switch (direction) {
    case 0:
        return tile + 1 < kCircuitTileCount &&
                       (tile + 1) / kCircuitColumns == tile / kCircuitColumns
                   ? tile + 1
                   : -1;
    case 1:
        return tile + kCircuitColumns < kCircuitTileCount ? tile + kCircuitColumns : -1;
    case 2:
        return tile - 1 >= 0 && (tile - 1) / kCircuitColumns == tile / kCircuitColumns ? tile - 1
                                                                                       : -1;
    default:
        return tile - kCircuitColumns >= 0 ? tile - kCircuitColumns : -1;
    }
}

// The side of t that must carry a connector when t is entered from p.
Mask EntrySide(int t, int p) {
    if (t == p - kCircuitColumns) {
        return kDown;
    }
    if (t == p + kCircuitColumns) {
        return kUp;
    }
    if (t == p - 1) {
        return kRight;
    }
    if (t == p + 1) {
        return kLeft;
    }
    return 0;
}

// For a tile shape and the side it is entered on: the sides a wire may leave
// by in some orientation, and whether some orientation also has a right
// connector (so the end tile can be left through its right side).
struct Moves {
    std::array<std::array<Mask, 16>, 16> exits{};
    std::array<std::array<bool, 16>, 16> finishes{};
    constexpr Moves() {
        for (int m = 0; m < 16; ++m) {
            for (int s = 1; s < 16; s <<= 1) {
                Mask r = static_cast<Mask>(m);
                for (int turn = 0; turn < 4; ++turn, r = Turned(r)) {
                    if (r & s) {
                        exits[m][s] |= static_cast<Mask>(r & ~s);
                        finishes[m][s] = finishes[m][s] || (r & kRight);
                    }
                }
            }
        }
    }
};
constexpr Moves kMoves;

} // namespace

int CircuitNeighbour(int tile, CircuitDirection direction) {
    if (tile < 0 || tile >= kCircuitTileCount) {
        return -1;
    }
    return Neighbour(tile, static_cast<int>(direction) - 1);
}

bool CircuitConnects(const std::vector<curcuit>& board, int t, int p) {
    if (t < 0 || static_cast<std::size_t>(t) >= board.size()) {
        return false;
    }
    const Mask side = EntrySide(t, p);
    return side != 0 && (MaskOf(board[static_cast<std::size_t>(t)]) & side) != 0;
}

namespace {

struct PathMarker {
    std::vector<curcuit>& board;
    bool mark;
    int endTile;
    TileSet visited = 0;

    int Visit(int t, int p, bool outermost) {
        const Mask m = MaskOf(board[static_cast<std::size_t>(t)]);
        const bool enters = outermost ? (m & kLeft) != 0 : CircuitConnects(board, t, p);
        if (!enters) {
            return 0;
        }
        // Only an entered tile is done with: one reached against a blank side
        // may still be entered from another.
        visited |= Bit(t);
        int result = t == endTile ? 1001 : 1;
        if (mark) {
            board[static_cast<std::size_t>(t)].onPath = true;
        }
        for (int d = 0; d < 4; ++d) {
            const int n = Neighbour(t, d);
            if ((m & kOutSide[d]) && n >= 0 && !(visited & Bit(n))) {
                result += Visit(n, t, false);
            }
        }
        return result;
    }
};

} // namespace

int MarkCircuitPath(std::vector<curcuit>& board, int tile, int previous, bool mark, int endTile) {
    if (board.size() != kCircuitTileCount || tile < 0 || tile >= kCircuitTileCount) {
        return 0;
    }
    PathMarker marker{board, mark, endTile};
    // The outermost tile is entered from its left, wherever `previous` lies.
    return marker.Visit(tile, previous, true);
}

// The plain search mutates its working board: every orientation is undone by
// the fourth turn, except that a straight piece, once visited, stays
// horizontal. So the board it copies at a solution is the path in its
// orientations, every visited straight horizontal, and all else as read;
// and which tiles a subtree visits does not depend on that history. This
// search walks the plain search's tree backwards and stops at the first
// solution it meets, working out which straights the plain search would have
// turned by then from the tiles each earlier subtree reaches.
struct CircuitSolver::Search {
    std::array<Mask, kCircuitTileCount> read{};
    std::array<bool, kCircuitTileCount> straight{};
    int endTile = 0;
    std::uint64_t limit = 0;
    std::uint64_t nodes = 0;
    bool aborted = false;
    // Off: any wire will do, whatever the plain search would have chosen.
    bool followVisits = true;

    TileSet onPath = 0;
    std::array<Mask, kCircuitTileCount> pathOrientation{};

    bool found = false;
    std::array<Mask, kCircuitTileCount> solution{};
    TileSet solutionPath = 0;

    // Per reach walk: the tiles known to be reachable without the path rule,
    // the tiles reached so far, and the blocked sets each state was expanded
    // with (a state expanded with fewer tiles blocked reaches at least as much).
    static constexpr int kMemoPerState = 4;
    static constexpr int kWalkBudget = 4000;
    TileSet straights = 0;
    TileSet reachBound = 0;
    TileSet reached = 0;
    std::array<std::array<std::array<TileSet, kMemoPerState>, 16>, kCircuitTileCount> memo{};
    std::array<std::array<std::uint8_t, 16>, kCircuitTileCount> memoCount{};

    bool Tick() {
        if (++nodes > limit) {
            aborted = true;
        }
        return !aborted;
    }

    // Breadth-first over (tile, entry side) without the rule that a wire
    // visits a tile once: every tile a search from `tile` could visit, and
    // whether it could finish at the end tile.
    TileSet LooseReach(int tile, Mask side, TileSet blocked, bool* canFinish,
                       TileSet* bumped = nullptr) {
        std::array<Mask, kCircuitTileCount> seen{};
        std::array<std::pair<int, Mask>, kCircuitTileCount * 4> queue{};
        int head = 0;
        int tail = 0;
        TileSet tiles = 0;
        TileSet hit = 0;
        bool finish = false;
        queue[tail++] = {tile, side};
        seen[static_cast<std::size_t>(tile)] |= side;
        while (head < tail) {
            const auto [u, s] = queue[head++];
            tiles |= Bit(u);
            const Mask shape = read[static_cast<std::size_t>(u)];
            if (u == endTile && kMoves.finishes[shape][s]) {
                finish = true;
            }
            const Mask out = kMoves.exits[shape][s];
            for (int d = 0; d < 4; ++d) {
                if (!(out & kOutSide[d])) {
                    continue;
                }
                const int n = Neighbour(u, d);
                if (n >= 0 && (blocked & Bit(n))) {
                    hit |= Bit(n);
                }
                if (n < 0 || (blocked & Bit(n)) ||
                    (seen[static_cast<std::size_t>(n)] & kBackSide[d])) {
                    continue;
                }
                seen[static_cast<std::size_t>(n)] |= kBackSide[d];
                queue[tail++] = {n, kBackSide[d]};
            }
        }
        if (canFinish) {
            *canFinish = finish;
        }
        if (bumped) {
            *bumped = hit;
        }
        return tiles;
    }

    // Dead states: (tile, entry side) with the blocked tiles the loose reach
    // ran into when a search from there found no wire. Every simple path from
    // that state with at least those tiles blocked is one that search already
    // tried, so no wire exists there either.
    static constexpr int kDeadPerState = 8;
    std::array<std::array<std::array<TileSet, kDeadPerState>, 16>, kCircuitTileCount> dead{};
    std::array<std::array<std::uint8_t, 16>, kCircuitTileCount> deadCount{};
    std::array<std::array<std::uint8_t, 16>, kCircuitTileCount> deadNext{};

    bool KnownDead(int t, Mask side, TileSet blocked) const {
        const auto& sets = dead[static_cast<std::size_t>(t)][side];
        const int count = deadCount[static_cast<std::size_t>(t)][side];
        for (int i = 0; i < count; ++i) {
            if ((sets[static_cast<std::size_t>(i)] & ~blocked) == 0) {
                return true;
            }
        }
        return false;
    }

    void RememberDead(int t, Mask side, TileSet blocked) {
        TileSet bumped = 0;
        LooseReach(t, side, blocked, nullptr, &bumped);
        auto& count = deadCount[static_cast<std::size_t>(t)][side];
        auto& next = deadNext[static_cast<std::size_t>(t)][side];
        dead[static_cast<std::size_t>(t)][side][next] = bumped;
        next = static_cast<std::uint8_t>((next + 1) % kDeadPerState);
        if (count < kDeadPerState) {
            ++count;
        }
    }

    bool CanReachEnd(int tile, Mask side, TileSet blocked) {
        bool finish = false;
        LooseReach(tile, side, blocked, &finish);
        return finish;
    }

    // Remembers that state (u, s) was expanded with `blocked`; true when an
    // expansion with no more tiles blocked happened before.
    bool SeenWithLess(int u, Mask s, TileSet blocked) {
        auto& sets = memo[static_cast<std::size_t>(u)][s];
        auto& count = memoCount[static_cast<std::size_t>(u)][s];
        for (int i = 0; i < count; ++i) {
            if ((sets[static_cast<std::size_t>(i)] & ~blocked) == 0) {
                return true;
            }
        }
        if (count < kMemoPerState) {
            sets[count++] = blocked;
        }
        return false;
    }

    bool AllStraightsReached() const { return (reached & straights) == reachBound; }

    // A plain walk over simple paths, within a step budget.
    void ReachWalk(int u, Mask s, TileSet blocked, int& budget) {
        if (AllStraightsReached() || --budget < 0 || !Tick()) {
            return;
        }
        reached |= Bit(u);
        const Mask out = kMoves.exits[read[static_cast<std::size_t>(u)]][s];
        if (!out || SeenWithLess(u, s, blocked)) {
            return;
        }
        const TileSet here = blocked | Bit(u);
        for (int d = 0; d < 4; ++d) {
            const int n = Neighbour(u, d);
            if ((out & kOutSide[d]) && n >= 0 && !(here & Bit(n))) {
                ReachWalk(n, kBackSide[d], here, budget);
            }
        }
    }

    // A walk aimed at one tile, dropping every branch the loose test says
    // cannot get there.
    bool Seek(int u, Mask s, TileSet blocked, int target) {
        if (!Tick()) {
            return false;
        }
        reached |= Bit(u);
        if (u == target) {
            return true;
        }
        const Mask out = kMoves.exits[read[static_cast<std::size_t>(u)]][s];
        if (!out || SeenWithLess(u, s, blocked)) {
            return false;
        }
        const TileSet here = blocked | Bit(u);
        for (int d = 0; d < 4; ++d) {
            const int n = Neighbour(u, d);
            if (!(out & kOutSide[d]) || n < 0 || (here & Bit(n))) {
                continue;
            }
            if (n == target) {
                reached |= Bit(n);
                return true;
            }
            if (!Tick() || !(LooseReach(n, kBackSide[d], here, nullptr) & Bit(target))) {
                continue;
            }
            if (Seek(n, kBackSide[d], here, target)) {
                return true;
            }
        }
        return false;
    }

    // The straights the plain search visits below `tile` entered on `side`
    // (only straights keep a trace of a visit).
    TileSet Reach(int tile, Mask side, TileSet blocked) {
        reachBound = LooseReach(tile, side, blocked, nullptr) & straights;
        reached = 0;
        memoCount = {};
        int budget = kWalkBudget;
        ReachWalk(tile, side, blocked, budget);
        for (int x = 0; x < kCircuitTileCount && !aborted && !AllStraightsReached(); ++x) {
            if ((reachBound & ~reached) & Bit(x)) {
                memoCount = {};
                Seek(tile, side, blocked, x);
            }
        }
        return reached & straights;
    }

    void Keep(TileSet turnedStraights) {
        for (int i = 0; i < kCircuitTileCount; ++i) {
            if (onPath & Bit(i)) {
                solution[static_cast<std::size_t>(i)] =
                    pathOrientation[static_cast<std::size_t>(i)];
            } else if (straight[static_cast<std::size_t>(i)] && (turnedStraights & Bit(i))) {
                solution[static_cast<std::size_t>(i)] = kHorizontal;
            } else {
                solution[static_cast<std::size_t>(i)] = read[static_cast<std::size_t>(i)];
            }
        }
        solutionPath = onPath;
        found = true;
    }

    // The last solution the plain search meets below t, entered from p, with
    // `visited` the tiles it has visited before.
    bool Last(int t, int p, TileSet visited) {
        if (!Tick()) {
            return false;
        }
        const Mask side = EntrySide(t, p);
        const TileSet blockedAtEntry = onPath;
        if (KnownDead(t, side, blockedAtEntry)) {
            return false;
        }
        const auto ti = static_cast<std::size_t>(t);
        std::array<Mask, 4> turns{};
        int turnCount = 4;
        if (straight[ti]) {
            const Mask entry = (visited & Bit(t)) ? kHorizontal : read[ti];
            if (entry == kVertical) {
                turns = {kVertical, kHorizontal};
                turnCount = 2;
            } else {
                turns = {kHorizontal, kVertical, kHorizontal, kVertical};
            }
        } else {
            turns[0] = read[ti];
            for (int i = 1; i < 4; ++i) {
                turns[static_cast<std::size_t>(i)] = Turned(turns[static_cast<std::size_t>(i - 1)]);
            }
        }

        // The plain search's steps at this tile, in its order: per orientation,
        // the solution test, then each neighbour.
        struct Step {
            int turn;
            int direction; // -1: the solution test
            std::uint8_t earlierDirections;
        };
        std::array<Step, 20> steps{};
        int stepCount = 0;
        std::uint8_t directionsSoFar = 0;
        onPath |= Bit(t);
        for (int i = 0; i < turnCount; ++i) {
            const Mask m = turns[static_cast<std::size_t>(i)];
            if (!(m & side)) {
                continue;
            }
            if (t == endTile && (m & kRight)) {
                steps[static_cast<std::size_t>(stepCount++)] = {i, -1, directionsSoFar};
            }
            for (int d = 0; d < 4; ++d) {
                const int n = Neighbour(t, d);
                if ((m & kOutSide[d]) && n >= 0 && !(onPath & Bit(n))) {
                    steps[static_cast<std::size_t>(stepCount++)] = {i, d, directionsSoFar};
                    directionsSoFar |= static_cast<std::uint8_t>(1 << d);
                }
            }
        }

        std::array<TileSet, 4> reach{};
        std::uint8_t reachKnown = 0;
        auto visitedBefore = [&](const Step& step) {
            TileSet v = visited;
            if (!followVisits) {
                return v;
            }
            for (int d = 0; d < 4; ++d) {
                if (!(step.earlierDirections & (1 << d))) {
                    continue;
                }
                if (!(reachKnown & (1 << d))) {
                    reach[static_cast<std::size_t>(d)] =
                        Reach(Neighbour(t, d), kBackSide[static_cast<std::size_t>(d)], onPath);
                    reachKnown |= static_cast<std::uint8_t>(1 << d);
                }
                v |= reach[static_cast<std::size_t>(d)];
            }
            return v;
        };

        // An orientation met again finds what its later copy found: nothing.
        std::array<Mask, 4> tried{};
        int triedCount = 0;
        int group = -1;
        bool skip = false;
        for (int k = stepCount - 1; k >= 0 && !aborted; --k) {
            const Step& step = steps[static_cast<std::size_t>(k)];
            if (step.turn != group) {
                group = step.turn;
                const Mask m = turns[static_cast<std::size_t>(group)];
                skip = false;
                for (int i = 0; i < triedCount; ++i) {
                    skip = skip || tried[static_cast<std::size_t>(i)] == m;
                }
                if (!skip) {
                    tried[static_cast<std::size_t>(triedCount++)] = m;
                }
            }
            if (skip) {
                continue;
            }
            pathOrientation[ti] = turns[static_cast<std::size_t>(group)];
            if (step.direction < 0) {
                const TileSet v = visitedBefore(step);
                if (aborted) {
                    break;
                }
                Keep(v);
                return true;
            }
            const int n = Neighbour(t, step.direction);
            if (!CanReachEnd(n, kBackSide[static_cast<std::size_t>(step.direction)], onPath)) {
                continue;
            }
            const TileSet v = visitedBefore(step);
            if (aborted) {
                break;
            }
            if (Last(n, t, v)) {
                return true;
            }
        }
        onPath &= ~Bit(t);
        if (!aborted) {
            RememberDead(t, side, blockedAtEntry);
        }
        return false;
    }
};

int CircuitSolver::SolveCircuit(const std::vector<curcuit>& board, int tile, int previous,
                                bool mark, std::vector<curcuit>& solution) {
    nodes_ = 0;
    limitReached_ = false;
    if (board.size() != kCircuitTileCount || tile < 0 || tile >= kCircuitTileCount) {
        kLog.warning("circuit board of " + std::to_string(board.size()) + " tiles or start tile " +
                     std::to_string(tile) + " refused");
        return 0;
    }
    auto search = std::make_unique<Search>();
    search->endTile = endTile_;
    search->limit = nodeLimit_;
    for (std::size_t i = 0; i < board.size(); ++i) {
        search->read[i] = MaskOf(board[i]);
        search->straight[i] = search->read[i] == kHorizontal || search->read[i] == kVertical;
        if (search->straight[i]) {
            search->straights |= Bit(static_cast<int>(i));
        }
    }
    bool found = search->Last(tile, previous, 0);
    nodes_ = search->nodes;
    limitReached_ = search->aborted;
    if (!found && search->aborted) {
        // Too much work to match the plain search's choice: settle for the
        // wire found first from the far end.
        search->aborted = false;
        search->nodes = 0;
        search->limit = nodeLimit_ / 4;
        search->onPath = 0;
        search->followVisits = false;
        found = search->Last(tile, previous, 0);
        nodes_ += search->nodes;
        kLog.warning(found ? "circuit search took too long; playing the first wire found"
                           : "circuit search gave up after " + std::to_string(nodes_) + " steps");
    }
    if (!found) {
        return 0;
    }
    solution = board;
    for (std::size_t i = 0; i < solution.size(); ++i) {
        ApplyMask(solution[i], search->solution[i]);
        if (mark && (search->solutionPath & Bit(static_cast<int>(i)))) {
            solution[i].onPath = true;
        }
    }
    return std::popcount(search->solutionPath);
}
