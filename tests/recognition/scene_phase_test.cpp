// The hidden-object scene: centre panel and tinted bar per variant, the
// scene's own buttons under their conditions, its name and item list.

#include "tests/recognition/scan_fixture.h"

namespace {

// Adds the origin to both corners, since the expected areas are fixed relative to the scene's
// origin and not to the window.
Rect Offset(Point o, int x1, int y1, int x2, int y2) {
    return {o.x + x1, o.y + y1, o.x + x2, o.y + y2};
}

TEST_F(ScanTest, SceneIsNamedAndItsItemsRead) {
    Show(Composed(6));
    // The plain scene holds none of the probed buttons, so the signature stays blank although the
    // scan goes on to name the scene and read its items.
    EXPECT_EQ(ScanUntilLocated(), BlankSignature);
    const skin::PracticeScene& scene = skin::PracticeScenes()[0];
    EXPECT_EQ(ctx.CurrentScene, scene.name);
    EXPECT_TRUE(ctx.SceneResolved);
    EXPECT_EQ(ctx.ObjectNames.size(), scene.items.size());
    EXPECT_EQ(ctx.FocusRect, Offset(Origin(), -9, -510, 788, -27));
}

// Panel and tint are painted independently, so a case can show either one without the other.
struct PanelCase {
    int variant;
    bool panel;
    bool tinted;
};

class ScenePanel : public ScanTest, public ::testing::WithParamInterface<PanelCase> {};

// The small central area is expected only when panel and tint are both seen; either one alone
// leaves the large area. With an origin of (100, 600) that is 335,205 to 643,438 against 91,90 to
// 888,573.
TEST_P(ScenePanel, PanelAndTintChooseTheSearchArea) {
    const PanelCase& c = GetParam();
    ScreenSpec spec = Composed(6, {}, c.variant);
    spec.centrePanel = c.panel;
    spec.barTinted = c.tinted;
    Show(spec);
    ScanUntilLocated();
    // Phase and variant are asserted first because the rectangles below mean nothing if the scan
    // took the screen for another one.
    ASSERT_EQ(ctx.GamePhase, 6);
    ASSERT_EQ(ctx.SceneVariant, c.variant);
    EXPECT_EQ(ctx.CentrePanelSeen, c.panel);
    EXPECT_EQ(ctx.ListBarTinted, c.tinted);
    const Rect expected = c.panel && c.tinted ? Offset(Origin(), 235, -395, 543, -162)
                                              : Offset(Origin(), -9, -510, 788, -27);
    EXPECT_EQ(ctx.SceneSearchRect, expected);
    EXPECT_EQ(ctx.FocusRect, expected);
}

std::vector<PanelCase> PanelCases() {
    std::vector<PanelCase> cases;
    // Eleven variants with three combinations give 33 cases; the one with neither panel nor tint
    // is not among them.
    for (int variant : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14}) {
        for (const auto& [panel, tinted] :
             {std::pair{true, true}, std::pair{false, true}, std::pair{true, false}}) {
            cases.push_back({variant, panel, tinted});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Variants, ScenePanel, ::testing::ValuesIn(PanelCases()),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so the name is built
                             // from all three fields: variant 7 gives Variant7PanelTinted,
                             // Variant7Tinted and Variant7Panel.
                             const PanelCase& c = info.param;
                             return "Variant" + std::to_string(c.variant) +
                                    (c.panel ? "Panel" : "") + (c.tinted ? "Tinted" : "");
                         });

// Variant 7 marks found items with its own tint only.
TEST_F(ScanTest, Variant7IgnoresTheOrdinaryTint) {
    Image picture = ComposeScreen(ctx.Templates, Composed(6, {}, 7));
    // No scan has run yet, so the place to paint comes from the default origin and not from the
    // located one.
    const Point o = DefaultOrigin(6);
    for (int x = 200; x < 205; ++x) {
        picture.setPixel(o.x + x, o.y + 20, 0xA88048);
    }
    ShowPicture(picture);
    ScanUntilLocated();
    EXPECT_FALSE(ctx.ListBarTinted);
}

struct MenuCase {
    const char* name;
    bool autoPlay;
    int clicks;
    std::uint32_t idleMs;
    bool menuShown;
    // Character at position 29 of the signature: 'X' when the menu is seen, '.' otherwise.
    char expected;
    int idleCountAfter; // from 5: a probe that answers '.' zeroes it
};

class SceneMenu : public ScanTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(SceneMenu, MenuIsProbedAfterManyClicksOrLongIdle) {
    const MenuCase& c = GetParam();
    Show(Composed(6, c.menuShown ? std::vector<int>{29} : std::vector<int>{}));
    // The scene is located first and the counters set afterwards, because entering a phase may
    // reset them; the single scan below then starts from exactly these values.
    ScanUntilLocated();
    ASSERT_EQ(ctx.GamePhase, 6);
    ctx.AutoPlayOn = c.autoPlay;
    ctx.SceneClickCount = c.clicks;
    ctx.LastActionTick = desk.TickMs() - c.idleMs;
    ctx.MenuIdleCount = 5;
    EXPECT_EQ(game.ScanScreen()[29], c.expected);
    // Tells two kinds of '.' apart: 0 means the probe ran and found nothing, 5 means the
    // conditions kept it from running.
    EXPECT_EQ(ctx.MenuIdleCount, c.idleCountAfter);
}

// The cases sit on both sides of each limit: ten clicks are enough and nine are not, while the
// idle time must exceed 7000 ms, so 7001 passes and 7000 does not.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SceneMenu,
    ::testing::Values(MenuCase{"ManualPlayNeverSeesIt", false, 12, 8000, true, '.', 0},
                      MenuCase{"TenClicks", true, 10, 0, true, 'X', 5},
                      MenuCase{"NineClicks", true, 9, 0, true, '.', 5},
                      MenuCase{"IdleOverSevenSeconds", true, 0, 7001, true, 'X', 5},
                      MenuCase{"IdleSevenSeconds", true, 0, 7000, true, '.', 5},
                      MenuCase{"NoMenuOnScreen", true, 12, 8000, false, '.', 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    std::vector<int> present;
    Point okAt; // relative to the origin; {0, 0}: its usual place
    std::string signature;
    Rect okRect; // rectangle 19 afterwards, relative to the origin
};

class SceneButtons : public ScanTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SceneButtons, LetterOAndOkButton) {
    const ButtonCase& c = GetParam();
    ScreenSpec spec = Composed(6, c.present);
    if (c.okAt != Point{0, 0}) {
        spec.placeAt[19] = c.okAt;
    }
    Show(spec);
    EXPECT_EQ(ScanUntilLocated(), c.signature);
    // A found button leaves its rectangle centred on the place where it was found, 34 either side
    // and 8 above and below: (173, -240) gives 139,-248 to 207,-232.
    EXPECT_EQ(game.ProbeRects[19],
              Offset(Origin(), c.okRect.x1, c.okRect.y1, c.okRect.x2, c.okRect.y2));
}

INSTANTIATE_TEST_SUITE_P(
    Places, SceneButtons,
    ::testing::Values(
        ButtonCase{"LetterOOnly", {35}, {0, 0}, Signature({35}), {452, -354, 631, -283}},
        ButtonCase{"OkAtItsPlace",
                   {19},
                   {0, 0},
                   Signature({19}),
                   {313 - 34, -118 - 8, 313 + 34, -118 + 8}},
        ButtonCase{"OkAtThirdFallback",
                   {19},
                   {173, -240},
                   Signature({19}),
                   {173 - 34, -240 - 8, 173 + 34, -240 + 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanTest, UnidentifiedSceneGivesTheBlankSignature) {
    Show(Composed(6, {35, 19}));
    game.slots.IdentifyScene = nullptr;
    // Seeded so that a list left alone can be told from one that was emptied or refilled.
    ctx.ObjectNames = {"kept"};
    EXPECT_EQ(ScanUntilLocated(), BlankSignature);
    EXPECT_EQ(ctx.GamePhase, 6);
    EXPECT_EQ(ctx.ObjectNames, std::vector<std::string>{"kept"});
    EXPECT_TRUE(ctx.ProbeSnapshots[35].empty());
    EXPECT_TRUE(ctx.FocusSnapshot.empty());
    // Nor is the half-probed answer repeated while the user holds the button.
    desk.HoldButton(platform::MouseButton::Left, true);
    EXPECT_EQ(game.ScanScreen(), BlankSignature);
}

} // namespace
