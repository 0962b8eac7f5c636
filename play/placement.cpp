/*
 * Rectangle arithmetic for keeping a window on a screen and off the game. Both edges of a
 * rectangle belong to it, hence the +1 and -1 throughout. GameAvoidance remembers its last request
 * between calls and compares it with where the window really is, to tell whether the move was
 * obeyed.
 */
#include "play/placement.h"

#include <algorithm>
#include <climits>
#include <string>

#include "util/log.h"

namespace play {

namespace {

const Logger kLog("play");

// Columns 0 to 9 and 9 to 20 share one column: 9 - 9 + 1 = 1. The cast comes before the product,
// so large areas do not overflow int.
long long SharedArea(const Rect& a, const Rect& b) {
    const int w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1) + 1;
    const int h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1) + 1;
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 &&
           inner.y2 <= outer.y2;
}

Rect MovedTo(const Rect& r, int x, int y) {
    return {x, y, x + r.width() - 1, y + r.height() - 1};
}

// The window shifted along one axis only as far as the screen asks.
int Slid(int start, int length, int screenStart, int screenEnd) {
    // The largest start that still fits: on a screen from 0 to 1919, a length of 300 gives 1620.
    // It falls below screenStart when the window is too long, and that case must be caught first
    // because std::clamp is undefined for crossed bounds.
    const int last = screenEnd - length + 1;
    return last < screenStart ? screenStart : std::clamp(start, screenStart, last);
}

Rect SlidOnto(const Rect& window, const Rect& screen) {
    return MovedTo(window, Slid(window.x1, window.width(), screen.x1, screen.x2),
                   Slid(window.y1, window.height(), screen.y1, screen.y2));
}

} // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    return SharedArea(a, b) > 0;
}

Rect ClampOntoScreens(const Rect& window, const std::vector<Rect>& screens) {
    if (screens.empty()) {
        return window;
    }
    const Rect* best = nullptr;
    long long bestArea = 0;
    // The strict comparison gives a tie to the earlier screen and leaves best null when no screen
    // shares a pixel.
    for (const Rect& s : screens) {
        if (const long long area = SharedArea(window, s); area > bestArea) {
            best = &s;
            bestArea = area;
        }
    }
    if (!best) {
        long long bestDistance = LLONG_MAX;
        for (const Rect& s : screens) {
            // The distance is 0 while the corner lies within the screen's range; for x1 = 2000 and
            // a screen ending at 1919 it is 81.
            const long long dx = std::max({s.x1 - window.x1, window.x1 - s.x2, 0});
            const long long dy = std::max({s.y1 - window.y1, window.y1 - s.y2, 0});
            if (dx * dx + dy * dy < bestDistance) {
                best = &s;
                bestDistance = dx * dx + dy * dy;
            }
        }
    }
    return SlidOnto(window, *best);
}

std::optional<Point> PlaceBeside(const Rect& window, const Rect& game,
                                 const std::vector<Rect>& screens) {
    // With the game's right edge at 999 the first try starts at 1008, leaving columns 1000 to 1007
    // free.
    const int w = window.width();
    const int h = window.height();
    // Right, left, then below: beside the game, a window slides only up
    // and down; below it, only left and right.
    const Rect tries[] = {
        MovedTo(window, game.x2 + 1 + kPlacementGapPx, game.y1),
        MovedTo(window, game.x1 - kPlacementGapPx - w, game.y1),
        MovedTo(window, game.x1, game.y2 + 1 + kPlacementGapPx),
    };
    constexpr int kBelow = 2;
    // Each side is tried on all screens before the next side, so a right-hand place on a later
    // screen beats a left-hand one on the first.
    for (int i = 0; i < 3; ++i) {
        const Rect& side = tries[i];
        for (const Rect& s : screens) {
            const Rect placed = i == kBelow ? MovedTo(side, Slid(side.x1, w, s.x1, s.x2), side.y1)
                                            : MovedTo(side, side.x1, Slid(side.y1, h, s.y1, s.y2));
            if (Inside(placed, s) && !Overlaps(placed, game)) {
                return Point{placed.x1, placed.y1};
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> GameAvoidance::Next(const Rect& own, const Rect& game,
                                         const std::vector<Rect>& screens) {
    const Point at{own.x1, own.y1};
    // The test against movedTo_ keeps a request for the corner the window already had from
    // counting as ignored.
    if (movedFrom_ && at == *movedFrom_ && at != movedTo_) {
        if (!ignoredLogged_) {
            kLog.info("the window manager keeps velmora's window where it is; move it off the "
                      "game by hand if it covers it");
            ignoredLogged_ = true;
        }
        return std::nullopt;
    }
    movedFrom_.reset();
    if (!besideFirst_ && !Overlaps(own, game)) {
        return std::nullopt;
    }
    // Cleared before the search, so a first start without room is not tried again until the
    // windows overlap.
    besideFirst_ = false;
    const auto corner = PlaceBeside(own, game, screens);
    if (!corner) {
        if (!noRoomLogged_) {
            kLog.info("no room beside the game window for velmora's own; it stays where it is");
            noRoomLogged_ = true;
        }
        return std::nullopt;
    }
    kLog.info("velmora moves beside the game window, to " + std::to_string(corner->x) + "," +
              std::to_string(corner->y));
    movedFrom_ = at;
    movedTo_ = *corner;
    return corner;
}

} // namespace play
