// One full screen scan: of a located hidden-object scene, of a window whose
// game is not located yet (one search sector per scan), of each mini-game
// whose board the scan reads (the swap game also on a board where no sample
// is left, which searches every sample cell), and of the tile board and the
// Continue buttons with their collectors. Templates are loaded before the
// timing starts; the capture is a plain copy of a stored picture, so the
// figures are the recognition's own.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/connect.h"
#include "platform/fake/fake_desktop.h"
#include "recognition/minigames/board_games.h"
#include "recognition/scene_identification.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "state/game_phase.h"
#include "state/signature.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/board_pictures.h"
#include "tools/packgen/practice_scenes.h"
#include "util/executable.h"

namespace {

constexpr double kLocatedGoalUs = 1000.0;
constexpr double kUnlocatedGoalUs = 5000.0;
constexpr double kMiniGameGoalUs = 2000.0;

// A screen that shows one stored picture at (0, 0), copied out by rows.
class PictureScreen : public platform::Screen {
  public:
    explicit PictureScreen(Image picture) : picture_(std::move(picture)) {}
    Image Capture(const Rect& r) override {
        if (r == Rect{0, 0, picture_.width() - 1, picture_.height() - 1}) {
            return picture_;
        }
        return CropBitmap(picture_, r);
    }
    void DrawFrameOnWindow(WindowId, const Rect&, Colour) override {}

  private:
    Image picture_;
};

struct Bench {
    explicit Bench(const ScreenSpec& spec) {
        ctx.Templates.SetFolder(DefaultPackFolder());
        picture = ComposeScreen(ctx.Templates, spec);
        screen = std::make_unique<PictureScreen>(picture);
        platform::WindowInfo info;
        info.className = "velmora-practice";
        info.title = "Practice";
        info.width = picture.width() - 1;
        info.height = picture.height() - 1;
        info.visible = true;
        desk.AddWindow(info, picture);
        game = std::make_unique<GameScreen>(ctx, desk, *screen, desk, desk);
        game->questionsLoaded = true;
        ConnectReaders(*game);
        // A round of sector scans reads every template a scan may search
        // before the timing starts.
        for (int tick = 0; tick < 6 && !ctx.GameLocated; ++tick) {
            game->ScanScreen();
        }
    }

    platform::FakeDesktop desk{1600, 1000};
    Context ctx;
    Image picture;
    std::unique_ptr<PictureScreen> screen;
    std::unique_ptr<GameScreen> game;
};

ScreenSpec SceneSpec() {
    ScreenSpec spec;
    spec.phase = 6;
    spec.variant = 1;
    spec.sceneIndex = 0;
    spec.present = {35, 19};
    for (const skin::SceneItem& item : skin::PracticeScenes()[0].items) {
        spec.itemNames.push_back(item.name);
    }
    return spec;
}

void BM_ScanLocatedScene(benchmark::State& state) {
    Bench bench(SceneSpec());
    bench.game->ScanScreen();
    if (!bench.ctx.GameLocated || bench.ctx.GamePhase != 6) {
        state.SkipWithError("the scene was not located");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    state.counters["goal_us"] = kLocatedGoalUs;
}
BENCHMARK(BM_ScanLocatedScene)->Unit(benchmark::kMicrosecond);

void BM_ScanUnlocatedSectors(benchmark::State& state) {
    ScreenSpec page;
    page.phase = 0;
    Bench bench(page);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    if (bench.ctx.GameLocated) {
        state.SkipWithError("a game was found on the empty page");
    }
    state.counters["goal_us"] = kUnlocatedGoalUs;
}
BENCHMARK(BM_ScanUnlocatedSectors)->Unit(benchmark::kMicrosecond);

// The default swap layout with four sample rows, and a board of 24 tiles of
// five kinds; with sampled, three of them are of the first sample's kind.
SwapBoard SwapPracticeBoard(bool sampled) {
    SwapBoard b = SwapBoardFor(SwapLayout{});
    b.samples = {
        {0, 0, 0, 0, -1, -1}, {1, 1, 1, -1, -1, -1}, {2, 2, -1, -1, -1, -1}, {3, 3, 3, 3, 3, -1}};
    b.tiles.assign(static_cast<std::size_t>(SwapBoardRows(b)),
                   std::vector<int>(static_cast<std::size_t>(SwapBoardColumns(b)), -1));
    for (int i = 0; i < 24; ++i) {
        const int kind = sampled ? i % 5 : 4;
        b.tiles[static_cast<std::size_t>(i * 3 % 9)][static_cast<std::size_t>(i % 8)] = kind;
    }
    return b;
}

// A mini-game screen of the given phase: its emblem, a level caption the
// reader recognises, and for the circuit a full board.
ScreenSpec MiniGameSpec(int phase) {
    ScreenSpec spec;
    spec.phase = kPhaseMiniGame;
    switch (phase) {
    case kPhaseCircuit:
        spec.boardEmblem = 287;
        spec.circuitColour1 = 0x959595;
        spec.circuitColour2 = 0x6659D1;
        for (int i = 0; i < 45; ++i) {
            spec.circuitTiles.push_back(i % 2 ? "1010" : "0201");
        }
        break;
    case kPhaseMatchPieces:
        spec.present = {kPosMiniGameMark}; // the marks that lead to matching pieces
        spec.levelTitle = 40;              // played by its fixed route
        break;
    case kPhaseGrid:
        spec.boardEmblem = 286;
        spec.levelTitle = 62;
        break;
    default:
        spec.boardEmblem = 288;
        spec.levelTitle = 89;
        break;
    case kPhaseColumn:
        // A six-cell column whose last cell is not accepted yet.
        spec.boardEmblem = 333;
        spec.column.layout = ColumnLayoutHashes(6)[0];
        spec.column.cells = {skin::AcceptedCellPicture(0), skin::StrangerCellPicture(1)};
        break;
    case kPhaseDrag:
        // Six target cells, three of them wanted, and four loose pieces.
        spec.boardEmblem = 377;
        spec.drag.countPx = {81, 0, 81, 40, 81, 0};
        spec.drag.pieces = {120, 260, 400, 560};
        break;
    case kPhaseSwap:
        spec.boardEmblem = 329;
        spec.swap = SwapPracticeBoard(true);
        break;
    }
    return spec;
}

void BM_ScanMiniGame(benchmark::State& state) {
    const int phase = static_cast<int>(state.range(0));
    Bench bench(MiniGameSpec(phase));
    bench.game->ScanScreen();
    if (!bench.ctx.GameLocated || bench.ctx.GamePhase != phase) {
        state.SkipWithError("the mini-game was not recognised");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    state.counters["goal_us"] = kMiniGameGoalUs;
}
// Circuit, matching pieces, grid, puzzle pieces, column, drag and swap.
BENCHMARK(BM_ScanMiniGame)
    ->Arg(kPhaseCircuit)
    ->Arg(kPhaseMatchPieces)
    ->Arg(kPhaseGrid)
    ->Arg(kPhasePuzzle)
    ->Arg(kPhaseColumn)
    ->Arg(kPhaseDrag)
    ->Arg(kPhaseSwap)
    ->Unit(benchmark::kMicrosecond);

// The tile board with three loose tiles (phase 2) and a screen with two
// Continue buttons (phase 5): the scan and its collector.
void BM_ScanCollectorScreen(benchmark::State& state) {
    const int phase = static_cast<int>(state.range(0));
    ScreenSpec spec;
    spec.phase = phase;
    if (phase == kPhaseTileBoard) {
        spec.tiles = {{300, 100}, {400, 100}, {350, 250}};
    } else {
        spec.continueButtons = {{339, {0, -300}}, {297, {0, -150}}};
    }
    Bench bench(spec);
    bench.game->ScanScreen();
    const std::size_t found =
        phase == kPhaseTileBoard ? bench.ctx.TileTargets.size() : bench.ctx.ContinueTargets.size();
    if (!bench.ctx.GameLocated || bench.ctx.GamePhase != phase || found == 0) {
        state.SkipWithError("the screen's targets were not collected");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    state.counters["goal_us"] = kMiniGameGoalUs;
}
BENCHMARK(BM_ScanCollectorScreen)
    ->Arg(kPhaseTileBoard)
    ->Arg(kPhaseMainButton)
    ->Unit(benchmark::kMicrosecond);

// A puzzle board of 24 pieces, all loose: every scan has the matcher find
// the next piece and its slot, as after each executed move.
void BM_ScanPuzzleBoardFindsAPiece(benchmark::State& state) {
    ScreenSpec spec = MiniGameSpec(kPhasePuzzle);
    spec.levelTitle = 23;
    spec.pieceGame = kPhasePuzzle;
    spec.piecePicture = 0;
    spec.pieceCount = 24;
    for (int i = 0; i < spec.pieceCount; ++i) {
        spec.loosePieces.push_back({i, LoosePieceCentre(kPhasePuzzle, i)});
    }
    Bench bench(spec);
    bench.game->ScanScreen();
    if (bench.ctx.GamePhase != kPhasePuzzle || bench.ctx.PairPoints.size() != 2) {
        state.SkipWithError("the board gave no move");
        return;
    }
    for (auto _ : state) {
        // The move was made: the matcher searches again.
        bench.ctx.PieceAnchor = kNoPoint;
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    state.counters["goal_us"] = kMiniGameGoalUs;
}
BENCHMARK(BM_ScanPuzzleBoardFindsAPiece)->Unit(benchmark::kMicrosecond);
// The swap game's last scan: no sample is on the board, so every sample cell
// is searched for in vain.
void BM_ScanSwapCleared(benchmark::State& state) {
    ScreenSpec spec;
    spec.phase = kPhaseMiniGame;
    spec.boardEmblem = 329;
    spec.swap = SwapPracticeBoard(false);
    Bench bench(spec);
    bench.game->ScanScreen();
    if (bench.ctx.GamePhase != kPhaseSwap || !bench.ctx.SwapTiles.empty()) {
        state.SkipWithError("the cleared swap board was not read as cleared");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game->ScanScreen());
    }
    state.counters["goal_us"] = kMiniGameGoalUs;
}
BENCHMARK(BM_ScanSwapCleared)->Unit(benchmark::kMicrosecond);

// The console table, then one line per benchmark against its goal.
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_message.empty() && run.run_type == Run::RT_Iteration) {
                results_.emplace_back(
                    run.benchmark_name(), run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                    run.counters.count("goal_us") ? run.counters.at("goal_us").value : 0.0);
            }
        }
    }
    // CPU time too: on a busy machine the wall clock also counts the waits.
    void PrintGoals() const {
        for (const auto& [name, us, cpuUs, goal] : results_) {
            std::printf("%s: %.1f us per scan (%.1f us CPU), goal under %.0f us, ratio %.3f "
                        "(CPU %.3f)\n",
                        name.c_str(), us, cpuUs, goal, goal > 0 ? us / goal : 0.0,
                        goal > 0 ? cpuUs / goal : 0.0);
        }
    }

  private:
    std::vector<std::tuple<std::string, double, double, double>> results_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
