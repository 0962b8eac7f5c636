// Composed mini-game screens scan to the game they show, and the readers
// turn their boards into the lists and values the engine plays from.

#include <gmock/gmock.h>

#include "recognition/minigames/minigames.h"
#include "recognition/minigames/title_catalogue.h"
#include "state/game_phase.h"
#include "tests/recognition/scan_fixture.h"
#include "tools/packgen/level_titles.h"

namespace {

// A mini-game screen with the game's emblem and the level's caption.
ScreenSpec MiniGame(int emblem, int title = 0, int variant = 0) {
    ScreenSpec spec = Composed(kPhaseMiniGame, {}, variant);
    spec.boardEmblem = emblem;
    spec.levelTitle = title;
    return spec;
}

// The matching-pieces game: the mini-game marks lead straight to it.
ScreenSpec MatchPieces(int title, int variant = 0) {
    ScreenSpec spec = Composed(kPhaseMiniGame, {kPosMiniGameMark}, variant);
    spec.levelTitle = title;
    return spec;
}

struct MatchCall {
    int variant;
    int picture;
    Rect searchRect;
    int pieceCount;
    bool operator==(const MatchCall&) const = default;
};

struct CellCall {
    std::string collector;
    int x0;
    int y0;
    int rows;
    int columns;
    int tolerance; // MatchTolerance when the collector was called
    bool operator==(const CellCall&) const = default;
};

class MiniGameScan : public ScanTest {
  protected:
    MiniGameScan() {
        // Stand-ins for the collectors: they record their calls, and the
        // matcher answers with a piece and its place.
        game.slots.MatchPiece = [this](int variant, int picture, const Rect& rect, int pieces) {
            matchCalls.push_back({variant, picture, rect, pieces});
            ctx.PieceTarget = kTarget;
            ctx.PieceAnchor = kAnchor;
            ctx.PairPoints.push_back(kTarget);
            return kAnchor;
        };
        auto cells = [this](const char* name) {
            return [this, name](int x0, int y0, int rows, int columns) {
                cellCalls.push_back({name, x0, y0, rows, columns, ctx.MatchTolerance});
                ctx.GridCells = {{x0, y0}};
            };
        };
        game.slots.CollectMatchingCells = cells("matching");
        game.slots.CollectEmptyCells = cells("empty");
    }

    // Shows the screen in a new window and scans until it is located, so the
    // readers have run once on it. A new window takes a scan to be confirmed
    // before the search sectors are walked.
    void ScanScreenOf(const ScreenSpec& spec) {
        Show(spec);
        for (int tick = 0; tick < 8; ++tick) {
            desk.AdvanceMs(500);
            game.ScanScreen();
            if (ctx.GameLocated) {
                return;
            }
        }
        ADD_FAILURE() << "the screen was not located";
    }

    Rect At(int x1, int y1, int x2, int y2) const {
        const Point o = Origin();
        return {o.x + x1, o.y + y1, o.x + x2, o.y + y2};
    }

    static constexpr Point kTarget{400, 300};
    static constexpr Point kAnchor{120, 140};
    std::vector<MatchCall> matchCalls;
    std::vector<CellCall> cellCalls;
};

// The chain's rows: the emblem, the rectangle it is sought in (relative to
// the origin, edges included), the game it stands for, and whether only
// scene variant 13 has it.
struct EmblemRow {
    int emblem;
    Rect rect;
    int phase;
    bool variant13;
};
const EmblemRow kEmblemRows[] = {
    {287, {638, -111, 660, -89}, 19, false},  {326, {25, -434, 80, -390}, 19, false},
    {351, {29, -124, 55, -98}, 19, false},    {364, {35, -238, 64, -216}, 19, false},
    {376, {35, -238, 64, -216}, 19, false},   {383, {35, -238, 64, -216}, 19, false},
    {391, {35, -238, 64, -216}, 19, false},   {403, {260, -483, 310, -457}, 19, false},
    {408, {260, -483, 310, -457}, 19, false}, {411, {260, -483, 310, -457}, 19, false},
    {418, {260, -483, 310, -457}, 19, false}, {423, {30, -287, 70, -247}, 19, true},
    {333, {92, -302, 126, -259}, 24, false},  {355, {25, -309, 89, -242}, 24, false},
    {367, {7, -169, 55, -124}, 24, false},    {386, {32, -169, 80, -124}, 24, false},
    {405, {52, -119, 150, -44}, 24, false},   {417, {52, -119, 150, -44}, 24, false},
    {330, {60, -136, 97, -102}, 22, false},   {356, {554, -457, 640, -406}, 22, false},
    {368, {63, -145, 108, -108}, 22, false},  {377, {63, -145, 108, -108}, 22, false},
    {384, {63, -145, 108, -108}, 22, false},  {389, {63, -145, 108, -108}, 22, false},
    {402, {63, -145, 108, -108}, 22, false},  {414, {63, -145, 108, -108}, 22, false},
    {421, {63, -145, 108, -108}, 22, false},  {424, {91, -97, 119, -69}, 22, true},
    {286, {669, -67, 701, -35}, 14, false},   {329, {587, -491, 619, -463}, 21, false},
    {353, {232, -64, 262, -34}, 21, false},   {366, {187, -79, 253, -22}, 21, false},
    {387, {187, -79, 253, -22}, 21, false},   {395, {187, -79, 253, -22}, 21, false},
    {404, {219, -501, 292, -392}, 21, false}, {406, {219, -501, 292, -392}, 21, false},
    {412, {219, -501, 292, -392}, 21, false}, {416, {219, -501, 292, -392}, 21, false},
    {426, {232, -267, 260, -239}, 21, false}, {288, {672, -21, 700, 7}, 10, false},
};

// Each emblem decides its game when it lies in either corner of its
// rectangle, and is not found one pixel beyond any edge of it. The rows of
// scene variant 13 are shown in that variant.
TEST_F(MiniGameScan, EveryEmblemClassifiesItsGame) {
    int shownVariant = -1;
    for (const EmblemRow& row : kEmblemRows) {
        SCOPED_TRACE(testing::Message() << "template " << row.emblem);
        const Image* emblem = ctx.Templates.Get(row.emblem);
        ASSERT_NE(emblem, nullptr);
        const int w = emblem->width();
        const int h = emblem->height();
        // The emblem's top-left corner, and whether it lies inside.
        struct Place {
            Point topLeft;
            bool inside;
        };
        const Place places[] = {
            {{row.rect.x1, row.rect.y1}, true},
            {{row.rect.x2 - w + 1, row.rect.y2 - h + 1}, true},
            {{row.rect.x1 - 1, row.rect.y1}, false},
            {{row.rect.x1, row.rect.y1 - 1}, false},
            {{row.rect.x2 - w + 2, row.rect.y2 - h + 1}, false},
            {{row.rect.x2 - w + 1, row.rect.y2 - h + 2}, false},
        };
        const int variant = row.variant13 ? 13 : 0;
        if (variant != shownVariant) {
            // Another skin's screen is located afresh.
            ScanScreenOf(MiniGame(0, 0, variant));
            shownVariant = variant;
        }
        for (const Place& place : places) {
            ScreenSpec spec = MiniGame(0, 0, variant);
            // Drawn centred on this point.
            spec.templatesAt[row.emblem] = {place.topLeft.x + w / 2, place.topLeft.y + h / 2};
            *desk.Pixels(window) = ComposeScreen(ctx.Templates, spec);
            desk.AdvanceMs(500);
            game.ScanScreen();
            EXPECT_EQ(ctx.GamePhase, place.inside ? row.phase : kPhaseMiniGame)
                << "top-left at " << place.topLeft.x << "," << place.topLeft.y;
            EXPECT_EQ(ctx.MatchTolerance, 0);
        }
    }
    ScanScreenOf(MiniGame(0));
    EXPECT_EQ(ctx.GamePhase, kPhaseMiniGame);
}

TEST_F(MiniGameScan, CircuitEmblemSetsTheBoardParameters) {
    ScanScreenOf(MiniGame(287));
    EXPECT_EQ(ctx.GamePhase, kPhaseCircuit);
    EXPECT_EQ(ctx.CircuitStart, 36);
    EXPECT_EQ(ctx.CircuitEnd, 8);
    EXPECT_EQ(ctx.CircuitColour1, 0x959595u);
    EXPECT_EQ(ctx.CircuitTolerance1, 2);
    EXPECT_EQ(ctx.CircuitColour2, 0x6659D1u);
    EXPECT_EQ(ctx.CircuitTolerance2, 10);

    ScanScreenOf(MiniGame(418));
    EXPECT_EQ(ctx.CircuitStart, 0);
    EXPECT_EQ(ctx.CircuitEnd, 44);
    EXPECT_EQ(ctx.CircuitColour1, 0xD0D3D5u);
    EXPECT_EQ(ctx.CircuitTolerance2, 10);
}

// Template 423 belongs to scene variant 13 only: elsewhere the chain passes
// it by and goes on to template 333.
TEST_F(MiniGameScan, Variant13RowsAreSkippedInOtherVariants) {
    ScreenSpec both = MiniGame(423);
    both.templatesAt[333] = {109, -280};
    ScanScreenOf(both);
    EXPECT_EQ(ctx.GamePhase, kPhaseColumn);

    ScanScreenOf(MiniGame(423));
    EXPECT_EQ(ctx.GamePhase, kPhaseMiniGame);

    ScreenSpec variant13 = both;
    variant13.variant = 13;
    ScanScreenOf(variant13);
    EXPECT_EQ(ctx.GamePhase, kPhaseCircuit);
}

TEST_F(MiniGameScan, CircuitBoardIsReadTileByTile) {
    ScreenSpec spec = MiniGame(287);
    spec.circuitColour1 = 0x959595;
    spec.circuitColour2 = 0x6659D1;
    std::vector<std::string> expected;
    for (int i = 0; i < 45; ++i) {
        // Every combination of sides, in either stub colour.
        std::string code;
        std::string read;
        for (int side = 0; side < 4; ++side) {
            const bool present = (i >> side) & 1;
            code += present ? (i % 3 == 0 ? '2' : '1') : '0';
            read += present ? '1' : '0';
        }
        spec.circuitTiles.push_back(code);
        expected.push_back(read);
    }
    ScanScreenOf(spec);
    ASSERT_EQ(ctx.CircuitTiles.size(), 45u);
    std::vector<std::string> read;
    for (const curcuit& tile : ctx.CircuitTiles) {
        read.push_back(std::to_string(tile.left) + std::to_string(tile.up) +
                       std::to_string(tile.right) + std::to_string(tile.down));
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ((Point{ctx.CircuitTiles[0].x, ctx.CircuitTiles[0].y}),
              Plus(Origin(), Point{118, -411}));
    EXPECT_EQ(ctx.FocusRect, At(88, -443, 662, -124));

    // Another screen leaves no board behind.
    ScanScreenOf(Composed(4, {25}));
    EXPECT_TRUE(ctx.CircuitTiles.empty());
}

// A fixed route proposes its moves one per scan, round and round, and the
// level is found again by its title every time.
TEST_F(MiniGameScan, FixedRouteCyclesOverSuccessiveScans) {
    const std::vector<FixedPair> route = {
        {{70, -509}, {180, -259}},  {{30, -358}, {235, -369}},  {{666, -439}, {345, -369}},
        {{667, -234}, {453, -367}}, {{503, -104}, {566, -259}}, {{53, -162}, {183, -366}},
        {{233, -103}, {564, -366}}, {{387, -476}, {344, -201}},
    };
    ctx.PiecesExhausted = true;
    ScanScreenOf(MatchPieces(40));
    for (int scan = 0; scan < 10; ++scan) {
        if (scan > 0) {
            game.ScanScreen();
        }
        SCOPED_TRACE(scan);
        const FixedPair& move = route[static_cast<std::size_t>(scan % 8)];
        EXPECT_EQ(ctx.GamePhase, kPhaseMatchPieces);
        EXPECT_EQ(ctx.FixedPairIndex, scan % 8);
        EXPECT_EQ(ctx.PairPoints, (std::vector<Point>{Plus(Origin(), move.source),
                                                      Plus(Origin(), move.destination)}));
    }
    EXPECT_EQ(ctx.PuzzlePicture, -1);
    EXPECT_FALSE(ctx.PiecesExhausted);
    EXPECT_TRUE(matchCalls.empty());
    EXPECT_EQ(ctx.FocusRect, At(-9, -542, 755, -16));
}

// Once the picture is known the title is not read again: the caption of
// another level changes nothing, and the matcher is asked in its variant.
TEST_F(MiniGameScan, KnownPictureSkipsTheTitle) {
    ctx.PuzzlePicture = 7;
    ctx.PuzzlePieceCount = 32;
    ScanScreenOf(MatchPieces(20));
    EXPECT_EQ(ctx.PuzzlePicture, 7);
    ASSERT_EQ(matchCalls.size(), 1u);
    EXPECT_EQ(matchCalls[0], (MatchCall{2, 7, At(152, -394, 591, -177), 32}));
    EXPECT_EQ(ctx.PairPoints, (std::vector<Point>{kTarget, kAnchor}));
}

TEST_F(MiniGameScan, MatchPiecesPictureComesFromTheTitle) {
    struct Case {
        int title;
        bool badge;
        int picture;
        int matcherVariant;
    };
    const Case cases[] = {{20, false, 0, 3}, {23, true, 3, 3},  {23, false, 5, 3},
                          {24, false, 4, 3}, {25, false, 6, 2}, {27, false, 8, 2},
                          {28, false, 9, 3}, {39, false, 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title " << c.title);
        ResetPieceGames(game);
        ctx.PuzzlePieceCount = 28;
        matchCalls.clear();
        ScreenSpec spec = MatchPieces(c.title);
        spec.brightBadge = c.badge;
        ScanScreenOf(spec);
        EXPECT_EQ(ctx.PuzzlePicture, c.picture);
        EXPECT_EQ(ctx.PuzzlePieceCount, 32);
        ASSERT_EQ(matchCalls.size(), 1u);
        EXPECT_EQ(matchCalls[0].variant, c.matcherVariant);
        EXPECT_EQ(matchCalls[0].picture, c.picture);
    }
}

// An unknown level: nothing is matched and no sample row is ever asked for;
// outside scene variant 13 the engine is told the pieces are exhausted.
TEST_F(MiniGameScan, UnknownLevelMatchesNothing) {
    for (const int variant : {0, 13}) {
        SCOPED_TRACE(variant);
        ScanScreenOf(Composed(4, {25}));
        for (const int title : {0, 62}) {
            ScanScreenOf(MatchPieces(title, variant));
            EXPECT_EQ(ctx.GamePhase, kPhaseMatchPieces);
            EXPECT_TRUE(ctx.PairPoints.empty());
            EXPECT_EQ(ctx.PiecesExhausted, variant != 13);
            EXPECT_EQ(ctx.PuzzlePicture, -1);
        }
        // The same for the puzzle-pieces game.
        ScanScreenOf(Composed(4, {25}));
        ScanScreenOf(MiniGame(288, 0, variant));
        EXPECT_EQ(ctx.GamePhase, kPhasePuzzle);
        EXPECT_TRUE(ctx.PairPoints.empty());
        EXPECT_EQ(ctx.PiecesExhausted, variant != 13);
    }
    EXPECT_TRUE(matchCalls.empty());
}

// The four lists of scene variant 13 are only tried in that variant.
TEST_F(MiniGameScan, Variant13RoutesOnlyInVariant13) {
    ScanScreenOf(MatchPieces(59));
    EXPECT_TRUE(ctx.PairPoints.empty());
    EXPECT_TRUE(ctx.PiecesExhausted);
    ScanScreenOf(Composed(4, {25}));
    ScanScreenOf(MatchPieces(59, 13));
    EXPECT_EQ(ctx.PairPoints.size(), 2u);
    EXPECT_FALSE(ctx.PiecesExhausted);
}

TEST_F(MiniGameScan, PuzzlePictureAndPieceCountComeFromTheTitle) {
    struct Case {
        int title;
        int variant;
        bool badge;
        bool levelMark;
        int picture;
        int pieces;
    };
    const Case cases[] = {
        {23, 0, false, false, 0, 24},   {21, 0, false, false, 3, 35},
        {21, 0, true, false, 5, 40},    {89, 0, false, false, 28, 24},
        {89, 0, false, true, 31, 28},   {5, 0, false, false, 27, 24},
        {93, 0, false, false, 33, 40},  {19, 13, false, false, 34, 28},
        {94, 13, false, false, 35, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title " << c.title);
        ScanScreenOf(Composed(4, {25}));
        matchCalls.clear();
        ScreenSpec spec = MiniGame(288, c.title, c.variant);
        spec.brightBadge = c.badge;
        if (c.levelMark) {
            spec.templatesAt[420] = {71, -561};
        }
        ScanScreenOf(spec);
        EXPECT_EQ(ctx.GamePhase, kPhasePuzzle);
        EXPECT_EQ(ctx.PuzzlePicture, c.picture);
        EXPECT_EQ(ctx.PuzzlePieceCount, c.pieces);
        ASSERT_EQ(matchCalls.size(), 1u);
        EXPECT_EQ(matchCalls[0], (MatchCall{1, c.picture, At(169, -372, 758, -35), c.pieces}));
        EXPECT_EQ(ctx.PairPoints, (std::vector<Point>{kTarget, kAnchor}));
        EXPECT_FALSE(ctx.PiecesExhausted);
        EXPECT_EQ(ctx.FocusRect, At(-6, -525, 757, 18));
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

// A matcher that finds no piece leaves no move, and PiecesExhausted as the
// title left it.
TEST_F(MiniGameScan, MatcherWithoutAPieceLeavesNoMove) {
    game.slots.MatchPiece = [](int, int, const Rect&, int) { return kNoPoint; };
    ctx.PiecesExhausted = true;
    ctx.PuzzlePicture = 4;
    ScanScreenOf(MiniGame(288));
    EXPECT_TRUE(ctx.PairPoints.empty());
    EXPECT_TRUE(ctx.PiecesExhausted);
}

// The first scan of another screen forgets the piece game, but not how many
// pieces its picture had.
TEST_F(MiniGameScan, AnotherPhaseResetsThePieceGame) {
    ScanScreenOf(MiniGame(288, 89));
    ASSERT_EQ(ctx.PuzzlePicture, 28);
    ctx.PiecesExhausted = true;
    ScanScreenOf(Composed(6, {35}));
    EXPECT_EQ(ctx.PuzzlePicture, -1);
    EXPECT_FALSE(ctx.PiecesExhausted);
    EXPECT_TRUE(ctx.PairPoints.empty());
    EXPECT_EQ(ctx.PieceAnchor, kNoPoint);
    EXPECT_EQ(ctx.PuzzlePieceCount, 24);
}

TEST_F(MiniGameScan, GridIsChosenByTitleOrBoard) {
    struct Case {
        int title;
        int variant;
        bool emptyCells;
        CellCall call; // relative to the origin
        Rect focus;
    };
    const Rect grid{46, -476, 706, -92};
    const Rect board{81, -452, 669, -115};
    const Case cases[] = {
        {62, 0, false, {"matching", 100, -450, 7, 11, 0}, grid},
        {63, 0, false, {"matching", 73, -392, 5, 12, 0}, grid},
        {33, 0, false, {"matching", 126, -392, 5, 10, 0}, grid},
        {47, 0, false, {"matching", 100, -450, 7, 11, 0}, grid},
        {68, 13, false, {"matching", 126, -392, 5, 10, 0}, grid},
        // Level 68 outside variant 13 (a variant its anchor sets, as 284
        // keeps the last one), and no title at all: the default grid.
        {68, 3, false, {"matching", 73, -450, 7, 12, 0}, grid},
        {0, 0, false, {"matching", 73, -450, 7, 12, 0}, grid},
        {0, 0, true, {"empty", 118, -415, 5, 8, 10}, board},
        // A title wins over the board of empty cells.
        {64, 0, true, {"matching", 126, -392, 5, 10, 0}, grid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title " << c.title << " variant " << c.variant);
        cellCalls.clear();
        ScreenSpec spec = MiniGame(286, c.title, c.variant);
        if (c.emptyCells) {
            spec.templatesAt[327] = {375, -283};
        }
        ScanScreenOf(spec);
        EXPECT_EQ(ctx.GamePhase, kPhaseGrid);
        CellCall expected = c.call;
        expected.x0 += Origin().x;
        expected.y0 += Origin().y;
        EXPECT_EQ(cellCalls, std::vector<CellCall>{expected});
        EXPECT_EQ(ctx.GridCells, (std::vector<Point>{{expected.x0, expected.y0}}));
        EXPECT_EQ(ctx.FocusRect, At(c.focus.x1, c.focus.y1, c.focus.x2, c.focus.y2));
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
    ScanScreenOf(Composed(4, {25}));
    EXPECT_TRUE(ctx.GridCells.empty());
}

// Scene variant 2 draws the title 14 pixels lower; the games that ask for
// the shifted title read it there, the plain reading stays where it was.
TEST_F(MiniGameScan, Variant2TitleIsTakenLower) {
    ScanScreenOf(MiniGame(286, 62, 2));
    ASSERT_EQ(ctx.SceneVariant, 2);
    EXPECT_EQ(TitleFingerprint(game, true), skin::TitleFingerprintMasks()[61]);
    EXPECT_EQ(TitleFingerprint(game, false), "");
    ASSERT_EQ(cellCalls.size(), 1u);
    EXPECT_EQ(cellCalls[0].rows, 7);
    EXPECT_EQ(cellCalls[0].columns, 11);

    // Drawn at the usual height in variant 2, the level is not recognised.
    cellCalls.clear();
    ScreenSpec high = MiniGame(286, 62, 2);
    high.titleDropPx = 0;
    ScanScreenOf(high);
    EXPECT_EQ(TitleFingerprint(game, false), skin::TitleFingerprintMasks()[61]);
    ASSERT_EQ(cellCalls.size(), 1u);
    EXPECT_EQ(cellCalls[0].columns, 12);

    // Other variants read the usual strip either way.
    ScanScreenOf(MiniGame(286, 62, 8));
    EXPECT_EQ(TitleFingerprint(game, true), TitleFingerprint(game, false));
}

} // namespace
