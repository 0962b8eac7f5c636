#pragma once
// Where velmora's own window goes on the desktop: back where the user left
// it, always wholly on a screen, and never over the game it watches, since
// the game's capture would hold velmora's pixels. Rectangles are screen
// pixels with both edges included.

#include <optional>
#include <vector>

#include "util/geometry.h"

namespace play {

// Pixels kept free between velmora and the game beside it.
constexpr int kPlacementGapPx = 8;

// Whether the two rectangles share a pixel.
bool Overlaps(const Rect& a, const Rect& b);

// `window` moved as little as needed to lie wholly on one of `screens`: the
// one it overlaps most, else the nearest by its top-left corner. A window
// larger than that screen keeps its top-left corner on it. No screens: the
// window unchanged.
Rect ClampOntoScreens(const Rect& window, const std::vector<Rect>& screens);

// The top-left corner for `window` beside `game`, kPlacementGapPx from it:
// to its right, else to its left, else below it, the first that lies
// wholly on one of `screens`; tops (or left edges, below) aligned with the
// game's, moved onto the screen if needed. Nullopt when no side has room.
std::optional<Point> PlaceBeside(const Rect& window, const Rect& game,
                                 const std::vector<Rect>& screens);

// Keeps velmora's window off the game's, tick by tick: without a remembered
// place it goes beside the game the first time the game is seen, and after
// that only when it would cover it. Where no side has room it stays where it
// is, with one log line for the whole run. A window manager that places
// windows itself (a tiling one) may ignore the move: when the window is
// still where it was, it is not asked again, with one log line, until the
// window is somewhere else.
class GameAvoidance {
  public:
    // besideFirst: the window has no remembered place (a first start).
    explicit GameAvoidance(bool besideFirst) : besideFirst_(besideFirst) {}

    // The corner to move the window `own` to, beside the game window's outer
    // rectangle `game` on one of `screens` (work areas); nullopt to leave it.
    std::optional<Point> Next(const Rect& own, const Rect& game, const std::vector<Rect>& screens);

  private:
    bool besideFirst_;
    bool noRoomLogged_ = false;
    // The last move asked for: where the window was, and where it was sent.
    std::optional<Point> movedFrom_;
    Point movedTo_{};
    bool ignoredLogged_ = false;
};

} // namespace play
