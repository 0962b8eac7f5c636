// The circuit solver on the hardest boards we can build and on typical ones.
// Goal: every board decided exactly (no work limit reached, no search given
// up) in under 10 ms. A survey of 10,000 random boards in each hard family
// reports the slowest one and the limit hits; the last line prints the worst
// figure against the goal. Times are the thread's processor time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "engine/circuit_solver.h"

namespace {

constexpr double kGoalMs = 10.0;
int surveyLimitHits = 0;
int surveyGaveUp = 0;
double worstMs = 0.0;
std::string worstBoard;
// The survey's slowest board, benchmarked on its own afterwards.
std::vector<curcuit> slowestSurveyed;
double slowestSurveyedMs = 0.0;

curcuit Tile(int mask, int index) {
    curcuit c;
    c.x = 100 + 64 * (index % kCircuitColumns);
    c.y = 100 + 64 * (index / kCircuitColumns);
    c.left = mask & 1 ? 1 : 0;
    c.up = mask & 2 ? 1 : 0;
    c.right = mask & 4 ? 1 : 0;
    c.down = mask & 8 ? 1 : 0;
    return c;
}

std::vector<curcuit> Uniform(int mask) {
    std::vector<curcuit> board;
    for (int i = 0; i < kCircuitTileCount; ++i) {
        board.push_back(Tile(mask, i));
    }
    return board;
}

// Piece weights: blank, dead end, straight, corner, T, crossing.
std::vector<curcuit> RandomBoard(std::mt19937& rng, const std::vector<double>& weights) {
    static const int kShapes[] = {0, 1, 5, 3, 7, 15};
    std::discrete_distribution<int> shape(weights.begin(), weights.end());
    std::uniform_int_distribution<int> turns(0, 3);
    std::vector<curcuit> board;
    for (int i = 0; i < kCircuitTileCount; ++i) {
        curcuit c = Tile(kShapes[shape(rng)], i);
        for (int t = turns(rng); t > 0; --t) {
            c.Rotate();
        }
        board.push_back(c);
    }
    return board;
}

// Crossings everywhere except a blank column next to the end: the search
// must learn that nothing reaches it.
std::vector<curcuit> WalledOff() {
    auto board = Uniform(15);
    for (int row = 0; row < kCircuitRows; ++row) {
        board[static_cast<std::size_t>(row * kCircuitColumns + 7)] =
            Tile(0, row * kCircuitColumns + 7);
    }
    return board;
}

// Crossings and straights in a chequer: the straights carry the history the
// choice depends on, and every crossing opens every way.
std::vector<curcuit> Chequer() {
    std::vector<curcuit> board;
    for (int i = 0; i < kCircuitTileCount; ++i) {
        board.push_back(Tile(i % 2 == 0 ? 15 : 10, i));
    }
    return board;
}

// Corners everywhere: every tile turns, the loose reach test is weakest.
std::vector<curcuit> Corners() {
    return Uniform(3);
}

// Processor time of this thread: on a busy machine the wall clock also counts
// the time other programs ran.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Outcome {
    double ms;
    std::uint64_t nodes;
    bool found;
    bool limited;
};

Outcome Decide(const std::vector<curcuit>& board) {
    CircuitSolver solver(8);
    std::vector<curcuit> solution;
    const double begin = ThreadCpuMs();
    solver.SolveCircuit(board, 36, 35, false, solution);
    const double ms = ThreadCpuMs() - begin;
    return {ms, solver.NodesVisited(), !solution.empty(), solver.LimitReached()};
}

void Note(double ms, const std::string& name) {
    if (ms > worstMs) {
        worstMs = ms;
        worstBoard = name;
    }
}

void BoardBench(benchmark::State& state, const std::vector<curcuit>& board, const char* name) {
    Outcome last{};
    for (auto _ : state) {
        last = Decide(board);
        benchmark::DoNotOptimize(last);
        Note(last.ms, name);
    }
    state.counters["nodes"] = static_cast<double>(last.nodes);
    state.counters["solved"] = last.found ? 1 : 0;
    state.counters["limit_hit"] = last.limited ? 1 : 0;
    state.counters["cpu_ms"] = last.ms;
}

void BM_CrossingsEverywhere(benchmark::State& state) {
    BoardBench(state, Uniform(15), "crossings everywhere");
}
void BM_TeesEverywhere(benchmark::State& state) {
    BoardBench(state, Uniform(7), "T pieces everywhere");
}
void BM_CrossingsAndStraights(benchmark::State& state) {
    BoardBench(state, Chequer(), "crossings and straights");
}
void BM_CornersEverywhere(benchmark::State& state) {
    BoardBench(state, Corners(), "corners everywhere");
}
void BM_CrossingsWalledOff(benchmark::State& state) {
    BoardBench(state, WalledOff(), "crossings, end walled off");
}

// Many boards of one family, one per iteration.
void FamilyBench(benchmark::State& state, const std::vector<double>& weights, const char* name) {
    std::mt19937 rng(7);
    std::vector<std::vector<curcuit>> boards;
    for (int i = 0; i < 256; ++i) {
        boards.push_back(RandomBoard(rng, weights));
    }
    std::size_t next = 0;
    double slowest = 0.0;
    int limited = 0;
    for (auto _ : state) {
        const Outcome o = Decide(boards[next++ % boards.size()]);
        slowest = std::max(slowest, o.ms);
        limited += o.limited ? 1 : 0;
        Note(o.ms, name);
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["limit_hits"] = limited;
}

void BM_TypicalBoards(benchmark::State& state) {
    FamilyBench(state, {8, 8, 34, 34, 13, 3}, "typical random");
}
void BM_CrossingRichBoards(benchmark::State& state) {
    FamilyBench(state, {2, 2, 16, 16, 32, 32}, "crossing-rich random");
}
void BM_TurnOnlyBoards(benchmark::State& state) {
    FamilyBench(state, {0, 0, 40, 60, 0, 0}, "straights and corners random");
}

BENCHMARK(BM_CrossingsEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeesEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingsAndStraights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CornersEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingsWalledOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalBoards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingRichBoards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOnlyBoards)->Unit(benchmark::kMillisecond);

// The slowest of many random boards of every family, outside the timing loop.
void Survey() {
    struct Family {
        const char* name;
        std::vector<double> weights;
        int boards;
    };
    const std::vector<Family> families = {
        {"typical", {8, 8, 34, 34, 13, 3}, 2000},
        {"crossing-rich", {2, 2, 16, 16, 32, 32}, 10000},
        {"T-rich", {2, 2, 20, 20, 50, 6}, 10000},
        {"straights and corners", {0, 0, 40, 60, 0, 0}, 2000},
    };
    std::mt19937 rng(12345);
    for (const auto& [name, weights, kBoards] : families) {
        double slowest = 0.0;
        std::uint64_t mostNodes = 0;
        int solved = 0;
        int limited = 0;
        int gaveUp = 0;
        for (int i = 0; i < kBoards; ++i) {
            const auto board = RandomBoard(rng, weights);
            const Outcome o = Decide(board);
            if (o.ms > slowestSurveyedMs) {
                slowestSurveyedMs = o.ms;
                slowestSurveyed = board;
            }
            slowest = std::max(slowest, o.ms);
            mostNodes = std::max(mostNodes, o.nodes);
            solved += o.found ? 1 : 0;
            limited += o.limited ? 1 : 0;
            gaveUp += o.limited && !o.found ? 1 : 0;
            Note(o.ms, std::string("survey ") + name);
        }
        surveyLimitHits += limited;
        surveyGaveUp += gaveUp;
        std::printf("survey %-22s %d boards: %d solved, %d at the work limit, %d given up, "
                    "slowest %.3f ms, most steps %llu\n",
                    name, kBoards, solved, limited, gaveUp, slowest,
                    static_cast<unsigned long long>(mostNodes));
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Survey();
    benchmark::RegisterBenchmark("BM_SlowestSurveyedBoard", [](benchmark::State& state) {
        BoardBench(state, slowestSurveyed, "slowest surveyed");
    })->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("survey: %d boards at the work limit, %d given up (goal 0 and 0)\n",
                surveyLimitHits, surveyGaveUp);
    std::printf("slowest board decided in %.3f ms (%s); goal %.0f ms; ratio to goal %.3f\n",
                worstMs, worstBoard.c_str(), kGoalMs, worstMs / kGoalMs);
    return worstMs < kGoalMs && surveyLimitHits == 0 ? 0 : 1;
}
