#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/execute_actions.h"
#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "tests/util/test_support.h"
#include "util/wait_pumping.h"

namespace {

using platform::FakeInputEvent;

constexpr Point kWindowAt{100, 50};
constexpr Point kA{300, 200};
constexpr Point kB{420, 260};

std::string At(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Each press and release as a gesture in window coordinates.
std::vector<std::string> Gestures(const std::vector<FakeInputEvent>& events) {
    std::vector<std::string> out;
    Point down{};
    for (const FakeInputEvent& e : events) {
        const Point p{e.point.x - kWindowAt.x, e.point.y - kWindowAt.y};
        if (e.kind == FakeInputEvent::Kind::ButtonDown) {
            down = p;
        }
        if (e.kind == FakeInputEvent::Kind::ButtonUp) {
            out.push_back(p == down ? "click " + At(p) : "drag " + At(down) + ">" + At(p));
        }
    }
    return out;
}

std::vector<std::uint32_t> PressTimes(const std::vector<FakeInputEvent>& events) {
    std::vector<std::uint32_t> times;
    for (const FakeInputEvent& e : events) {
        if (e.kind == FakeInputEvent::Kind::ButtonDown) {
            times.push_back(e.timeMs);
        }
    }
    return times;
}

std::string Click(Point p) {
    return "click " + At(p);
}
std::string Drag(Point a, Point b) {
    return "drag " + At(a) + ">" + At(b);
}
// Element rectangles are one pixel wide and high, so a press lands on its corner.
Point ElementPoint(int k) {
    return {10 + 20 * k, 30};
}

class ExecuteTest : public ::testing::Test {
  public:
    ExecuteTest() {
        platform::WindowInfo info;
        info.className = "Chromium";
        info.title = "Game - Chromium";
        info.origin = kWindowAt;
        info.width = 1000;
        info.height = 800;
        info.visible = true;
        window = desk.AddWindow(info);
        desk.SetForeground(window);
        game = std::make_unique<GameScreen>(ctx, desk, desk, desk, desk);
        game->gameWindow = window;
        game->originX = 500;
        game->originY = 600;
        for (int k = 0; k < kProbeCount; ++k) {
            const Point p = ElementPoint(k);
            game->ProbeRects[static_cast<std::size_t>(k)] = {p.x, p.y, p.x + 1, p.y + 1};
        }
        ctx.AutoPlayOn = true;
        executor = std::make_unique<ActionExecutor>(*game, wait);
        executor->SetMarkProbe([this] {
            ++markProbes;
            return mark;
        });
    }

    std::vector<std::string> Run(const ActionList& list) {
        desk.ClearRecords();
        EXPECT_TRUE(executor->ExecuteActions(list));
        return Gestures(desk.events());
    }

    platform::FakeDesktop desk{1600, 1200};
    Context ctx;
    WindowId window = kNoWindow;
    std::unique_ptr<GameScreen> game;
    std::function<void()> onPump;
    int pumps = 0;
    WaitPump wait{[this] { return desk.TickMs(); }, [this](int ms) { desk.SleepMs(ms); },
                  [this] {
                      ++pumps;
                      if (onPump) {
                          onPump();
                      }
                  }};
    std::unique_ptr<ActionExecutor> executor;
    char mark = 'X';
    int markProbes = 0;
};

TEST_F(ExecuteTest, TargetClicksByPhase) {
    struct Case {
        const char* name;
        int phase;
        std::vector<Point> slots;
        std::vector<std::string> gestures;
    };
    const Point n = kNoPoint;
    const std::vector<Case> cases = {
        {"scene: the first target only", 6, {kA, kB, {50, 60}}, {Click(kA)}},
        {"the first valid slot when the first is empty", 9, {n, kB, kA}, {Click(kB)}},
        {"grid: every valid slot in order, edges skipped",
         14,
         {kA, kB, n, {50, 60}, {998, 400}, {2, 100}, {70, 80}},
         {Click(kA), Click(kB), Click({50, 60}), Click({70, 80})}},
    };
    for (const Case& c : cases) {
        ctx.GamePhase = c.phase;
        ctx.TargetPoints.fill(kNoPoint);
        std::copy(c.slots.begin(), c.slots.end(), ctx.TargetPoints.begin());
        pumps = 0;
        EXPECT_EQ(Run({ActionClickTargets}), c.gestures) << c.name;
        EXPECT_EQ(pumps, 0) << c.name << ": clicks follow each other without a pause";
    }
}

TEST_F(ExecuteTest, SceneClicksCountRepeatsUntilStuck) {
    ctx.GamePhase = 6;
    ctx.FallbackActive = true;
    ctx.FirstTarget() = kA;
    for (int call = 1; call <= 6; ++call) {
        EXPECT_EQ(Run({ActionClickTargets}), std::vector<std::string>{Click(kA)});
        EXPECT_EQ(ctx.StuckInScene, call == 6) << "call " << call;
        EXPECT_EQ(ctx.SceneClickCount, call - 1) << "call " << call;
        EXPECT_EQ(ctx.FallbackIndex, call);
    }
    EXPECT_TRUE(ctx.SceneClicked);
    EXPECT_EQ(ctx.SceneClickHistory, std::vector<Point>{kA});
    EXPECT_EQ(executor->SameClickCount(), 0);
}

TEST_F(ExecuteTest, PopboxClickWaitsForTheBox) {
    ctx.GamePhase = 6;
    ctx.FirstTarget() = kA;
    ctx.PopboxPoint = kA;
    const std::uint32_t before = desk.TickMs();
    EXPECT_EQ(Run({ActionClickTargets}), std::vector<std::string>{Click(kA)});
    EXPECT_GE(desk.TickMs() - before, 2000u);
    EXPECT_GT(pumps, 0);
    // No box spot and no first target: nothing to wait for.
    ctx.PopboxPoint = kNoPoint;
    ctx.FirstTarget() = kNoPoint;
    ctx.TargetPoints[1] = kB;
    pumps = 0;
    EXPECT_EQ(Run({ActionClickTargets}), std::vector<std::string>{Click(kB)});
    EXPECT_EQ(pumps, 0);
}

TEST_F(ExecuteTest, MovesByPhase) {
    struct Case {
        const char* name;
        int phase;
        char mark;
        Point a;
        std::vector<std::string> gestures;
        bool relearn;
        bool anchorCleared;
    };
    const std::vector<Case> cases = {
        {"column game", 21, '.', kA, {Drag(kA, kB)}, true, false},
        {"drag game", 22, '.', kA, {Drag(kA, kB)}, true, false},
        {"cell game", 24, 'X', kA, {Drag(kA, kB)}, true, false},
        {"pieces, mark shown", 18, 'X', kA, {Drag(kA, kB)}, false, true},
        {"pieces, mark absent: dragged back",
         18,
         '.',
         kA,
         {Drag(kA, kB), Drag(kB, kA)},
         false,
         true},
        {"other phase: two clicks", 12, 'X', kA, {Click(kA), Click(kB)}, false, true},
        {"other phase, mark absent",
         12,
         '.',
         kA,
         {Click(kA), Click(kB), Drag(kB, kA)},
         false,
         true},
        {"no first target", 18, '.', kNoPoint, {}, false, false},
        {"first target at the edge", 12, 'X', {1, 200}, {}, false, false},
    };
    for (const Case& c : cases) {
        ctx.GamePhase = c.phase;
        mark = c.mark;
        ctx.FirstTarget() = c.a;
        ctx.SecondTarget() = kB;
        ctx.RelearnCellHash = false;
        ctx.PieceAnchor = {7, 7};
        ctx.PairPoints = {kA, kB};
        EXPECT_EQ(Run({ActionMove}), c.gestures) << c.name;
        EXPECT_EQ(ctx.RelearnCellHash, c.relearn) << c.name;
        EXPECT_EQ(ctx.PieceAnchor, (c.anchorCleared ? kNoPoint : Point{7, 7})) << c.name;
        EXPECT_TRUE(ctx.PairPoints.empty()) << c.name;
    }
}

TEST_F(ExecuteTest, ElementPresses) {
    struct Case {
        const char* name;
        int phase;
        int code;
        std::vector<std::string> gestures;
    };
    const std::vector<Case> cases = {
        {"an element", 12, 3, {Click(ElementPoint(3))}},
        {"Main in the menu: the follow-up click",
         5,
         17,
         {Click(ElementPoint(17)), Click({500 - 351, 600 + 42})}},
        {"Main elsewhere", 6, 17, {Click(ElementPoint(17))}},
    };
    for (const Case& c : cases) {
        ctx.GamePhase = c.phase;
        EXPECT_EQ(Run({c.code}), c.gestures) << c.name;
    }
    ctx.GamePhase = 5;
    Run({17});
    const auto times = PressTimes(desk.events());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[1] - times[0], 1000u);
}

TEST_F(ExecuteTest, GuardsAtEntryAndBeforeEachAction) {
    struct Case {
        const char* name;
        std::function<void(ExecuteTest&)> setUp;
        ActionList list;
        std::vector<std::string> gestures;
    };
    const std::vector<Case> cases = {
        {"empty list", [](ExecuteTest&) {}, {}, {}},
        {"not located", [](ExecuteTest& t) { t.game->originX = 0; }, {3}, {}},
        {"primary button held",
         [](ExecuteTest& t) { t.desk.HoldButton(platform::MouseButton::Left, true); },
         {3},
         {}},
        {"AutoPlay off", [](ExecuteTest& t) { t.ctx.AutoPlayOn = false; }, {3}, {}},
        {"game not in front", [](ExecuteTest& t) { t.desk.SetForeground(kNoWindow); }, {3}, {}},
        {"play again refused", [](ExecuteTest& t) { t.ctx.AlwaysPlayAgain = false; }, {27}, {}},
        {"play again in Play Hint",
         [](ExecuteTest& t) {
             t.ctx.AlwaysPlayAgain = false;
             t.ctx.PlayHintMode = true;
         },
         {27},
         {Click(ElementPoint(27))}},
        {"play again allowed", [](ExecuteTest&) {}, {27}, {Click(ElementPoint(27))}},
        {"element outside the window",
         [](ExecuteTest& t) {
             t.game->ProbeRects[3] = {990, 10, 1010, 20};
         },
         {3},
         {}},
    };
    for (const Case& c : cases) {
        ExecuteTest& t = *this;
        t.ctx.AutoPlayOn = true;
        t.ctx.AlwaysPlayAgain = true;
        t.ctx.PlayHintMode = false;
        t.desk.SetForeground(window);
        t.desk.HoldButton(platform::MouseButton::Left, false);
        game->originX = 500;
        const Point p = ElementPoint(3);
        game->ProbeRects[3] = {p.x, p.y, p.x + 1, p.y + 1};
        c.setUp(t);
        EXPECT_EQ(Run(c.list), c.gestures) << c.name;
    }
}

TEST_F(ExecuteTest, HeldButtonCancelsBeforeTheMarkIsProbed) {
    desk.HoldButton(platform::MouseButton::Left, true);
    Run({ActionMove});
    EXPECT_EQ(markProbes, 0);
    desk.HoldButton(platform::MouseButton::Left, false);
    Run({});
    EXPECT_EQ(markProbes, 1);
}

TEST_F(ExecuteTest, ChangesDuringAPauseStopTheRest) {
    struct Case {
        const char* name;
        std::function<void(ExecuteTest&)> duringPause;
        std::vector<std::string> gestures;
    };
    const std::vector<std::string> all = {Click(ElementPoint(3)), Click(ElementPoint(4)),
                                          Click(ElementPoint(5))};
    const std::vector<Case> cases = {
        {"nothing changes", [](ExecuteTest&) {}, all},
        {"AutoPlay switched off", [](ExecuteTest& t) { t.ctx.AutoPlayOn = false; }, {all[0]}},
        {"foreground lost", [](ExecuteTest& t) { t.desk.SetForeground(kNoWindow); }, {all[0]}},
        {"game no longer located", [](ExecuteTest& t) { t.game->originY = 0; }, {all[0]}},
        {"window minimised, focus kept",
         [](ExecuteTest& t) { t.desk.Info(t.window)->minimised = true; },
         {all[0]}},
    };
    for (const Case& c : cases) {
        ctx.AutoPlayOn = true;
        desk.SetForeground(window);
        desk.Info(window)->minimised = false;
        game->originY = 600;
        onPump = [this, &c] { c.duringPause(*this); };
        EXPECT_EQ(Run({3, 4, 5}), c.gestures) << c.name;
    }
    onPump = nullptr;
    game->originY = 600;
    desk.Info(window)->minimised = false;
    ctx.PlaySpeed = 2;
    Run({3, 4, 5});
    const auto times = PressTimes(desk.events());
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1] - times[0], 602u);
    EXPECT_GE(times[2] - times[1], 602u);
    EXPECT_GE(ctx.LastActionTick, times[1]);
}

// The Main button's follow-up click comes a second later; whatever the user
// did to the game window meanwhile must stop it and the rest of the list.
TEST_F(ExecuteTest, ChangesDuringTheMainButtonWaitDropTheFollowUpClick) {
    struct Case {
        const char* name;
        std::function<void(ExecuteTest&)> duringWait;
    };
    const std::vector<Case> cases = {
        {"window minimised, focus kept",
         [](ExecuteTest& t) { t.desk.Info(t.window)->minimised = true; }},
        {"window hidden", [](ExecuteTest& t) { t.desk.Info(t.window)->visible = false; }},
        {"another window in front", [](ExecuteTest& t) { t.desk.SetForeground(kNoWindow); }},
        {"AutoPlay switched off", [](ExecuteTest& t) { t.ctx.AutoPlayOn = false; }},
        {"game no longer located", [](ExecuteTest& t) { t.game->originX = 0; }},
        {"window closed", [](ExecuteTest& t) { t.desk.RemoveWindow(t.window); }},
    };
    ctx.GamePhase = 5;
    for (const Case& c : cases) {
        ctx.AutoPlayOn = true;
        game->originX = 500;
        desk.SetForeground(window);
        desk.Info(window)->minimised = false;
        desk.Info(window)->visible = true;
        bool changed = false;
        onPump = [this, &c, &changed] {
            if (!changed) {
                changed = true;
                c.duringWait(*this);
            }
        };
        LogCatcher log;
        EXPECT_EQ(Run({17, 3}), std::vector<std::string>{Click(ElementPoint(17))}) << c.name;
        EXPECT_EQ(log.CountContaining("dropped"), 1) << c.name;
    }
}

TEST_F(ExecuteTest, ElementFlushWithTheRightEdgeIsPressedInside) {
    ctx.GamePhase = 12;
    game->ProbeRects[3] = {990, 30, 1000, 31};
    ASSERT_EQ(Run({3}).size(), 1u);
    for (const FakeInputEvent& e : desk.events()) {
        if (e.kind == FakeInputEvent::Kind::ButtonDown) {
            EXPECT_GE(e.point.x - kWindowAt.x, 990);
            EXPECT_LT(e.point.x - kWindowAt.x, 1000);
        }
    }
}

// velmora's own dialog beside the game, and spots on and off it.
constexpr Point kDialogAt{1200, 100};
constexpr Point kOnDialog{1250, 150};
constexpr Point kOffDialog{1550, 1150};

Point InWindow(Point screen) {
    return {screen.x - kWindowAt.x, screen.y - kWindowAt.y};
}

// The user's hand reaching for the dialog in the middle of play: the gesture
// gives way (a held button is released at once), no press of ours follows
// while the hand is there, a move cut short is not counted, and the list
// ends once the pointer leaves or STOP switches play off.
TEST_F(ExecuteTest, TheUsersHandOnOurWindowHoldsPlayBackUntilItLeaves) {
    platform::WindowInfo info;
    info.className = "velmora";
    info.title = "Velmora";
    info.origin = kDialogAt;
    info.width = 300;
    info.height = 330;
    info.visible = true;
    info.ownProcess = true;
    const WindowId dialog = desk.AddWindow(info);
    desk.SetForeground(window);
    auto onDialog = [this, dialog](Point p) {
        const Rect r = desk.Info(dialog)->OuterRect();
        return p.x >= r.x1 && p.x < r.x2 && p.y >= r.y1 && p.y < r.y2;
    };

    enum class Hand {
        ComesAfterPress,
        ComesAfterRelease,
        RestsWherePlayStarted,
        ComesBefore,
        // velmora's window lies over the element to press; the hand is away.
        Away,
    };
    enum class Ends { Leaves, StopPressed };
    struct Case {
        const char* name;
        int phase;
        ActionList list;
        Hand hand;
        bool userPresses;
        Ends ends;
        std::vector<std::string> gestures;
        Point pointerAfter;
    };
    const Point el3 = ElementPoint(3);
    const Point el4 = ElementPoint(4);
    const std::vector<Case> cases = {
        {"mid-drag, then the hand leaves",
         21,
         {ActionMove, 3},
         Hand::ComesAfterPress,
         false,
         Ends::Leaves,
         {Drag(kA, InWindow(kOnDialog))},
         kOffDialog},
        {"mid-drag, then STOP",
         18,
         {ActionMove, 3},
         Hand::ComesAfterPress,
         true,
         Ends::StopPressed,
         {Drag(kA, InWindow(kOnDialog))},
         kOnDialog},
        {"a press on the dialog after a click, then STOP",
         12,
         {3, 4},
         Hand::ComesAfterRelease,
         true,
         Ends::StopPressed,
         {Click(el3)},
         kOnDialog},
        {"the hand came before the list",
         12,
         {3, 4},
         Hand::ComesBefore,
         false,
         Ends::Leaves,
         {},
         kOffDialog},
        {"resting where play started",
         12,
         {3, 4},
         Hand::RestsWherePlayStarted,
         false,
         Ends::Leaves,
         {Click(el3), Click(el4)},
         kOnDialog},
        {"velmora's window over the element",
         12,
         {3, 4},
         Hand::Away,
         false,
         Ends::Leaves,
         {},
         kOffDialog},
    };
    const Point el3OnScreen{kWindowAt.x + el3.x, kWindowAt.y + el3.y};
    for (const Case& c : cases) {
        desk.Info(dialog)->origin =
            c.hand == Hand::Away ? Point{el3OnScreen.x - 10, el3OnScreen.y - 10} : kDialogAt;
        ctx.AutoPlayOn = true;
        ctx.GamePhase = c.phase;
        ctx.FirstTarget() = kA;
        ctx.SecondTarget() = kB;
        ctx.PieceAnchor = {7, 7};
        mark = '.';
        desk.HoldButton(platform::MouseButton::Left, false);
        desk.MoveUserPointer(kOffDialog);
        game->mouse().AcceptPointerWhereItIs();
        if (c.hand == Hand::RestsWherePlayStarted || c.hand == Hand::ComesBefore) {
            desk.MoveUserPointer(kOnDialog);
        }
        if (c.hand == Hand::RestsWherePlayStarted) {
            game->mouse().AcceptPointerWhereItIs();
        }
        bool came = false;
        desk.SetAfterSleep([&](int) {
            const auto kind = c.hand == Hand::ComesAfterPress ? FakeInputEvent::Kind::ButtonDown
                                                              : FakeInputEvent::Kind::ButtonUp;
            const bool due =
                (c.hand == Hand::ComesAfterPress || c.hand == Hand::ComesAfterRelease) &&
                std::any_of(desk.events().begin(), desk.events().end(),
                            [kind](const FakeInputEvent& e) { return e.kind == kind; });
            if (!came && due) {
                came = true;
                desk.MoveUserPointer(kOnDialog);
                desk.HoldButton(platform::MouseButton::Left, c.userPresses);
            }
        });
        int pausePumps = 0;
        onPump = [&] {
            if (!game->mouse().PointerOnOwnWindow() || c.hand == Hand::RestsWherePlayStarted) {
                return;
            }
            if (++pausePumps == 3) {
                if (c.ends == Ends::Leaves) {
                    desk.MoveUserPointer(kOffDialog);
                } else {
                    ctx.AutoPlayOn = false;
                }
            }
        };
        EXPECT_EQ(Run(c.list), c.gestures) << c.name;
        for (const FakeInputEvent& e : desk.events()) {
            if (e.kind == FakeInputEvent::Kind::ButtonDown) {
                EXPECT_FALSE(onDialog(e.point)) << c.name << ": a press on velmora's window";
            }
        }
        EXPECT_EQ(desk.PointerPosition(), c.pointerAfter) << c.name;
        if (!c.userPresses) {
            EXPECT_FALSE(desk.IsButtonHeld(platform::MouseButton::Left)) << c.name;
        }
        if (c.phase == 18) {
            EXPECT_EQ(ctx.PieceAnchor, (Point{7, 7})) << c.name << ": a cut move counted";
        }
    }
    desk.SetAfterSleep(nullptr);
    onPump = nullptr;
}

TEST_F(ExecuteTest, VanishedWindowIsLoggedAndNothingSent) {
    LogCatcher log;
    onPump = [this] { desk.RemoveWindow(window); };
    EXPECT_EQ(Run({3, 4}), std::vector<std::string>{Click(ElementPoint(3))});
    EXPECT_EQ(log.CountContaining("vanished"), 1);
}

} // namespace
