#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "tests/util/test_support.h"

namespace {

std::string Sig(std::initializer_list<int> marked) {
    std::string s = BlankSignature;
    for (int i : marked) {
        s[i] = 'X';
    }
    return s;
}

bool Empty(const Point& p) {
    return p == kNoPoint;
}

// Runs a started plan at once, on the caller's thread, so tests see its result
// in the same call.
std::thread RunInline(std::function<void()> body) {
    body();
    return std::thread();
}

// The planner stand-in: stores a fixed target and hands over.
Engine::PlanSlot FixedPlan(Point target, int* runs = nullptr) {
    return [target, runs](Engine& engine, const PlanSnapshot&) {
        if (runs) {
            ++*runs;
        }
        engine.context().FirstTarget() = target;
        engine.context().PlanRunning.store(false, std::memory_order_release);
    };
}

// Each condition makes its rule fire; with the conditions of all later rules
// present too, the rule still wins.
struct Condition {
    const char* rule;
    std::function<void(Context&, Engine&, std::string&)> apply;
    ActionList expected;
    std::function<void(const Context&, const Engine&)> check;
};

std::vector<Condition> CascadeConditions() {
    const std::vector<Point> grid{{10, 10}, {20, 20}, {30, 30}};
    return {
        {"1 buttons",
         [](Context& c, Engine&, std::string& s) {
             s[14] = s[25] = 'X';
             c.ClickedPoints.Replace({{1, 1}});
             c.TargetPoints[7] = {5, 5};
         },
         {14},
         [](const Context& c, const Engine& e) {
             EXPECT_TRUE(c.ClickedPoints.Copy().empty());
             EXPECT_TRUE(Empty(c.TargetPoints[7]));
             EXPECT_EQ(e.State().PlannedSignature, "");
         }},
        {"2 stuck",
         [](Context& c, Engine&, std::string&) { c.StuckInScene = true; },
         {29},
         [](const Context& c, const Engine&) { EXPECT_TRUE(c.MenuLatch); }},
        {"3 menu latch",
         [](Context& c, Engine&, std::string&) { c.MenuLatch = true; },
         {29},
         nullptr},
        {"4 scene menu", [](Context& c, Engine&, std::string&) { c.GamePhase = 6; }, {29}, nullptr},
        {"5 grid cells",
         [grid](Context& c, Engine&, std::string&) { c.GridCells = grid; },
         {37},
         [grid](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[1], grid.front());
             EXPECT_NE(std::find(grid.begin(), grid.end(), c.TargetPoints[0]), grid.end());
         }},
        {"6 tiles",
         [](Context& c, Engine&, std::string&) {
             c.TileTargets = {{40, 41}};
         },
         {37},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[0], (Point{40, 41}));
         }},
        {"7 continue",
         [](Context& c, Engine&, std::string&) {
             c.ContinueTargets = {{50, 51}};
         },
         {37},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[0], (Point{50, 51}));
         }},
        {"8 pair points",
         [](Context& c, Engine&, std::string&) {
             c.PairPoints = {{1, 2}, {3, 4}};
         },
         {38},
         [](const Context& c, const Engine& e) {
             EXPECT_TRUE(e.State().PairLatch);
             EXPECT_EQ(c.TargetPoints[0], (Point{1, 2}));
             EXPECT_EQ(c.TargetPoints[1], (Point{3, 4}));
         }},
        {"8 click points",
         [](Context& c, Engine&, std::string&) {
             c.ClickPoints = {{5, 6}, {7, 8}};
         },
         {38},
         [](const Context& c, const Engine& e) {
             EXPECT_TRUE(e.State().PairLatch);
             EXPECT_EQ(c.TargetPoints[1], (Point{7, 8}));
         }},
        {"9 circuit",
         [](Context& c, Engine& e, std::string&) {
             c.CircuitTiles.resize(4);
             e.SetCircuitSlot([](Engine& engine) {
                 engine.context().FirstTarget() = {9, 9};
                 return ActionList{37};
             });
         },
         {37},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[0], (Point{9, 9}));
         }},
        {"11 swap",
         [](Context& c, Engine&, std::string&) {
             c.SwapTiles = {{100, 100}};
             c.SwapDistance = 2;
             c.SwapStep = {10, 10};
             c.SwapBounds = {0, 0, 500, 500};
         },
         {38},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[1], (Point{90, 100}));
         }},
        {"12 drag",
         [](Context& c, Engine&, std::string&) {
             c.DragSources = {{60, 61}};
             c.DropTargets = {{62, 63}};
         },
         {38},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[0], (Point{60, 61}));
             EXPECT_EQ(c.TargetPoints[1], (Point{62, 63}));
         }},
        {"13 column",
         [](Context& c, Engine&, std::string&) {
             c.CellPair = {{70, 71}, {72, 73}};
         },
         {38},
         [](const Context& c, const Engine&) {
             EXPECT_EQ(c.TargetPoints[0], (Point{70, 71}));
             EXPECT_EQ(c.TargetPoints[1], (Point{72, 73}));
         }},
        {"15 plan target",
         [](Context&, Engine& e, std::string&) {
             e.SetThreadSpawner(RunInline);
             e.SetPlanSlot(FixedPlan({80, 81}));
         },
         {37},
         [](const Context& c, const Engine& e) {
             EXPECT_EQ(c.TargetPoints[0], (Point{80, 81}));
             EXPECT_EQ(e.PlansStarted(), 1u);
         }},
    };
}

// With the Menu button shown and the idle count at 2, a call that no rule
// above 19 answers gives [29].
TEST(EngineCascade, EachRuleWinsOverAllLaterOnes) {
    const std::vector<Condition> conditions = CascadeConditions();
    for (std::size_t k = 0; k < conditions.size(); ++k) {
        SCOPED_TRACE(conditions[k].rule);
        Context ctx;
        ctx.GamePhase = 5;
        ctx.MenuIdleCount = 2;
        Engine engine(ctx);
        std::string signature = Sig({29});
        for (std::size_t j = k; j < conditions.size(); ++j) {
            conditions[j].apply(ctx, engine, signature);
        }
        EXPECT_EQ(engine.Decide(signature), conditions[k].expected);
        if (conditions[k].check) {
            conditions[k].check(ctx, engine);
        }
    }
}

TEST(EngineCascade, TailRules) {
    struct Case {
        const char* rule;
        int phase;
        std::string signature;
        bool piecesExhausted;
        bool planRunning;
        ActionList expected;
    };
    const Case cases[] = {
        {"16 plan running", 5, Sig({29}), false, true, {}},
        {"17 no menu button", 5, Sig({}), false, false, {}},
        {"18 pieces left in phase 10", 10, Sig({29}), false, false, {}},
        {"18 pieces exhausted in phase 10", 10, Sig({29}), true, false, {29}},
        {"18 pieces left in phase 18", 18, Sig({29}), false, false, {}},
        {"18 pieces exhausted in phase 18", 18, Sig({29}), true, false, {29}},
        {"18 other phases pass", 22, Sig({29, 35}), false, false, {29}},
        {"19 idle menu", 5, Sig({29}), false, false, {29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Context ctx;
        ctx.GamePhase = c.phase;
        ctx.PiecesExhausted = c.piecesExhausted;
        ctx.MenuIdleCount = 2;
        ctx.PlanRunning.store(c.planRunning);
        Engine engine(ctx);
        EXPECT_EQ(engine.Decide(c.signature), c.expected);
        ctx.PlanRunning.store(false);
    }
}

TEST(EngineCascade, LowestButtonPositionWins) {
    struct Case {
        std::initializer_list<int> marked;
        ActionList expected;
    };
    const Case cases[] = {
        {{14, 25}, {14}}, {{27, 12}, {12}},   {{13, 29}, {13}},
        {{27, 29}, {27}}, {{11, 28, 29}, {}}, {{26, 35}, {26}},
    };
    for (const Case& c : cases) {
        Context ctx;
        ctx.GamePhase = 7;
        Engine engine(ctx);
        EXPECT_EQ(engine.Decide(Sig(c.marked)), c.expected);
    }
}

TEST(EngineCascade, IdleMenuCountsThreeCallsAndResetsWithoutTheButton) {
    Context ctx;
    ctx.GamePhase = 5;
    Engine engine(ctx);
    const std::vector<std::pair<std::string, ActionList>> calls{
        {Sig({29}), {}},   {Sig({29}), {}}, {Sig({29}), {29}},
        {Sig({29}), {29}}, {Sig({}), {}},   {Sig({29}), {29}},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(engine.Decide(calls[i].first), calls[i].second) << "call " << i;
    }
    EXPECT_TRUE(ctx.MenuLatch);

    // The scan clears the latch; the count starts afresh after a '.'.
    ctx.MenuLatch = false;
    engine.Decide(Sig({}));
    EXPECT_EQ(ctx.MenuIdleCount, 0);
    EXPECT_EQ(engine.Decide(Sig({29})), ActionList{});
    EXPECT_EQ(ctx.MenuIdleCount, 1);
}

TEST(EngineCascade, SwapDirectionsAndTileWrap) {
    Context ctx;
    ctx.GamePhase = 21;
    // The first tile sits in the top-left corner with room right and below.
    ctx.SwapTiles = {{15, 15}, {100, 100}};
    ctx.SwapDistance = 2;
    ctx.SwapStep = {10, 10};
    ctx.SwapBounds = {10, 10, 200, 200};
    Engine engine(ctx);
    struct Step {
        Point first;
        Point second;
        int direction; // SwapDirection after the call
        int tile;      // SwapTileIndex after the call
    };
    const Step steps[] = {
        {{15, 15}, {25, 15}, 3, 0},    // 0 and 1 fail, right-hand neighbour
        {{15, 15}, {15, 25}, 4, 0},    // below
        {{15, 15}, {25, 25}, 5, 0},    // below right
        {kNoPoint, kNoPoint, 0, 1},    // 5, 6 and 7 fail; next tile
        {{100, 100}, {90, 100}, 1, 1}, // the second tile has room everywhere
        {{100, 100}, {100, 90}, 2, 1},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine.Decide(Sig({})), ActionList{38});
        EXPECT_EQ(ctx.TargetPoints[0], steps[i].first);
        EXPECT_EQ(ctx.TargetPoints[1], steps[i].second);
        EXPECT_EQ(engine.State().SwapDirection, steps[i].direction);
        EXPECT_EQ(engine.State().SwapTileIndex, steps[i].tile);
    }
    for (int i = 0; i < 6; ++i) {
        engine.Decide(Sig({}));
    }
    EXPECT_EQ(engine.State().SwapTileIndex, 0) << "the tile index wraps to 0 after the last";
    EXPECT_EQ(engine.State().SwapDirection, 0);
}

TEST(EngineCascade, DragCursorMovesOnlyOntoASingleDrop) {
    Context ctx;
    ctx.GamePhase = 22;
    ctx.DragSources = {{1, 1}, {2, 2}, {3, 3}};
    ctx.DropTargets = {{50, 50}};
    Engine engine(ctx);
    unsigned draw = 0;
    engine.SetDragDraw([&draw] { return draw++; });
    for (const Point source : {Point{1, 1}, Point{2, 2}, Point{3, 3}, Point{1, 1}}) {
        EXPECT_EQ(engine.Decide(Sig({})), ActionList{38});
        EXPECT_EQ(ctx.TargetPoints[0], source);
        EXPECT_EQ(ctx.TargetPoints[1], (Point{50, 50}));
    }
    // Several drops: the same source, a drawn drop.
    ctx.DropTargets = {{50, 50}, {60, 60}, {70, 70}};
    draw = 5;
    engine.Decide(Sig({}));
    EXPECT_EQ(ctx.TargetPoints[0], (Point{2, 2}));
    EXPECT_EQ(ctx.TargetPoints[1], (Point{70, 70}));
    engine.Decide(Sig({}));
    EXPECT_EQ(ctx.TargetPoints[0], (Point{2, 2}));
    EXPECT_EQ(ctx.TargetPoints[1], (Point{50, 50}));
}

TEST(EngineCascade, PairLatchIsReleasedOnce) {
    Context ctx;
    ctx.GamePhase = 18;
    ctx.PairPoints = {{1, 2}, {3, 4}};
    Engine engine(ctx);
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{38});
    EXPECT_TRUE(engine.State().PairLatch);

    // The pair is withdrawn: latch cleared, targets reset, the cascade goes on.
    ctx.PairPoints = {{1, 2}};
    ctx.SceneClicked = true;
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{});
    EXPECT_FALSE(engine.State().PairLatch);
    EXPECT_TRUE(Empty(ctx.TargetPoints[0]));
    EXPECT_FALSE(ctx.SceneClicked);

    ctx.ClickPoints = {{7, 7}, {8, 8}};
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{38});
    EXPECT_EQ(ctx.TargetPoints[0], (Point{7, 7}));
    EXPECT_TRUE(engine.State().PairLatch);
}

TEST(EngineCascade, CircuitSlotEndsTheCallEvenWhenEmptyAndIsSkippedWhenUnset) {
    Context ctx;
    ctx.GamePhase = 19;
    ctx.CircuitTiles.resize(3);
    ctx.CellPair = {{1, 1}, {2, 2}};
    Engine engine(ctx);
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{38}) << "no circuit rule: the cascade goes on";
    int calls = 0;
    engine.SetCircuitSlot([&calls](Engine&) {
        ++calls;
        return ActionList{};
    });
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{});
    EXPECT_EQ(calls, 1);
}

TEST(EngineCascade, PreambleEmptiesTheCircuitSolutionAndClickedPointsByPhase) {
    struct Case {
        int phase;
        bool solutionKept;
        bool clickedKept;
    };
    const Case cases[] = {{19, true, false}, {6, false, true}, {0, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        Context ctx;
        ctx.GamePhase = c.phase;
        ctx.CircuitSolution.resize(2);
        ctx.ClickedPoints.Replace({{1, 1}});
        ctx.CircuitTiles.resize(1); // the circuit rule ends the call before rule 10
        Engine engine(ctx);
        engine.SetCircuitSlot([](Engine&) { return ActionList{}; });
        engine.Decide(Sig({}));
        EXPECT_EQ(ctx.CircuitSolution.size(), c.solutionKept ? 2u : 0u);
        EXPECT_EQ(ctx.ClickedPoints.Copy().size(), c.clickedKept ? 1u : 0u);
    }
}

// Every condition of *changed* alone starts a new plan; nothing else does.
TEST(EnginePlanning, EachChangeStartsANewPlan) {
    struct Case {
        const char* change;
        std::function<void(Context&, std::string&)> apply;
        bool replans;
    };
    const Case cases[] = {
        {"nothing", [](Context&, std::string&) {}, false},
        {"scene", [](Context& c, std::string&) { c.CurrentScene = "0x0000beef"; }, true},
        {"scene case", [](Context& c, std::string&) { c.CurrentScene = "0X00000001"; }, true},
        {"signature", [](Context&, std::string& s) { s[35] = 'X'; }, true},
        {"click in scene", [](Context& c, std::string&) { c.SceneClicked = true; }, true},
        {"click outside scene",
         [](Context& c, std::string&) {
             c.SceneClicked = true;
             c.GamePhase = 0;
         },
         false},
        {"question count",
         [](Context& c, std::string&) { c.Questions.With([](auto& q) { q.emplace_back(); }); },
         true},
        {"names", [](Context& c, std::string&) { c.ObjectNames[1] = "9,9,9,9,9,9"; }, true},
        {"name count", [](Context& c, std::string&) { c.ObjectNames.pop_back(); }, true},
        {"forced", [](Context& c, std::string&) { c.ForceReplan = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Context ctx;
        ctx.GamePhase = 6;
        ctx.CurrentScene = "0x00000001";
        ctx.ObjectNames = {"1,2,3,4,5,6", "7,8,9,10,11,12"};
        ctx.Questions.Replace(std::vector<qna>(3));
        Engine engine(ctx);
        int runs = 0;
        engine.SetThreadSpawner(RunInline);
        engine.SetPlanSlot(FixedPlan(kNoPoint, &runs));
        std::string signature = Sig({});
        engine.Decide(signature);
        ASSERT_EQ(runs, 1);
        c.apply(ctx, signature);
        engine.Decide(signature);
        EXPECT_EQ(runs, c.replans ? 2 : 1);
        EXPECT_FALSE(ctx.ForceReplan);
    }
}

TEST(EnginePlanning, SnapshotsAreTakenWhenThePlanStarts) {
    Context ctx;
    ctx.GamePhase = 6;
    ctx.CurrentScene = "0x0000abcd";
    ctx.ObjectNames = {"1,1,1,1,1,1"};
    ctx.SceneOrigin = {4, 5};
    ctx.SceneSearchRect = {1, 2, 3, 4};
    ctx.CentrePanelSeen = true;
    qna q;
    q.question = "0x0000abcd:star";
    ctx.Questions.Replace({q});
    Engine engine(ctx);
    engine.SetThreadSpawner(RunInline);
    PlanSnapshot seen;
    engine.SetPlanSlot([&seen](Engine& e, const PlanSnapshot& s) {
        seen = s;
        e.context().PlanRunning.store(false, std::memory_order_release);
    });
    ctx.TargetPoints[3] = {9, 9};
    engine.Decide(Sig({}));
    EXPECT_EQ(seen.scene, "0x0000abcd");
    EXPECT_EQ(seen.names, ctx.ObjectNames);
    ASSERT_EQ(seen.questions.size(), 1u);
    EXPECT_EQ(seen.questions[0].question, "0x0000abcd:star");
    EXPECT_EQ(seen.phase, 6);
    EXPECT_EQ(seen.origin, (Point{4, 5}));
    EXPECT_EQ(seen.searchRect, (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(seen.centrePanelSeen);
    EXPECT_TRUE(Empty(ctx.TargetPoints[3])) << "the targets are reset before the plan";
    EXPECT_EQ(engine.State().PlannedSignature, Sig({}));
}

TEST(EnginePlanning, WithoutAPlannerTheSnapshotsAreTakenAndNothingRuns) {
    Context ctx;
    ctx.GamePhase = 6;
    Engine engine(ctx);
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{});
    EXPECT_FALSE(ctx.PlanRunning.load());
    EXPECT_EQ(engine.PlansStarted(), 0u);
    EXPECT_EQ(engine.State().PlannedSignature, Sig({}));
}

TEST(EnginePlanning, APlanThatCannotStartLeavesPlanRunningFalse) {
    Context ctx;
    ctx.GamePhase = 6;
    Engine engine(ctx);
    int attempts = 0;
    engine.SetPlanSlot(FixedPlan({1, 1}));
    engine.SetThreadSpawner([&attempts](std::function<void()>) -> std::thread {
        ++attempts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    LogCatcher log;
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{});
    EXPECT_FALSE(ctx.PlanRunning.load());
    EXPECT_EQ(engine.PlansStarted(), 0u);
    EXPECT_EQ(log.CountContaining("could not start a plan"), 1);
    // No new attempt until something changes.
    engine.Decide(Sig({}));
    EXPECT_EQ(attempts, 1);
    ctx.ForceReplan = true;
    engine.Decide(Sig({}));
    EXPECT_EQ(attempts, 2);
}

TEST(EnginePlanning, RunningPlanHoldsTheTailRulesButNotTheButtons) {
    Context ctx;
    ctx.GamePhase = 5;
    Engine engine(ctx);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    engine.SetPlanSlot([released](Engine& e, const PlanSnapshot&) {
        released.wait();
        e.context().FirstTarget() = {33, 44};
        e.context().PlanRunning.store(false, std::memory_order_release);
    });
    EXPECT_EQ(engine.Decide(Sig({})), ActionList{});
    EXPECT_TRUE(ctx.PlanRunning.load());
    ctx.MenuIdleCount = 2;
    EXPECT_EQ(engine.Decide(Sig({29})), ActionList{}) << "a running plan holds the idle menu";
    // A button waits for the plan to hand over, then resets what it wrote.
    std::thread releaser([&release] { release.set_value(); });
    EXPECT_EQ(engine.Decide(Sig({14})), ActionList{14});
    releaser.join();
    EXPECT_FALSE(ctx.PlanRunning.load());
    EXPECT_TRUE(Empty(ctx.TargetPoints[0]));
    EXPECT_EQ(engine.PlansStarted(), 1u);
}

TEST(EngineDecide, ShortSignatureIsRefusedWithALogLine) {
    Context ctx;
    Engine engine(ctx);
    ctx.TargetPoints[0] = {1, 1};
    LogCatcher log;
    EXPECT_EQ(engine.Decide("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"), ActionList{});
    EXPECT_EQ(log.CountContaining("refused a signature of 30 characters"), 1);
    EXPECT_EQ(ctx.TargetPoints[0], (Point{1, 1})) << "nothing changed";
    EXPECT_EQ(engine.Decide(Sig({12})), ActionList{12});
}

// Each refused signature would press button 12 if its length were let through.
TEST(EngineDecide, OnlyFullLengthSignaturesAreDecided) {
    struct Case {
        std::size_t length;
        bool decided;
    };
    const Case cases[] = {{0, false},  {35, false}, {36, false},
                          {38, false}, {40, false}, {kSignatureLength, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        Context ctx;
        Engine engine(ctx);
        ctx.TargetPoints[0] = {1, 1};
        std::string signature(c.length, '.');
        if (c.length > 12) {
            signature[12] = 'X';
        }
        LogCatcher log;
        const ActionList list = engine.Decide(signature);
        if (c.decided) {
            EXPECT_EQ(list, ActionList{12});
            EXPECT_EQ(log.CountContaining("refused"), 0);
        } else {
            EXPECT_EQ(list, ActionList{});
            EXPECT_EQ(log.CountContaining("refused a signature of " + std::to_string(c.length) +
                                          " characters"),
                      1);
            EXPECT_EQ(ctx.TargetPoints[0], (Point{1, 1})) << "nothing changed";
        }
    }
}

TEST(EngineDecide, ConstructionAndResetEmptyEveryTarget) {
    Context ctx;
    ctx.TargetPoints.fill({3, 3});
    ctx.SceneClicked = true;
    Engine engine(ctx);
    for (const Point& p : ctx.TargetPoints) {
        EXPECT_TRUE(Empty(p));
    }
    EXPECT_FALSE(ctx.SceneClicked);
}

} // namespace
