// Pointer coordinates over the virtual screen: every pixel on each
// monitor's edge is reached when the system scales the coordinates back,
// whether the virtual screen starts at 0,0 or left of or above the primary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_screen.h"

namespace {

using platform::VirtualScreen;
using platform::VirtualScreenAbsolute;

// The pixel the system moves the pointer to for absolute coordinates over
// the virtual screen: left + coordinate * width / 65536, truncated.
Point Landing(Point absolute, const VirtualScreen& vs) {
    return {vs.x + static_cast<int>(static_cast<long long>(absolute.x) * vs.width / 65536),
            vs.y + static_cast<int>(static_cast<long long>(absolute.y) * vs.height / 65536)};
}

struct Layout {
    const char* name;
    VirtualScreen vs;
    std::vector<Rect> monitors;
};

TEST(VirtualScreenAbsolute, EveryEdgePixelOfEveryMonitorIsReached) {
    const Layout layouts[] = {
        {"one monitor at 0,0", {0, 0, 1920, 1080}, {{0, 0, 1919, 1079}}},
        {"a monitor left of the primary",
         {-1280, 0, 3200, 1080},
         {{-1280, 0, -1, 1023}, {0, 0, 1919, 1079}}},
        {"a monitor above the primary",
         {0, -1024, 1920, 2104},
         {{0, -1024, 1279, -1}, {0, 0, 1919, 1079}}},
        {"a monitor up and to the left",
         {-1280, -512, 2560, 1536},
         {{-1280, -512, -1, 511}, {0, 0, 1279, 1023}}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        for (const Rect& m : l.monitors) {
            std::vector<Point> edge;
            for (int x = m.x1; x <= m.x2; ++x) {
                edge.push_back({x, m.y1});
                edge.push_back({x, m.y2});
            }
            for (int y = m.y1; y <= m.y2; ++y) {
                edge.push_back({m.x1, y});
                edge.push_back({m.x2, y});
            }
            int missed = 0;
            for (const Point p : edge) {
                const Point a = VirtualScreenAbsolute(p, l.vs);
                const bool inRange = a.x >= 0 && a.x <= 65535 && a.y >= 0 && a.y <= 65535;
                if (!inRange || Landing(a, l.vs) != p) {
                    ADD_FAILURE() << p.x << "," << p.y << " -> " << a.x << "," << a.y;
                    if (++missed == 5) {
                        break;
                    }
                }
            }
        }
    }
}

TEST(VirtualScreenAbsolute, CornersAndPointsBeyondTheScreen) {
    struct Case {
        Point screen;
        Point absolute;
    };
    const VirtualScreen leftOfPrimary{-1280, 0, 2560, 1024};
    const Case cases[] = {
        {{-1280, 0}, {12, 32}},         // the virtual screen's top-left pixel
        {{-1, 1023}, {32755, 65504}},   // the left monitor's bottom-right
        {{0, 0}, {32780, 32}},          // the primary's top-left
        {{1279, 1023}, {65523, 65504}}, // the virtual screen's bottom-right
        {{-5000, -7}, {12, 32}},        // beyond the top-left: its corner
        {{5000, 2000}, {65523, 65504}}, // beyond the bottom-right: its corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
        EXPECT_EQ(VirtualScreenAbsolute(c.screen, leftOfPrimary), c.absolute);
    }
    // No screen at all: nothing to aim at.
    EXPECT_EQ(VirtualScreenAbsolute({10, 10}, {}), (Point{0, 0}));
}

} // namespace
