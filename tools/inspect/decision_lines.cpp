/*
 * Runs a new Engine once over an already scanned Context and formats its choice and the target
 * slots as two lines of text.
 */
#include "tools/inspect/decision_lines.h"

#include <cstdio>
#include <memory>
#include <random>

#include "engine/connect.h"
#include "engine/engine.h"

namespace {

// An empty value gives the bare key without a trailing space, so both lines appear even when there
// is nothing to report.
std::string Line(const char* key, const std::string& value) {
    return value.empty() ? std::string(key) + "\n" : std::string(key) + " " + value + "\n";
}

} // namespace

std::string DecisionLines(Context& ctx, const std::string& signature) {
    Engine engine(ctx);
    ConnectEngine(engine);
    // A fixed seed: the same capture always prints the same pick.
    auto generator = std::make_shared<std::mt19937>();
    // The generator is shared, so copies of the lambda continue one sequence. It is set before
    // Decide, which may start a plan.
    engine.SetPlanDraw([generator] { return static_cast<unsigned>((*generator)()); });

    const ActionList list = engine.Decide(signature);
    const bool planned = engine.PlansStarted() > 0;
    // Targets are read only after this wait, as a started plan may still be looking for them.
    engine.WaitForPlan();

    std::string codes;
    if (planned) {
        // The deferred play clicks only when the plan found a target.
        if (ctx.FirstTarget().x > -1 && ctx.FirstTarget().y > -1) {
            codes = std::to_string(ActionClickTargets);
        }
    } else {
        for (std::int32_t code : list) {
            codes += (codes.empty() ? "" : " ") + std::to_string(code);
        }
    }

    std::string targets;
    for (const Point& p : ctx.TargetPoints) {
        // Empty slots are skipped without leaving a gap: (10,20), empty, (30,40) prints
        // "10,20;30,40".
        if (p != kNoPoint) {
            targets +=
                (targets.empty() ? "" : ";") + std::to_string(p.x) + "," + std::to_string(p.y);
        }
    }
    return Line("actions", codes) + Line("targets", targets);
}

void PrintDecisionLines(Context& ctx, const std::string& signature) {
    std::fputs(DecisionLines(ctx, signature).c_str(), stdout);
}
