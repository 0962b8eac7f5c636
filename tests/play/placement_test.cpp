// Where velmora's window goes: onto a screen when its remembered place is
// off every screen, and beside the game (right, else left, else below),
// never over it, on one screen or two; where it was left, kept in the
// settings file beside the other settings.

#include <gtest/gtest.h>

#include "play/placement.h"
#include "play/saved_placement.h"
#include "settings/config.h"
#include "tests/util/test_support.h"

namespace {

using namespace play;

// Two monitors side by side, the second taller, as a desktop reports them.
const std::vector<Rect> kTwoScreens = {{0, 0, 1599, 999}, {1600, 0, 2879, 1023}};

TEST(Placement, ARememberedPlaceIsMovedOntoAScreen) {
    struct Case {
        const char* name;
        Rect window;
        Rect placed;
    };
    const Case cases[] = {
        {"wholly on the first", {40, 40, 266, 367}, {40, 40, 266, 367}},
        {"wholly on the second", {2000, 100, 2226, 427}, {2000, 100, 2226, 427}},
        {"across both: the second holds more", {1500, 100, 1726, 427}, {1600, 100, 1826, 427}},
        {"below the second's bottom", {2000, 900, 2226, 1227}, {2000, 696, 2226, 1023}},
        {"a screen unplugged since", {3500, 100, 3726, 427}, {2653, 100, 2879, 427}},
        {"above and left of everything", {-500, -500, -274, -173}, {0, 0, 226, 327}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClampOntoScreens(c.window, kTwoScreens), c.placed);
    }
    EXPECT_EQ(ClampOntoScreens({10, 10, 20, 20}, {}), (Rect{10, 10, 20, 20}));
}

TEST(Placement, BesideTheGameRightElseLeftElseBelow) {
    const Rect dialog{0, 0, 226, 327};
    struct Case {
        const char* name;
        Rect game;
        std::optional<Point> corner;
    };
    const Case cases[] = {
        {"room on the right", {100, 50, 949, 750}, Point{958, 50}},
        {"game at the first screen's right edge: on the second",
         {700, 50, 1599, 750},
         Point{1608, 50}},
        {"game at the second screen's right edge: left", {2300, 50, 2879, 750}, Point{2065, 50}},
        {"game on the second screen: right of it", {1700, 0, 2500, 700}, Point{2509, 0}},
        {"wide game: below", {100, 0, 1500, 600}, Point{100, 609}},
        {"game low on the screen: the window slides up", {100, 800, 949, 999}, Point{958, 672}},
        {"no room anywhere", {0, 0, 2879, 1023}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto corner = PlaceBeside(dialog, c.game, kTwoScreens);
        EXPECT_EQ(corner, c.corner);
        if (corner) {
            const Rect placed{corner->x, corner->y, corner->x + 226, corner->y + 327};
            EXPECT_FALSE(Overlaps(placed, c.game));
        }
    }
}

TEST(Placement, AvoidanceMovesOnAFirstStartThenOnlyWhenCovering) {
    const Rect game{100, 50, 949, 750};
    const Rect apart{1200, 400, 1426, 727};
    const Rect over{300, 200, 526, 527};
    const Point right{958, 50};
    {
        // A first start goes beside the game even from a place clear of it.
        GameAvoidance avoidance(true);
        EXPECT_EQ(avoidance.Next(apart, game, kTwoScreens), right);
        EXPECT_EQ(avoidance.Next(apart, game, kTwoScreens), std::nullopt);
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), right);
    }
    {
        // A remembered place clear of the game is the user's choice.
        GameAvoidance avoidance(false);
        EXPECT_EQ(avoidance.Next(apart, game, kTwoScreens), std::nullopt);
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), right);
    }
    {
        // No room anywhere: it stays, and tries again when the game moves.
        GameAvoidance avoidance(true);
        const Rect everything{0, 0, 2879, 1023};
        EXPECT_EQ(avoidance.Next(over, everything, kTwoScreens), std::nullopt);
        EXPECT_EQ(avoidance.Next(over, everything, kTwoScreens), std::nullopt);
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), right);
    }
    {
        // A window manager that ignores the move: asked once, said once,
        // and asked again only once the window is somewhere else.
        LogCatcher log;
        GameAvoidance avoidance(false);
        const Rect overElsewhere{350, 200, 576, 527};
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), right);
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), std::nullopt);
        EXPECT_EQ(avoidance.Next(over, game, kTwoScreens), std::nullopt);
        EXPECT_EQ(log.CountContaining("keeps velmora's window where it is"), 1);
        EXPECT_EQ(avoidance.Next(overElsewhere, game, kTwoScreens), right);
    }
}

TEST(Placement, TheSettingsFileKeepsWhereTheWindowWasLeft) {
    TempFolder folder;
    const std::string ini = folder.File("Korvalen.ini");
    {
        SCOPED_TRACE("no file: a first start, expanded");
        const SavedPlacement none = LoadPlacement(ini);
        EXPECT_EQ(none.corner, std::nullopt);
        EXPECT_FALSE(none.collapsed);
    }
    folder.Write("Korvalen.ini", "[GENERAL]\r\nPlaySpeed:=3\r\n[VELMORA]\r\nWindowX:=40\r\n");
    EXPECT_EQ(LoadPlacement(ini).corner, std::nullopt) << "one coordinate is no place";

    // A monitor left of the main one has negative coordinates.
    ASSERT_TRUE(SavePlacement(ini, {Point{-1500, 20}, true}));
    const SavedPlacement left = LoadPlacement(ini);
    EXPECT_EQ(left.corner, (Point{-1500, 20}));
    EXPECT_TRUE(left.collapsed);
    EXPECT_EQ(CConfig(ini).GetInt("GENERAL", "PlaySpeed:", 0), 3) << "other settings stay";

    // Without a corner only the collapsed state is written.
    ASSERT_TRUE(SavePlacement(ini, {std::nullopt, false}));
    const SavedPlacement expanded = LoadPlacement(ini);
    EXPECT_EQ(expanded.corner, (Point{-1500, 20}));
    EXPECT_FALSE(expanded.collapsed);
}

} // namespace
