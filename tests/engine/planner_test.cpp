/*
 * Checks how the planner turns a scene's names and question records into click targets: which
 * records match, which spots count, which one is picked, and what it falls back on when no name
 * matches. Most tests fill a PlanSnapshot by hand and call PlanTargets directly, then read its
 * return value and the target slots; clicked points, fallback index and last pick carry over from
 * one plan to the next. SceneKnown is tested alone, and the last test goes through Decide and a
 * plan thread, waiting for each plan before it reads the targets.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/connect.h"
#include "engine/planner.h"

namespace {

const char kScene[] = "0x0000a5a5";

qna Record(const std::string& name, const std::string& position) {
    qna q;
    q.question = std::string(kScene) + ":" + name;
    q.answer = position;
    return q;
}

// A wide scene at origin (100, 50) and the draws the test hands the planner.
class Planning : public ::testing::Test {
  protected:
    Planning() {
        engine.SetPlanDraw([this] {
            // An empty queue draws 0, so tests that don't care about the pick need to queue
            // nothing.
            if (draws.empty()) {
                return 0u;
            }
            unsigned d = draws.front();
            draws.pop_front();
            return d;
        });
        in.scene = kScene;
        in.phase = 6;
        in.origin = {100, 50};
        // 640 x 480 from the origin. Spots in the records are relative to that origin, so (5,6)
        // lands at (105, 56).
        in.searchRect = {100, 50, 740, 530};
    }

    std::vector<Point> Targets() const {
        std::vector<Point> out;
        for (const Point& p : ctx.TargetPoints) {
            if (p != kNoPoint) {
                out.push_back(p);
            }
        }
        return out;
    }

    Point Plan() {
        // Emptied first, so that Targets() can't count spots left by an earlier plan.
        ctx.TargetPoints.fill(kNoPoint);
        return PlanTargets(engine, in);
    }

    Context ctx;
    Engine engine{ctx};
    PlanSnapshot in;
    std::deque<unsigned> draws;
};

TEST_F(Planning, BarNamesMatchWithinThreePerField) {
    struct Case {
        const char* bar;
        std::vector<Point> expected;
    };
    in.questions = {Record("10,20,30,40,50,60", "(5,6)"), Record("11,21,31,41,51,61", "(7,8)"),
                    Record("90,90,90,90,90,90", "(9,9)")};
    // Each of the six fields may differ by 3 at most. "12,17,33,40,50,63" is within 3 of the first
    // record, but its 17 is 4 away from the second record's 21. "13,20,30,40,50,60" is close
    // enough to both, so both spots become targets.
    const Case cases[] = {
        {"12,17,33,40,50,63", {{105, 56}}}, {"13,20,30,40,50,60", {{105, 56}, {107, 58}}},
        {"14,20,30,40,50,60", {{107, 58}}}, {"10,20,30,40,50,57", {{105, 56}}},
        {"10,20,30,40,50,56", {}},          {"30,30,30,30,30,30", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        in.names = {c.bar};
        Plan();
        std::vector<Point> got = Targets();
        // Sorted by x because the test is about which records match, not about the order of the
        // slots.
        std::sort(got.begin(), got.end(), [](Point a, Point b) { return a.x < b.x; });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Planning, SquareBracketsNeedTheCentrePanel) {
    struct Case {
        const char* position;
        bool panel;
        Point expected;
    };
    // Round brackets count with or without the panel, square ones only with it, and a position
    // without brackets is no target even when the panel is seen.
    const Case cases[] = {
        {"[5,6]", false, kNoPoint}, {"[5,6]", true, {105, 56}}, {"(5,6)", false, {105, 56}},
        {"(5,6)", true, {105, 56}}, {"5,6", true, kNoPoint},
    };
    in.names = {"1,2,3,4,5,6"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + (c.panel ? " with panel" : ""));
        in.questions = {Record("1,2,3,4,5,6", c.position)};
        in.centrePanelSeen = c.panel;
        EXPECT_EQ(Plan(), c.expected);
    }
}

TEST_F(Planning, ObjectTargetsOutsideTheSceneOrOfOtherScenesAreSkipped) {
    in.names = {"1,2,3,4,5,6"};
    qna other = Record("1,2,3,4,5,6", "(1,1)");
    other.question = "0x0000a5a4:1,2,3,4,5,6";
    // (641,0) lands at x = 741, one past the right edge, while (640,480) lands exactly on the
    // corner. The other scene's (1,1) would be inside, so only its scene name rules it out.
    in.questions = {other, Record("1,2,3,4,5,6", "(641,0)"), Record("1,2,3,4,5,6", "(640,480)")};
    EXPECT_EQ(Plan(), (Point{740, 530})) << "edges are inside";
    EXPECT_EQ(Targets().size(), 1u);
}

// Spots at the int range's end must not wrap around onto the screen.
TEST_F(Planning, SpotsBeyondTheIntRangeAreNowhere) {
    in.names = {"1,2,3,4,5,6"};
    // The origin is added to each spot, and 2147483647 + 100 no longer fits an int. The last spot
    // doesn't fit even before the addition.
    for (const char* spot : {"(2147483647,5)", "(5,2147483647)", "(99999999999,99999999999)"}) {
        SCOPED_TRACE(spot);
        in.questions = {Record("1,2,3,4,5,6", spot)};
        EXPECT_EQ(Plan(), kNoPoint);
        EXPECT_TRUE(Targets().empty());
    }
}

TEST_F(Planning, NoTargetsWithoutAKnownSceneOrOutsideScenes) {
    struct Case {
        const char* why;
        std::string scene;
        int phase;
    };
    // Each case breaks one condition while the name and the records stay good. The star record
    // shows that the fallback stays off as well.
    const Case cases[] = {
        {"empty scene", "", 6}, {"unlisted scene", "0x00000000", 6}, {"not a scene", kScene, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        in.scene = c.scene;
        in.phase = c.phase;
        in.names = {"1,2,3,4,5,6"};
        in.questions = {Record("1,2,3,4,5,6", "(5,6)"), Record("star", "(7,7)")};
        EXPECT_EQ(Plan(), kNoPoint);
        EXPECT_TRUE(Targets().empty());
    }
}

TEST_F(Planning, KeywordRecordMatchesALowCountName) {
    in.names = {"1,2,3,0,0,0"};
    in.questions = {Record("star", "(20,30)")};
    EXPECT_EQ(Plan(), (Point{120, 80}));
    EXPECT_FALSE(ctx.FallbackActive) << "an object target, not a fallback";
    EXPECT_TRUE(ctx.ClickedPoints.Copy().empty()) << "keywords hold no ','";

    // The same spot under a numeric name, which does hold commas, goes into ClickedPoints;
    // planning it again must not add a second entry.
    in.questions = {Record("1,2,3,0,0,0", "(20,30)")};
    Plan();
    EXPECT_EQ(ctx.ClickedPoints.Copy(), (std::vector<Point>{{120, 80}}));
    Plan();
    EXPECT_EQ(ctx.ClickedPoints.Copy().size(), 1u) << "entered once";
}

TEST_F(Planning, SuccessivePlansAvoidTheLastPick) {
    in.names = {"1,2,3,4,5,6"};
    in.questions = {Record("1,2,3,4,5,6", "(1,1)"), Record("1,2,3,4,5,6", "(2,2)"),
                    Record("1,2,3,4,5,6", "(3,3)")};
    struct Step {
        std::deque<unsigned> draws;
        Point pick;
        int lastPick;
    };
    // All three records match, so a draw is taken modulo 3 as an index, and a draw equal to the
    // last pick is drawn again. The last pick carries over between steps: the second step starts
    // from 2, rejects 2 and 5, and takes 0. In the last step the first draw and ten redraws all
    // give 1, which is then taken although it repeats.
    const Step steps[] = {
        {{1, 1, 2}, {103, 53}, 2}, // the first draw becomes the last pick, then is avoided
        {{2, 5, 0}, {101, 51}, 0}, // 5 mod 3 is the last pick as well
        {{1}, {102, 52}, 1},
        {std::deque<unsigned>(11, 1), {102, 52}, 1}, // ten redraws at most
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        draws = steps[i].draws;
        EXPECT_EQ(Plan(), steps[i].pick);
        EXPECT_EQ(engine.Planner().LastPickIndex, steps[i].lastPick);
        // Shows that no queued draw was left over. One draw too many would read 0 and, in the last
        // step, pick (101, 51) instead.
        EXPECT_TRUE(draws.empty());
    }
}

TEST_F(Planning, FallbackTakesStarsThenMultiObjectsThenPopBoxes) {
    in.names = {"90,90,90,90,90,90"};
    in.questions = {Record("popbox", "(3,3)"), Record("multipleobj", "(2,2)"),
                    Record("star", "(1,1)"), Record("popbox", "(4,4)"),
                    Record("multipleobj", "(9,9)")};
    ctx.ClickedPoints.Replace({{109, 59}}); // served as an object target already
    // Kinds come first, then record order within a kind. The clicked (109, 59) is left out, which
    // leaves four spots, so index 4 wraps to the first.
    const Point order[] = {{101, 51}, {102, 52}, {103, 53}, {104, 54}, {101, 51}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ctx.FallbackIndex = i; // the executor moves on after every click
        EXPECT_EQ(Plan(), order[i]);
        EXPECT_TRUE(ctx.FallbackActive);
        EXPECT_EQ(Targets().size(), 4u);
    }
    EXPECT_EQ(ctx.FallbackIndex, 0) << "wrapped past the last spot";
    // The first pop-up box is where the executor waits after its click.
    EXPECT_EQ(ctx.PopboxPoint, (Point{103, 53}));

    // An object target ends the fallback and restarts its order.
    ctx.FallbackIndex = 2;
    // This record matches the bar name, so the plan has a real object target and must drop the
    // fallback, although its spots are still there.
    in.questions.push_back(Record("90,90,90,90,90,90", "(8,8)"));
    EXPECT_EQ(Plan(), (Point{108, 58}));
    EXPECT_FALSE(ctx.FallbackActive);
    EXPECT_EQ(ctx.FallbackIndex, 0);
}

TEST_F(Planning, NoFallbackInANarrowScene) {
    in.names = {"90,90,90,90,90,90"};
    in.questions = {Record("star", "(1,1)")};
    struct Case {
        int right;
        Point expected;
    };
    // The left edge is 100, so the widths are 320 and 321: the fallback needs more than 320. The
    // star's spot is inside both rectangles, so only the width decides.
    for (const Case& c : {Case{420, kNoPoint}, Case{421, Point{101, 51}}}) {
        SCOPED_TRACE(c.right);
        in.searchRect = {100, 50, c.right, 530};
        EXPECT_EQ(Plan(), c.expected);
        EXPECT_EQ(ctx.FallbackActive, c.expected != kNoPoint);
    }
}

TEST_F(Planning, TargetsStopAtSixtySlots) {
    in.names = {"1,2,3,4,5,6"};
    // All 70 spots lie inside the scene, so only the number of slots limits the result, and the
    // surplus matches are dropped.
    for (int i = 0; i < 70; ++i) {
        in.questions.push_back(Record("1,2,3,4,5,6", "(" + std::to_string(i) + ",0)"));
    }
    Plan();
    EXPECT_EQ(Targets().size(), static_cast<std::size_t>(kTargetSlots));
}

TEST(SceneKnown, ComparesSceneNamesAsFingerprints) {
    struct Case {
        const char* scene;
        const char* key;
        bool known;
    };
    // Only the part before the colon is compared. The second pair differs in one character of ten
    // and is still another scene, as the near match counts shared ones and these names have none.
    // An empty scene stays unknown even against an empty key.
    const Case cases[] = {
        {"0x0000a5a5", "0x0000a5a5:star", true},
        {"0x0000a5a5", "0x0000a5a4:star", false},
        {"", ":star", false},
        {"1111111110", "1111111111:1,2", true},  // 9 of the key's 10 ones agree
        {"1111100000", "1111111111:1,2", false}, // half of them
        {"11111", "111111:1,2", false},
    };
    for (const Case& c : cases) {
        qna q;
        q.question = c.key;
        EXPECT_EQ(SceneKnown(c.scene, {q}), c.known) << c.scene << " / " << c.key;
    }
}

// Through the engine and a real plan thread: the hand-over, then [37].
TEST(PlanThread, DecideStartsThePlanAndAnswersItsTarget) {
    Context ctx;
    ctx.GamePhase = 6;
    ctx.CurrentScene = kScene;
    ctx.ObjectNames = {"1,2,3,4,5,6"};
    ctx.SceneOrigin = {10, 10};
    ctx.SceneSearchRect = {0, 0, 800, 600};
    ctx.Questions.Replace({Record("1,2,3,4,5,6", "(5,5)")});
    Engine engine(ctx);
    ConnectEngine(engine);
    // This call only starts the plan; its target is answered by the next Decide, once the plan has
    // finished.
    engine.Decide(BlankSignature);
    engine.WaitForPlan();
    EXPECT_FALSE(ctx.PlanRunning.load(std::memory_order_acquire));
    EXPECT_EQ(engine.PlansStarted(), 1u);
    EXPECT_EQ(engine.Decide(BlankSignature), ActionList{37});
    EXPECT_EQ(ctx.TargetPoints[0], (Point{15, 15}));

    // A click in the scene plans again; nothing left to place answers [].
    ctx.SceneClicked = true;
    // No record has this name and there are no keyword records to fall back on, so the second plan
    // must also clear the old (15, 15) from the first slot.
    ctx.ObjectNames = {"90,90,90,90,90,90"};
    engine.Decide(BlankSignature);
    engine.WaitForPlan();
    EXPECT_EQ(engine.Decide(BlankSignature), ActionList{});
    EXPECT_EQ(ctx.TargetPoints[0], kNoPoint);
}

} // namespace
