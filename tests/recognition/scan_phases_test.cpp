// Each screen the game shows scans to its phase, origin and signature.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "play/pack_startup.h"
#include "tests/recognition/scan_fixture.h"
#include "tests/util/test_support.h"

namespace {

struct PhaseCase {
    const char* name;
    ScreenSpec spec;
    int phase; // after the scan
    std::string signature;
};

std::vector<PhaseCase> PhaseCases() {
    ScreenSpec boardDone = Composed(2, {14});
    boardDone.tileBoardDone = true;
    return {
        {"NoGame", Composed(0), 0, BlankSignature},
        {"BluePanelMarker", Composed(1, {12}), 1, Signature({12})},
        {"BluePanelWithoutMarker", Composed(1), 1, BlankSignature},
        {"TileBoardDone", boardDone, 2, Signature({14})},
        {"TileBoardInPlay", Composed(2, {14}), 2, BlankSignature},
        {"ContinueButton", Composed(4, {25}), 4, Signature({25})},
        {"MainButton", Composed(5, {17}), 5, Signature({17})},
        {"Scene", Composed(6, {35, 19}), 6, Signature({35, 19})},
        {"FrameAnchor", Composed(7, {27}), 7, Signature({27})},
        {"LightBlueBar", Composed(8, {22}), 8, Signature({22})},
        {"MainAndYes", Composed(16, {17, 15, 27}), 16, Signature({15, 17, 27})},
        {"MiniGameUnclassified", Composed(17), 17, BlankSignature},
        {"MiniGameMarks", Composed(17, {28}), 18, Signature({28})},
        {"YesAndFrameEdge", Composed(20, {15, 27, 22}), 20, Signature({15, 22, 27})},
        {"DialogOk", Composed(23, {24}), 23, Signature({24})},
    };
}

class PhaseScan : public ScanTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseScan, GivesPhaseOriginAndSignature) {
    const PhaseCase& c = GetParam();
    // At the usual place and moved, so that other search sectors find it.
    for (const Point shift : {Point{0, 0}, Point{61, -37}}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.x << "," << shift.y);
        ScreenSpec spec = c.spec;
        if (c.phase != 0) {
            spec.origin = Plus(DefaultOrigin(spec.phase), shift);
        }
        Show(spec);
        EXPECT_EQ(ScanUntilLocated(), c.signature);
        EXPECT_EQ(ctx.GamePhase, c.phase);
        EXPECT_EQ(Origin(), spec.origin);
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PhaseScan, ::testing::ValuesIn(PhaseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Phase 17 leads on within the same scan: the reader of the phase it became
// runs before the scan returns, and the other readers see that phase too.
TEST_F(ScanTest, MiniGameMarksRunTheMatchReaderInTheSameScan) {
    std::vector<std::pair<std::string, int>> calls;
    auto record = [&](const char* name) {
        return [&calls, &ctx = ctx, name] { calls.emplace_back(name, ctx.GamePhase); };
    };
    game.slots.ClassifyMiniGame = record("classify");
    game.slots.ReadColumnGame = record("column");
    game.slots.ReadMatchPieces = record("match");
    game.slots.ReadGridGame = record("grid");

    Show(Composed(17, {28}));
    EXPECT_EQ(ScanUntilLocated(), Signature({28}));
    const std::vector<std::pair<std::string, int>> expected = {
        {"column", 18}, {"match", 18}, {"grid", 18}};
    EXPECT_EQ(calls, expected);
}

// An unclassified mini-game is handed to the classifier at tolerance 25, and
// the phase it chooses is served by the later blocks of the same scan.
TEST_F(ScanTest, ClassifiedMiniGameIsServedInTheSameScan) {
    int toleranceSeen = -1;
    int gridPhase = 0;
    game.slots.ClassifyMiniGame = [&] {
        toleranceSeen = ctx.MatchTolerance;
        ctx.GamePhase = 14;
    };
    game.slots.ReadGridGame = [&] { gridPhase = ctx.GamePhase; };
    ctx.AutoPlayOn = true;

    Show(Composed(17, {29}));
    EXPECT_EQ(ScanUntilLocated(), Signature({29}));
    EXPECT_EQ(toleranceSeen, 25);
    EXPECT_EQ(gridPhase, 14);
    EXPECT_EQ(ctx.MatchTolerance, 0);
}

// The lists of a phase do not outlive it: another screen empties them.
TEST_F(ScanTest, AnotherPhaseEmptiesThePhaseLists) {
    ctx.TileTargets = {{1, 1}};
    ctx.ContinueTargets = {{2, 2}};
    ctx.ObjectNames = {"1,2,3,4,5,6"};
    ctx.CurrentScene = "Park";
    ctx.StuckInScene = true;
    ctx.SceneClickCount = 4;
    ctx.SceneClickHistory = {{3, 3}};
    Show(Composed(4, {25}));
    ScanUntilLocated();
    EXPECT_TRUE(ctx.TileTargets.empty());
    EXPECT_TRUE(ctx.ContinueTargets.empty());
    EXPECT_TRUE(ctx.ObjectNames.empty());
    EXPECT_EQ(ctx.CurrentScene, "unknown");
    EXPECT_FALSE(ctx.StuckInScene);
    EXPECT_EQ(ctx.SceneClickCount, 0);
    EXPECT_TRUE(ctx.SceneClickHistory.empty());
}

// Without the board's finished mark, or without the Main button, the
// collectors refill their lists and the panel shows where they looked.
TEST_F(ScanTest, CollectorsRefillTheirListsAndFocus) {
    game.slots.CollectTiles = [&] { ctx.TileTargets.push_back({7, 7}); };
    game.slots.CollectContinueButtons = [&] { ctx.ContinueTargets.push_back({8, 8}); };
    ctx.TileTargets = {{1, 1}};

    Show(Composed(2));
    ScanUntilLocated();
    const Point o = Origin();
    EXPECT_EQ(ctx.TileTargets, (std::vector<Point>{{7, 7}}));
    EXPECT_EQ(ctx.FocusRect, (Rect{o.x + 273, o.y + 48, o.x + 449, o.y + 472}));
    EXPECT_EQ(ctx.FocusSnapshot.width(), 177);

    Show(Composed(5));
    ScanUntilLocated();
    const Point p = Origin();
    EXPECT_TRUE(ctx.TileTargets.empty());
    EXPECT_EQ(ctx.ContinueTargets, (std::vector<Point>{{8, 8}}));
    EXPECT_EQ(ctx.FocusRect, (Rect{p.x - 302, p.y - 408, p.x + 339, p.y + 32}));
}

} // namespace

// A pack short of 12 templates: the start-up says so and names each in the
// log, and every screen whose templates remain is still told; only the
// screens anchored by a removed template are not.
const std::set<int> kRemovedTemplates = {157, 170, 302, 303, 304, 305,
                                         321, 340, 358, 369, 397, 436};
const std::set<std::string> kScreensLost = {"TileBoardDone", "TileBoardInPlay", "ContinueButton"};

class IncompletePack : public ScanTest, public ::testing::WithParamInterface<PhaseCase> {
  protected:
    static void SetUpTestSuite() {
        temp() = std::make_unique<TempFolder>();
        std::filesystem::copy(DefaultPackFolder(), Folder(),
                              std::filesystem::copy_options::recursive);
        for (const int number : kRemovedTemplates) {
            std::filesystem::remove(Folder() + "/templates/" + std::to_string(number) + ".bmp");
        }
    }
    static void TearDownTestSuite() { temp().reset(); }
    static std::unique_ptr<TempFolder>& temp() {
        static std::unique_ptr<TempFolder> folder;
        return folder;
    }
    static std::string Folder() { return temp()->File("pack"); }
};

TEST_F(IncompletePack, StartUpSaysSoAndLogsEachMissingTemplate) {
    std::vector<std::string> logged;
    logging::SetSink(
        [](LogLevel, std::string_view, std::string_view text, void* user) {
            static_cast<std::vector<std::string>*>(user)->emplace_back(text);
        },
        &logged);
    const PackStartup start = OpenPackAtStart(Folder(), temp()->File("unpacked"));
    logging::SetSink(nullptr, nullptr);
    EXPECT_EQ(start.notice, "Pack incomplete: 12 templates missing");
    EXPECT_EQ(start.problem, "");
    EXPECT_EQ(start.folder, Folder());
    for (const int number : kRemovedTemplates) {
        const std::string entry = "pack entry missing: templates/" + std::to_string(number);
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) {
            return l.find(entry) == 0;
        })) << number;
    }
}

TEST_P(IncompletePack, TellsEveryScreenWhoseTemplatesRemain) {
    const PhaseCase& c = GetParam();
    ctx.Templates.SetFolder(Folder());
    Show(c.spec);
    const std::string signature = ScanUntilLocated();
    if (kScreensLost.count(c.name)) {
        EXPECT_NE(ctx.GamePhase, c.phase);
    } else {
        EXPECT_EQ(signature, c.signature);
        EXPECT_EQ(ctx.GamePhase, c.phase);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, IncompletePack, ::testing::ValuesIn(PhaseCases()),
                         [](const auto& info) { return std::string(info.param.name); });
