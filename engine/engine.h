#pragma once
// Engine: the rule cascade that turns one screen signature and the state the
// scan left behind into at most one action. Hidden-object scenes are planned
// on a worker thread reached through the planning slot; the circuit puzzle is
// decided through the circuit slot. Either slot may stay empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions.h"
#include "state/context.h"
#include "state/records.h"

// Everything a plan reads, copied on the user-interface thread when the plan
// starts, so the scan may change the live state while the plan runs.
struct PlanSnapshot {
    std::string scene;              // PlannedScene
    std::vector<std::string> names; // PlannedNames
    std::vector<qna> questions;     // PlannedQuestions
    int phase = 0;
    Point origin{0, 0};
    Rect searchRect{};
    bool centrePanelSeen = false;
};

// The engine's own memory between calls.
struct DecisionState {
    bool PairLatch = false;
    std::string SignatureSeen;
    std::vector<std::string> NamesSeen;
    std::string PlannedSignature;
    int SwapTileIndex = 0;
    int SwapDirection = 0;
    int DragSourceIndex = 0;
};

// The planner's memory, touched only by the plan thread while PlanRunning is
// set (and by its owner once no plan runs).
struct PlannerMemory {
    int LastPickIndex = 0;
    bool LastPickSet = false;
};

class Engine {
  public:
    // The plan thread's body: must store FirstTarget, then clear PlanRunning
    // with release ordering.
    using PlanSlot = std::function<void(Engine&, const PlanSnapshot&)>;
    // The circuit rule: [37] with FirstTarget set, or the empty list.
    using CircuitSlot = std::function<ActionList(Engine&)>;
    // A random source; the engine takes it modulo the list length.
    using Draw = std::function<unsigned()>;
    // Starts a thread running the body; throws std::system_error when it cannot.
    using ThreadSpawner = std::function<std::thread(std::function<void()>)>;

    // The context must outlive the engine: a running plan writes into it.
    explicit Engine(Context& ctx);
    // Waits for a running plan, so no thread outlives the engine.
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One decision; the list holds at most one code. A signature whose length
    // is not kSignatureLength is refused with a log line and the empty list.
    ActionList Decide(std::string signature);
    // Empties all target slots and clears SceneClicked, after any running
    // plan has finished writing them.
    void ResetTargets();
    // Blocks until a started plan has handed over its result.
    void WaitForPlan();

    void SetPlanSlot(PlanSlot slot) { planSlot_ = std::move(slot); }
    void SetCircuitSlot(CircuitSlot slot) { circuitSlot_ = std::move(slot); }
    void SetDragDraw(Draw draw) { dragDraw_ = std::move(draw); }
    void SetPlanDraw(Draw draw) { planDraw_ = std::move(draw); }
    void SetThreadSpawner(ThreadSpawner spawner) { spawner_ = std::move(spawner); }

    Context& context() { return ctx_; }
    const DecisionState& State() const { return state_; }
    const PlanSnapshot& Planned() const { return *planned_; }
    // How many plan threads Decide has started so far.
    std::uint64_t PlansStarted() const { return plansStarted_; }

    // For the plan thread only.
    PlannerMemory& Planner() { return planner_; }
    unsigned PlanDraw() { return planDraw_(); }

  private:
    ActionList DecideChecked(const std::string& signature);
    void StartPlan();
    ActionList SwapRule();
    ActionList DragRule();

    Context& ctx_;
    DecisionState state_;
    std::shared_ptr<const PlanSnapshot> planned_;
    PlannerMemory planner_;
    PlanSlot planSlot_;
    CircuitSlot circuitSlot_;
    Draw dragDraw_;
    Draw planDraw_;
    ThreadSpawner spawner_;
    std::thread planThread_;
    std::uint64_t plansStarted_ = 0;
};
