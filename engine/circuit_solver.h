#pragma once
// The circuit puzzle: 9 x 5 tiles, each turned a quarter clockwise per click,
// solved when a wire runs from the start tile (entered from its left) to the
// end tile (left through its right side).

#include <cstdint>
#include <vector>

#include "state/records.h"

constexpr int kCircuitColumns = 9;
constexpr int kCircuitRows = 5;
constexpr int kCircuitTileCount = kCircuitColumns * kCircuitRows;

// Directions in the order every search explores them.
enum class CircuitDirection { Right = 1, Below, Left, Above };

// The neighbour of a tile in that direction, or -1 off the board.
int CircuitNeighbour(int tile, CircuitDirection direction);

// Tile t entered from tile p has the connector facing p.
bool CircuitConnects(const std::vector<curcuit>& board, int t, int p);

// Floods from `tile` over matching connectors, entering each tile at most
// once (a tile met against a blank side may still be entered from another);
// the outermost tile must have its left connector. With `mark`, every entered
// tile gets onPath. Answers the tiles entered, plus 1000 when the end tile is
// among them.
int MarkCircuitPath(std::vector<curcuit>& board, int tile, int previous, bool mark, int endTile);

// Chooses the orientations that connect start and end. The choice is the one
// a plain depth-first search makes when it tries every orientation of a tile
// (unturned first, then quarter turns, a straight piece stopping once it lies
// horizontal), explores neighbours right, below, left, above, and keeps the
// last solution it meets, with the board as it stood then. This search gets
// there from the far end, skips orientations already known to lead nowhere
// and paths that cannot reach the end, and bounds its work, so that no board
// can freeze the program.
class CircuitSolver {
  public:
    // Some 15 ms of work on a slow machine; a search that runs out settles
    // for the first wire it can find with a quarter of that again.
    static constexpr std::uint64_t kDefaultNodeLimit = 200000;

    explicit CircuitSolver(int endTile, std::uint64_t nodeLimit = kDefaultNodeLimit)
        : endTile_(endTile), nodeLimit_(nodeLimit) {}

    // Searches from `tile`, entered from `previous`, on a copy of the board.
    // On success `solution` becomes the whole board in the chosen
    // orientations (with `mark`, its path tiles get onPath) and the answer is
    // the length of the path; otherwise `solution` is untouched and the answer 0.
    int SolveCircuit(const std::vector<curcuit>& board, int tile, int previous, bool mark,
                     std::vector<curcuit>& solution);

    // Work done by the last search, and whether it hit the limit (and so
    // chose the first wire found rather than the plain search's choice).
    std::uint64_t NodesVisited() const { return nodes_; }
    bool LimitReached() const { return limitReached_; }

  private:
    struct Search;

    int endTile_;
    std::uint64_t nodeLimit_;
    std::uint64_t nodes_ = 0;
    bool limitReached_ = false;
};
