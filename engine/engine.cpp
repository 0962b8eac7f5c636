#include "engine/engine.h"

#include <random>
#include <system_error>

#include "state/game_phase.h"
#include "state/signature.h"
#include "util/log.h"
#include "util/random.h"

namespace {

const Logger kLog("engine");

// Every probe from the marker to the end-of-round stripes is a button to press.
constexpr int kFirstButtonPosition = kPosMarker;
constexpr int kLastButtonPosition = kPosFrameEdge;
// In a scene the letter O means a stuck pop-up, not an idle menu.
constexpr int kStuckMarkPosition = kPosLetterO;
constexpr int kSwapDirections = 8;

Engine::Draw SeededDraw() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return static_cast<unsigned>((*generator)()); };
}

std::thread SpawnThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

bool IsSet(const Point& p) {
    return p.x > -1 && p.y > -1;
}

} // namespace

Engine::Engine(Context& ctx)
    : ctx_(ctx), planned_(std::make_shared<const PlanSnapshot>()), dragDraw_(SeededDraw()),
      planDraw_(SeededDraw()), spawner_(SpawnThread) {
    ResetTargets();
}

Engine::~Engine() {
    WaitForPlan();
}

void Engine::WaitForPlan() {
    // A slot that resets targets from its own thread must not join itself.
    if (planThread_.joinable() && planThread_.get_id() != std::this_thread::get_id()) {
        planThread_.join();
    }
}

void Engine::ResetTargets() {
    // The plan thread owns the targets while it runs; let it hand them over.
    WaitForPlan();
    ctx_.TargetPoints.fill(kNoPoint);
    ctx_.SceneClicked = false;
}

ActionList Engine::Decide(std::string signature) {
    // Any other length means the scan and the rules disagree on what each position is.
    if (signature.size() != static_cast<std::size_t>(kSignatureLength)) {
        kLog.error("refused a signature of " + std::to_string(signature.size()) +
                   " characters; nothing decided");
        return {};
    }
    return DecideChecked(signature);
}

ActionList Engine::DecideChecked(const std::string& signature) {
    Context& c = ctx_;
    const bool menuVisible = signature[kMenuButtonPosition] == kFound;

    // Preamble.
    if (c.GamePhase != kPhaseCircuit) {
        c.CircuitSolution.clear();
    }
    if (!c.PlanRunning.load(std::memory_order_acquire)) {
        state_.NamesSeen = c.ObjectNames;
        state_.SignatureSeen = signature;
    }
    if (!menuVisible) {
        c.MenuIdleCount = 0;
    }
    const std::size_t questionCount = c.Questions.With([](const auto& q) { return q.size(); });
    bool changed = c.CurrentScene != planned_->scene ||
                   state_.PlannedSignature != state_.SignatureSeen ||
                   (c.SceneClicked && c.GamePhase == kPhaseScene) ||
                   questionCount != planned_->questions.size() ||
                   ListsDiffer(state_.NamesSeen, planned_->names) || c.ForceReplan;
    c.ForceReplan = false;
    if (c.GamePhase != kPhaseNone && c.GamePhase != kPhaseScene) {
        c.ClickedPoints.Replace({});
    }

    // 1. Buttons: the lowest position wins.
    for (int i = kFirstButtonPosition; i <= kLastButtonPosition; ++i) {
        if (signature[i] == kFound) {
            c.ClickedPoints.Replace({});
            state_.PlannedSignature.clear();
            ResetTargets();
            return {i};
        }
    }
    // 2. Stuck in a scene.
    if (c.StuckInScene && menuVisible) {
        c.MenuLatch = true;
        return {kMenuButtonPosition};
    }
    // 3. Menu latch.
    if (c.MenuLatch && menuVisible) {
        return {kMenuButtonPosition};
    }
    // 4. The scan shows the Menu button in a scene only when it judges it idle.
    if (c.GamePhase == kPhaseScene && menuVisible) {
        return {kMenuButtonPosition};
    }
    // 5 to 7: a random entry of the first non-empty target list.
    if (!c.GridCells.empty()) {
        WaitForPlan();
        c.FirstTarget() = c.GridCells[RandomBelow(static_cast<int>(c.GridCells.size()))];
        c.SecondTarget() = c.GridCells.front();
        return {ActionClickTargets};
    }
    for (const std::vector<Point>* list : {&c.TileTargets, &c.ContinueTargets}) {
        if (!list->empty()) {
            WaitForPlan();
            c.FirstTarget() = (*list)[RandomBelow(static_cast<int>(list->size()))];
            return {ActionClickTargets};
        }
    }
    // 8. Pairs, latched until withdrawn.
    auto issuePair = [&](const std::vector<Point>& pair) {
        WaitForPlan();
        state_.PairLatch = true;
        c.FirstTarget() = pair[0];
        c.SecondTarget() = pair[1];
        return ActionList{ActionMove};
    };
    if (c.PairPoints.size() == 2) {
        return issuePair(c.PairPoints);
    }
    if (state_.PairLatch) {
        state_.PairLatch = false;
        ResetTargets();
    }
    if (c.ClickPoints.size() == 2) {
        return issuePair(c.ClickPoints);
    }
    // 9. The circuit decides alone, even when it has nothing to do.
    if (!c.CircuitTiles.empty() && circuitSlot_) {
        WaitForPlan();
        return circuitSlot_(*this);
    }
    // 10.
    c.CircuitSolution.clear();
    // 11 to 13: the swap, drag and column games.
    if (!c.SwapTiles.empty()) {
        return SwapRule();
    }
    if (!c.DropTargets.empty() && !c.DragSources.empty()) {
        return DragRule();
    }
    if (!c.CellPair.empty()) {
        WaitForPlan();
        c.FirstTarget() = c.CellPair[0];
        c.SecondTarget() = c.CellPair.size() > 1 ? c.CellPair[1] : kNoPoint;
        return {ActionMove};
    }
    // 14. A new plan when anything it depends on has changed.
    if (!c.PlanRunning.load(std::memory_order_acquire) && changed) {
        StartPlan();
    }
    // 15. A finished plan's target; never read while the thread may write it.
    if (!c.PlanRunning.load(std::memory_order_acquire) && IsSet(c.FirstTarget())) {
        return {ActionClickTargets};
    }
    // 16.
    if (c.PlanRunning.load(std::memory_order_acquire)) {
        return {};
    }
    // 17.
    if (!menuVisible) {
        return {};
    }
    // 18. Phase gate.
    // The piece games wait for their matcher to give up before the menu.
    if (c.GamePhase == kPhasePuzzle || c.GamePhase == kPhaseMatchPieces) {
        if (!c.PiecesExhausted) {
            return {};
        }
    } else if (c.GamePhase == kPhaseScene && signature[kStuckMarkPosition] == kFound) {
        return {};
    }
    // 19. Idle menu: [], [], [29], [29], ...
    if (c.MenuIdleCount % 3 == 2) {
        c.MenuLatch = true;
        return {kMenuButtonPosition};
    }
    ++c.MenuIdleCount;
    return {};
}

ActionList Engine::SwapRule() {
    Context& c = ctx_;
    WaitForPlan();
    const int n = static_cast<int>(c.SwapTiles.size());
    const int k = c.SwapDistance - 1;
    const int dx = c.SwapStep.x;
    const int dy = c.SwapStep.y;
    const Rect& b = c.SwapBounds;
    if (state_.SwapTileIndex >= n || state_.SwapTileIndex < 0) {
        state_.SwapTileIndex = 0;
    }
    if (state_.SwapDirection < 0) {
        state_.SwapDirection = 0;
    }
    for (int d = state_.SwapDirection; d < kSwapDirections; ++d) {
        state_.SwapDirection = d;
        const Point p = c.SwapTiles[state_.SwapTileIndex];
        c.FirstTarget() = p;
        const int left = p.x - k * dx;
        const int right = p.x + k * dx;
        const int up = p.y - k * dy;
        const int down = p.y + k * dy;
        bool ok = false;
        Point candidate = kNoPoint;
        switch (d) {
        case 0:
            candidate = {left, p.y};
            ok = left > b.x1;
            break;
        case 1:
            candidate = {p.x, up};
            ok = up > b.y1;
            break;
        case 2:
            candidate = {right, p.y};
            ok = right < b.x2;
            break;
        case 3:
            candidate = {p.x, down};
            ok = down < b.y2;
            break;
        case 4:
            candidate = {right, down};
            ok = down < b.y2 && right < b.x2;
            break;
        case 5:
            candidate = {right, up};
            ok = up > b.y1 && right < b.x2;
            break;
        case 6:
            candidate = {left, up};
            ok = up > b.y1 && left > b.x1;
            break;
        default:
            candidate = {left, down};
            ok = down < b.y2 && left > b.x1;
            break;
        }
        if (ok) {
            c.SecondTarget() = candidate;
            break;
        }
        ResetTargets();
    }
    if (++state_.SwapDirection >= kSwapDirections) {
        state_.SwapDirection = 0;
        if (++state_.SwapTileIndex >= n) {
            state_.SwapTileIndex = 0;
        }
    }
    return {ActionMove};
}

ActionList Engine::DragRule() {
    Context& c = ctx_;
    WaitForPlan();
    const std::size_t drops = c.DropTargets.size();
    const int sources = static_cast<int>(c.DragSources.size());
    const std::size_t r = dragDraw_() % drops;
    if (state_.DragSourceIndex >= sources || state_.DragSourceIndex < 0) {
        state_.DragSourceIndex = 0;
    }
    c.FirstTarget() = c.DragSources[state_.DragSourceIndex];
    c.SecondTarget() = c.DropTargets[r];
    if (drops == 1 && ++state_.DragSourceIndex >= sources) {
        state_.DragSourceIndex = 0;
    }
    return {ActionMove};
}

void Engine::StartPlan() {
    Context& c = ctx_;
    state_.PlannedSignature = state_.SignatureSeen;
    auto snapshot = std::make_shared<PlanSnapshot>();
    snapshot->scene = c.CurrentScene;
    snapshot->names = state_.NamesSeen;
    snapshot->questions = c.Questions.Copy();
    snapshot->phase = c.GamePhase;
    snapshot->origin = c.SceneOrigin;
    snapshot->searchRect = c.SceneSearchRect;
    snapshot->centrePanelSeen = c.CentrePanelSeen;
    planned_ = snapshot;
    ResetTargets(); // also joins the previous, finished thread
    if (!planSlot_) {
        return;
    }
    c.PlanRunning.store(true, std::memory_order_release);
    try {
        planThread_ = spawner_([this, snapshot, slot = planSlot_] {
            try {
                slot(*this, *snapshot);
            } catch (const std::exception& e) {
                kLog.error(std::string("the plan stopped: ") + e.what());
            }
            // A plan that ended early still hands over; storing false twice is harmless.
            ctx_.PlanRunning.store(false, std::memory_order_release);
        });
        ++plansStarted_;
    } catch (const std::system_error& e) {
        c.PlanRunning.store(false, std::memory_order_release);
        kLog.error(std::string("could not start a plan: ") + e.what());
    }
}
