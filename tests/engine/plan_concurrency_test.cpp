// The plan hand-over under load: thousands of decisions and plans while the
// live lists change between them. Meant to run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/connect.h"
#include "engine/planner.h"

namespace {

const char kScene[] = "0x00c0ffee";

std::vector<qna> Questions(int variant) {
    std::vector<qna> list;
    for (int i = 0; i < 40 + variant; ++i) {
        qna q;
        q.question = std::string(kScene) + ":" + std::to_string(i * 10) + ",1,1,1,1,1";
        q.answer = "(" + std::to_string(10 + i) + "," + std::to_string(20 + i) + ")";
        list.push_back(q);
    }
    for (const char* keyword : {"star", "multipleobj", "popbox"}) {
        qna q;
        q.question = std::string(kScene) + ":" + keyword;
        q.answer = "(300,300)";
        list.push_back(q);
    }
    return list;
}

// An object spot of the list, or the keywords' spot that low names match.
bool Planned(Point p) {
    return (p.x >= 10 && p.x < 60 && p.y >= 20 && p.y < 70) || p == Point{300, 300};
}

// What the play loop does once a plan has finished: click and move on.
void Execute(Context& ctx) {
    if (ctx.FirstTarget() == kNoPoint) {
        return;
    }
    if (ctx.GamePhase == 6) {
        ctx.SceneClicked = true;
    }
    ctx.FallbackIndex += ctx.FallbackActive ? 1 : 0;
}

TEST(PlanConcurrency, ThousandsOfDecisionsWhileTheLiveStateChanges) {
    Context ctx;
    ctx.CurrentScene = kScene;
    ctx.SceneSearchRect = {0, 0, 800, 600};
    Engine engine(ctx);
    ConnectEngine(engine);
    int answered = 0;
    for (int i = 0; i < 4000; ++i) {
        // The scan's side: phases, names, questions and mini-game lists move on.
        ctx.GamePhase = i % 17 == 0 ? 2 : 6;
        ctx.ObjectNames = {std::to_string((i % 5) * 10) + ",1,1,1,1,1",
                           std::to_string((i % 7) * 10) + ",1,1,1,1,1"};
        if (i % 50 == 0) {
            ctx.Questions.Replace(Questions(i % 3));
        }
        ctx.TileTargets.clear();
        if (ctx.GamePhase == 2) {
            ctx.TileTargets = {{5, 5}};
        }
        std::string signature = BlankSignature;
        if (i % 23 == 0) {
            signature[14] = 'X';
        }
        if (i % 11 == 0) {
            ctx.ClickedPoints.Replace({});
        }

        engine.Decide(signature);
        if (i % 3 == 0) {
            engine.WaitForPlan(); // the play loop polling until the plan is done
        }
        if (ctx.PlanRunning.load(std::memory_order_acquire)) {
            continue; // the play loop polls and plays later
        }
        // Whatever handed over in a scene is a spot of the list.
        if (ctx.GamePhase == 6 && ctx.FirstTarget() != kNoPoint) {
            ++answered;
            EXPECT_TRUE(Planned(ctx.FirstTarget()));
        }
        Execute(ctx);
    }
    engine.WaitForPlan();
    EXPECT_GT(engine.PlansStarted(), 1000u);
    EXPECT_GT(answered, 0);
}

// The engine goes while a plan may still run: its destructor waits.
TEST(PlanConcurrency, NoPlanOutlivesItsEngine) {
    Context ctx;
    ctx.CurrentScene = kScene;
    ctx.SceneSearchRect = {0, 0, 800, 600};
    ctx.GamePhase = 6;
    ctx.Questions.Replace(Questions(0));
    for (int i = 0; i < 500; ++i) {
        ctx.ObjectNames = {std::to_string(i % 40 * 10) + ",1,1,1,1,1"};
        auto engine = std::make_unique<Engine>(ctx);
        ConnectEngine(*engine);
        engine->Decide(BlankSignature);
        engine.reset();
        ASSERT_FALSE(ctx.PlanRunning.load(std::memory_order_acquire));
        EXPECT_TRUE(Planned(ctx.FirstTarget()));
    }
}

} // namespace
