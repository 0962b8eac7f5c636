/*
 * Checks the two lines of text that report which actions a screen state leads to and which target
 * points go with them. Each case prepares a fresh context, pairs it with a signature of marked
 * positions and compares the whole output, in which both lines appear even when empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/inspect/decision_lines.h"

namespace {

std::string Sig(std::initializer_list<int> marked) {
    std::string s = BlankSignature;
    for (int i : marked) {
        s[i] = 'X';
    }
    return s;
}

// Sets up a scene with one known question. The item "6,5,4,5,5,5" is close enough to the stored
// 5,5,5,5,5,5 to be planned, and the answer (5,6) added to the origin (10,20) gives the target
// 15,26; an item starting with 50 is too far off.
void Scene(Context& c, const char* itemName) {
    c.GamePhase = 6;
    c.CurrentScene = "0x00001234";
    c.ObjectNames = {itemName};
    c.SceneOrigin = {10, 20};
    c.SceneSearchRect = {0, 0, 800, 600};
    qna q;
    q.question = "0x00001234:5,5,5,5,5,5";
    q.answer = "(5,6)";
    c.Questions.Replace({q});
}

TEST(DecisionLines, PrintTheActionsAndTheTargetsAfterAnyPlan) {
    struct Case {
        const char* what;
        std::function<void(Context&)> state;
        std::string signature;
        const char* expected;
    };
    const Case cases[] = {
        {"a button", [](Context& c) { c.GamePhase = 7; }, Sig({14, 25}), "actions 14\ntargets\n"},
        {"a planned target", [](Context& c) { Scene(c, "6,5,4,5,5,5"); }, Sig({}),
         "actions 37\ntargets 15,26\n"},
        {"a plan without a target", [](Context& c) { Scene(c, "50,5,5,5,5,5"); }, Sig({}),
         "actions\ntargets\n"},
        {"a column move",
         [](Context& c) {
             c.GamePhase = 24;
             c.CellPair = {{1, 2}, {3, 4}};
         },
         Sig({}), "actions 38\ntargets 1,2;3,4\n"},
        {"a circuit without a solution decides alone",
         [](Context& c) {
             c.GamePhase = 19;
             c.CircuitTiles.resize(4);
             c.CellPair = {{1, 2}, {3, 4}};
         },
         Sig({}), "actions\ntargets\n"},
        {"nothing to do", [](Context& c) { c.GamePhase = 5; }, Sig({29}), "actions\ntargets\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context ctx;
        c.state(ctx);
        EXPECT_EQ(DecisionLines(ctx, c.signature), c.expected);
    }
}

} // namespace
