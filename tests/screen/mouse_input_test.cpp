// The mouse gestures on the fake desktop: order of events, points, waits and
// press lengths, recorded on its virtual clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "screen/mouse_input.h"

namespace {

using platform::FakeDesktop;
using platform::FakeInputEvent;
using platform::MouseButton;
using K = FakeInputEvent::Kind;

// Sets up one game window on a fake desktop that serves as all three parts the Mouse is built
// from. The window's corner is at (37, 21), so a window point (x, y) must arrive at screen (x +
// 37, y + 21). The helpers below pick one kind of fact each out of the recorded events, in the
// order they happened.
class MouseTest : public ::testing::Test {
  protected:
    MouseTest() {
        platform::WindowInfo info;
        info.className = "Chromium";
        info.title = "Game";
        info.origin = {37, 21};
        info.width = 1000;
        info.height = 800;
        info.visible = true;
        window = desk.AddWindow(info);
        // (5, 6) is where a restoring gesture must bring the cursor back to. The records are
        // cleared afterwards so that this move is not taken for part of a gesture.
        desk.MoveTo({5, 6});
        desk.ClearRecords();
    }

    std::vector<Point> Moves() const {
        std::vector<Point> out;
        for (const auto& e : desk.events()) {
            if (e.kind == K::Move) {
                out.push_back(e.point);
            }
        }
        return out;
    }
    std::vector<std::pair<K, MouseButton>> Buttons() const {
        std::vector<std::pair<K, MouseButton>> out;
        for (const auto& e : desk.events()) {
            if (e.kind == K::ButtonDown || e.kind == K::ButtonUp) {
                out.emplace_back(e.kind, e.button);
            }
        }
        return out;
    }
    // Each release's distance from its press, in virtual milliseconds.
    std::vector<std::uint32_t> PressLengths() const {
        std::vector<std::uint32_t> out;
        std::uint32_t down = 0;
        for (const auto& e : desk.events()) {
            if (e.kind == K::ButtonDown) {
                down = e.timeMs;
            }
            if (e.kind == K::ButtonUp) {
                out.push_back(e.timeMs - down);
            }
        }
        return out;
    }

    // Has to stay declared before the mouse, which is built from it: members are initialised in
    // order of declaration.
    FakeDesktop desk;
    Mouse mouse{desk, desk, desk};
    WindowId window = kNoWindow;
};

TEST_F(MouseTest, ClickArrivesAtWindowPointAndRestoresCursor) {
    // Repeated because a press may last anything from 8 to 15 ms.
    for (int i = 0; i < 20; ++i) {
        desk.ClearRecords();
        ASSERT_TRUE(mouse.ClickAt(window, 100, 200, kPrimaryButton, true, false, 20, 7));
        EXPECT_THAT(Moves(), ::testing::ElementsAre(Point{137, 221}, Point{5, 6}));
        EXPECT_THAT(Buttons(), ::testing::ElementsAre(std::pair{K::ButtonDown, MouseButton::Left},
                                                      std::pair{K::ButtonUp, MouseButton::Left}));
        // The three waits are the 7 ms before the press, the press itself and the 20 ms before the
        // cursor goes back.
        ASSERT_EQ(desk.sleeps().size(), 3u);
        EXPECT_EQ(desk.sleeps()[0], 7);
        EXPECT_THAT(PressLengths(),
                    ::testing::Each(::testing::AllOf(::testing::Ge(8u), ::testing::Le(15u))));
        EXPECT_EQ(desk.sleeps()[2], 20);
    }
}

TEST_F(MouseTest, DoubleClickIsTwoClicksTenMillisecondsApart) {
    ASSERT_TRUE(mouse.ClickAt(window, 1, 2, kPrimaryButton, false, true, 20, 0));
    EXPECT_EQ(Buttons().size(), 4u);
    EXPECT_EQ(PressLengths().size(), 2u);
    EXPECT_THAT(PressLengths(),
                ::testing::Each(::testing::AllOf(::testing::Ge(8u), ::testing::Le(15u))));
    // The waits are 0 before the first press, the press, 10 between the clicks and the second
    // press. The 20 ms passed in does not appear, because the cursor is not restored.
    ASSERT_EQ(desk.sleeps().size(), 4u);
    EXPECT_EQ(desk.sleeps()[2], 10);
    EXPECT_THAT(Moves(), ::testing::ElementsAre(Point{38, 23}));
}

// Click and drag have separate expectations because code 2 means the middle button for a click but
// the right one for a drag.
struct ButtonCase {
    bool swapped;
    int code;
    MouseButton click;
    MouseButton drag;
};

class ButtonMapping : public MouseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonMapping, SwappedButtonsExchangeZeroAndOne) {
    const ButtonCase c = GetParam();
    desk.SetSwapped(c.swapped);
    ASSERT_TRUE(mouse.ClickAt(window, 10, 10, c.code, false, false, 0, 0));
    ASSERT_TRUE(mouse.DragFromTo(window, 10, 10, 50, 50, c.code, false, 0, 0, 0, false, 0));
    // The records are not cleared between the two gestures, so entries 0 and 1 belong to the click
    // and 2 and 3 to the drag.
    const auto b = Buttons();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].second, c.click);
    EXPECT_EQ(b[1].second, c.click);
    EXPECT_EQ(b[2].second, c.drag);
    EXPECT_EQ(b[3].second, c.drag);
}

// Swapping exchanges codes 0 and 1 only. Code 2 gives the same buttons either way, so a drag with
// it stays on the right button.
INSTANTIATE_TEST_SUITE_P(
    Codes, ButtonMapping,
    ::testing::Values(ButtonCase{false, 0, MouseButton::Left, MouseButton::Left},
                      ButtonCase{false, 1, MouseButton::Right, MouseButton::Right},
                      ButtonCase{false, 2, MouseButton::Middle, MouseButton::Right},
                      ButtonCase{true, 0, MouseButton::Right, MouseButton::Right},
                      ButtonCase{true, 1, MouseButton::Left, MouseButton::Left},
                      ButtonCase{true, 2, MouseButton::Middle, MouseButton::Right}));

struct DragCase {
    const char* name;
    Point from;
    Point to;
    bool threeSteps;
    std::vector<Point> moves; // window coordinates
};

class DragPath : public MouseTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragPath, PassesThroughStepsInOrder) {
    const DragCase c = GetParam();
    ASSERT_TRUE(mouse.DragFromTo(window, c.from.x, c.from.y, c.to.x, c.to.y, kPrimaryButton, true,
                                 50, 100, 50, c.threeSteps, 20));
    std::vector<Point> expected;
    for (Point p : c.moves) {
        expected.push_back({p.x + 37, p.y + 21});
    }
    expected.push_back({5, 6}); // restored
    EXPECT_EQ(Moves(), expected) << c.name;

    // Press after the first move, release after the last step.
    const auto& ev = desk.events();
    // Guards the indexing below. The last event is the move that restores the cursor, so the
    // release is the one before it.
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, K::ButtonDown);
    EXPECT_EQ(ev[ev.size() - 2].kind, K::ButtonUp);
    // press delay, after-press, 50 per intermediate step, 50, 100, hold, restore
    std::vector<int> waits = desk.sleeps();
    ASSERT_EQ(waits.size(), c.threeSteps ? 8u : 7u);
    EXPECT_EQ(waits.front(), 50);
    EXPECT_EQ(waits[1], 20);
    // The wait before the release is 100 ms longer than the 8 to 15 of a plain click.
    const int hold = waits[waits.size() - 2];
    EXPECT_GE(hold, 108);
    EXPECT_LE(hold, 115);
    EXPECT_EQ(waits.back(), 50);
}

// The path goes in halves or thirds, then one pixel right of and above the target, then onto it.
// From (100, 100) to (160, 40) the half is (130, 70) and the thirds are (120, 80) and (140, 60),
// followed by (161, 39) and (160, 40). A drag onto itself makes the same extra step.
INSTANTIATE_TEST_SUITE_P(
    Examples, DragPath,
    ::testing::Values(
        DragCase{"two steps",
                 {100, 100},
                 {160, 40},
                 false,
                 {{100, 100}, {130, 70}, {161, 39}, {160, 40}}},
        DragCase{"three steps",
                 {100, 100},
                 {160, 40},
                 true,
                 {{100, 100}, {120, 80}, {140, 60}, {161, 39}, {160, 40}}},
        DragCase{
            "onto itself", {50, 60}, {50, 60}, false, {{50, 60}, {50, 60}, {51, 59}, {50, 60}}}));

TEST_F(MouseTest, ClickInRectStaysInsideAndSurvivesEmptyRectangles) {
    struct Case {
        Rect r;
        Rect allowed; // inclusive range of clicked window points
    };
    const Case cases[] = {
        {{10, 20, 11, 21}, {10, 20, 10, 20}}, {{10, 20, 30, 25}, {10, 20, 29, 24}},
        {{10, 20, 10, 40}, {10, 20, 10, 39}}, // no width: x1
        {{10, 20, 30, 20}, {10, 20, 29, 20}}, // no height: y1
        {{10, 20, 5, 10}, {10, 20, 10, 20}},  // reversed: the corner
    };
    for (const auto& c : cases) {
        // The point may differ from call to call, so many clicks are tried against the allowed
        // range. x2 and y2 are left out: 10 to 30 allows 10 to 29.
        for (int i = 0; i < 50; ++i) {
            desk.ClearRecords();
            ASSERT_TRUE(
                mouse.ClickInRect(window, c.r.x1, c.r.y1, c.r.x2, c.r.y2, 0, false, false, 0, 0));
            const Point p = Moves().at(0);
            EXPECT_GE(p.x - 37, c.allowed.x1);
            EXPECT_LE(p.x - 37, c.allowed.x2);
            EXPECT_GE(p.y - 21, c.allowed.y1);
            EXPECT_LE(p.y - 21, c.allowed.y2);
        }
    }
}

// The missing window has to be noticed before the first wait or move. Restoring is asked for in
// each call, yet even that must not move the cursor.
TEST_F(MouseTest, GoneWindowGetsNothing) {
    desk.RemoveWindow(window);
    EXPECT_FALSE(mouse.ClickAt(window, 1, 1, 0, true, true, 0, 0));
    EXPECT_FALSE(mouse.ClickInRect(window, 1, 1, 5, 5, 0, true, false, 0, 0));
    EXPECT_FALSE(mouse.DragFromTo(window, 1, 1, 9, 9, 0, true, 0, 0, 0, true, 0));
    EXPECT_TRUE(desk.events().empty());
    EXPECT_TRUE(desk.sleeps().empty());
}

TEST_F(MouseTest, PrimaryButtonFollowsSwap) {
    EXPECT_FALSE(IsPrimaryButtonDown(desk));
    desk.HoldButton(MouseButton::Left, true);
    EXPECT_TRUE(IsPrimaryButtonDown(desk));
    // The left button is still held, but after the swap it is no longer the primary one.
    desk.SetSwapped(true);
    EXPECT_FALSE(IsPrimaryButtonDown(desk));
    desk.HoldButton(MouseButton::Right, true);
    EXPECT_TRUE(IsPrimaryButtonDown(desk));
}

TEST(NormalisedMouseCoordinates, ScalesToFullRange) {
    struct Case {
        Point in;
        Point out;
    };
    // Each axis is scaled by 65535 / (size - 1), so the last pixel reaches 65535 exactly.
    // Fractions are cut towards zero: 960 * 65535 / 1919 = 32784.6 gives 32784, and -10 * 65535 /
    // 1919 = -341.5 gives -341. Points off the screen are not clamped.
    const Case cases[] = {{{960, 540}, {32784, 32797}},
                          {{1919, 1079}, {65535, 65535}},
                          {{0, 0}, {0, 0}},
                          {{-10, -1}, {-341, -60}}};
    for (const auto& c : cases) {
        EXPECT_EQ(NormalisedMouseCoordinates(c.in, {1920, 1080}), c.out);
    }
}

} // namespace
