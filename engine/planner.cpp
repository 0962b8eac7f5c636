/*
 * Chooses the next click in a hidden-object scene from the snapshot's names and question records.
 * Records matching a bar name are tried first, with one drawn at random; only when none can be
 * placed do the scene's special spots serve as fallback. The passes share ClickedPoints, which
 * keeps certain object spots out of the fallback, and FallbackIndex, which the object pass resets
 * and the fallback pass uses to pick its spot. PlanThread publishes the result by storing
 * FirstTarget before it clears PlanRunning.
 */
#include "engine/planner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "screen/image/matching.h"
#include "state/game_phase.h"
#include "util/geometry_ops.h"

namespace {

constexpr int kNameTolerance = 3;
// Fallback spots only make sense in a wide scene picture.
constexpr int kFallbackMinWidth = 320;

// A record's spot may be any int; one that leaves the int range on the
// screen is nowhere, not a wrapped-around point.
Point Offset(Point p, Point origin) {
    // Added in 64 bits because an int sum could overflow, which is undefined behaviour: INT_MAX
    // plus an origin of 5 is seen as out of range and becomes kNoPoint.
    const std::int64_t x = static_cast<std::int64_t>(p.x) + origin.x;
    const std::int64_t y = static_cast<std::int64_t>(p.y) + origin.y;
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) {
        return kNoPoint;
    }
    return {static_cast<int>(x), static_cast<int>(y)};
}

bool Contains(const std::vector<Point>& points, Point p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}

} // namespace

// Only a gate: the passes in PlanTargets select records by exact equality of the scene part, so a
// known scene may still yield no target.
bool SceneKnown(const std::string& scene, const std::vector<qna>& questions) {
    if (scene.empty()) {
        return false;
    }
    return std::any_of(questions.begin(), questions.end(), [&](const qna& q) {
        return FingerprintMatches(ScenePart(q.question), scene);
    });
}

Point PlanTargets(Engine& engine, const PlanSnapshot& in) {
    Context& c = engine.context();
    auto& targets = c.TargetPoints;
    // Cleared before the first return, so a plan that ends early or finds objects does not leave
    // the executor advancing FallbackIndex.
    c.FallbackActive = false;
    Point result = kNoPoint;
    int count = 0;
    if (in.phase != kPhaseScene) {
        return result;
    }
    // Records of a scene the list does not know never apply.
    if (!SceneKnown(in.scene, in.questions)) {
        return result;
    }
    // Turns a record's answer into a screen point, or kNoPoint when it has no usable position or
    // falls outside the search rectangle.
    auto place = [&](const qna& q) {
        const Point p = ParsePosition(q.answer, in.centrePanelSeen);
        if (p == kNoPoint) {
            return kNoPoint;
        }
        const Point t = Offset(p, in.origin);
        return PointInRect(in.searchRect, t.x, t.y) ? t : kNoPoint;
    };

    // Object pass: every record of this scene whose name agrees with a bar name.
    for (const std::string& name : in.names) {
        for (const qna& q : in.questions) {
            if (count >= kTargetSlots) {
                break;
            }
            if (ScenePart(q.question) != in.scene) {
                continue;
            }
            const std::string item = NamePart(q.question);
            if (!NamesMatch(item, name, kNameTolerance)) {
                continue;
            }
            const Point t = place(q);
            if (t == kNoPoint) {
                continue;
            }
            // Items with a comma in their name are remembered whether or not they are picked
            // below, and the fallback pass then avoids their spots.
            if (item.find(',') != std::string::npos) {
                c.ClickedPoints.With([&](std::vector<Point>& clicked) {
                    if (!Contains(clicked, t)) {
                        clicked.push_back(t);
                    }
                });
            }
            // Spots are not compared here, so a record that agrees with two bar names takes two
            // slots and is twice as likely to be drawn.
            targets[count++] = t;
        }
    }
    if (count > 0) {
        c.FallbackIndex = 0;
        PlannerMemory& memory = engine.Planner();
        // With 3 candidates a draw of 7 gives index 1.
        int r = static_cast<int>(engine.PlanDraw() % static_cast<unsigned>(count));
        if (!memory.LastPickSet) {
            memory.LastPickIndex = r;
            memory.LastPickSet = true;
        }
        // Tries to avoid the previous index. The cap is needed because a single candidate always
        // draws 0 and would loop forever; after ten redraws the repeat is accepted.
        for (int redraws = 0; r == memory.LastPickIndex && redraws < 10; ++redraws) {
            r = static_cast<int>(engine.PlanDraw() % static_cast<unsigned>(count));
        }
        std::swap(targets[0], targets[r]);
        memory.LastPickIndex = r;
        return targets[0];
    }

    // Fallback pass: stars, then multi-object spots, then pop-up boxes, never a
    // spot already used as an object target in this stretch.
    if (in.searchRect.x2 - in.searchRect.x1 <= kFallbackMinWidth) {
        return result;
    }
    const std::vector<Point> clicked = c.ClickedPoints.Copy();
    std::vector<Point> multi;
    std::vector<Point> pop;
    for (const qna& q : in.questions) {
        if (count >= kTargetSlots) {
            break;
        }
        if (ScenePart(q.question) != in.scene) {
            continue;
        }
        const std::string item = NamePart(q.question);
        if (item != "multipleobj" && item != "star" && item != "popbox") {
            continue;
        }
        const Point t = place(q);
        if (t == kNoPoint || Contains(clicked, t)) {
            continue;
        }
        if (item == "multipleobj") {
            multi.push_back(t);
        } else if (item == "star") {
            // Stars go straight into the slots while the other kinds are held back, which gives
            // the order: one star, two multi-object spots and one pop-up box land in slots 0, 1, 2
            // and 3.
            targets[count++] = t;
        } else {
            pop.push_back(t);
        }
    }
    for (std::size_t i = 0; i < multi.size() && count < kTargetSlots; ++i) {
        targets[count++] = multi[i];
    }
    bool popAppended = false;
    for (std::size_t i = 0; i < pop.size() && count < kTargetSlots; ++i) {
        targets[count++] = pop[i];
        popAppended = true;
    }
    if (popAppended) {
        // ClickTargets compares FirstTarget with this point and, when they agree, waits for the
        // box to open.
        c.PopboxPoint = pop.front();
    }
    if (count > 0) {
        c.FallbackActive = true;
        // The executor raises the index after a scene click, so with 4 candidates an index of 4
        // starts again at slot 0.
        if (c.FallbackIndex >= count || c.FallbackIndex < 0) {
            c.FallbackIndex = 0;
        }
        std::swap(targets[0], targets[c.FallbackIndex]);
        result = targets[0];
    }
    return result;
}

void PlanThread(Engine& engine, const PlanSnapshot& inputs) {
    Context& c = engine.context();
    const Point target = PlanTargets(engine, inputs);
    // Stored even when it is kNoPoint, so no earlier target survives a plan that found nothing.
    // The release store must come last: a thread that reads false with acquire ordering then sees
    // all the plan's writes.
    c.FirstTarget() = target;
    c.PlanRunning.store(false, std::memory_order_release);
}

void ConnectPlanner(Engine& engine) {
    engine.SetPlanSlot(PlanThread);
}
