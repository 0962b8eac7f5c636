// Composed column, drag and swap boards scan to the lists the engine plays
// from, and the engine's move on each board is the one the board asks for.

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#include "engine/engine.h"
#include "engine/execute_actions.h"
#include "recognition/minigames/board_games.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "state/game_phase.h"
#include "tests/recognition/scan_fixture.h"
#include "tests/util/run_program.h"
#include "tests/util/test_support.h"
#include "tools/packgen/board_pictures.h"
#include "tools/packgen/template_catalog.h"
#include "util/geometry_ops.h"
#include "util/log.h"
#include "util/wait_pumping.h"

namespace {

constexpr int kColumnEmblem = 333;
constexpr int kDragEmblem = 330;
constexpr int kSwapEmblem = 329;

ScreenSpec MiniGame(int emblem, int title = 0, int variant = 0) {
    ScreenSpec spec = Composed(kPhaseMiniGame, {}, variant);
    spec.boardEmblem = emblem;
    spec.levelTitle = title;
    return spec;
}

class BoardScan : public ScanTest {
  protected:
    // Shows the screen in a new window and scans until it is located.
    void ScanScreenOf(const ScreenSpec& spec) { ScanPicture(ComposeScreen(ctx.Templates, spec)); }
    void ScanPicture(const Image& picture) {
        ShowPicture(picture);
        for (int tick = 0; tick < 8; ++tick) {
            desk.AdvanceMs(500);
            game.ScanScreen();
            if (ctx.GameLocated) {
                return;
            }
        }
        ADD_FAILURE() << "the screen was not located";
    }

    Rect At(const Rect& r) const {
        const Point o = Origin();
        return {o.x + r.x1, o.y + r.y1, o.x + r.x2, o.y + r.y2};
    }
    Point At(Point p) const { return Plus(Origin(), p); }

    // The engine's answer to the last scan, with the two targets it set.
    struct Move {
        ActionList actions;
        Point first;
        Point second;
    };
    Move Decide() {
        const ActionList actions = engine.Decide(ctx.StoredSignature);
        return {actions, ctx.FirstTarget(), ctx.SecondTarget()};
    }

    Engine engine{ctx};
    TitleCatalogue titles;
};

// --- column game

// The column's cells, top first, relative to the origin, edges included:
// each layout's own, by the hash of the patch below the column.
const std::vector<Rect> kFourCells = {
    {369, -440, 379, -430},
    {370, -404, 380, -394},
    {372, -372, 382, -362},
    {371, -335, 381, -325},
};
const std::vector<Rect> kFiveCells = {
    {370, -443, 380, -433}, {370, -415, 380, -405}, {371, -387, 381, -377},
    {370, -356, 380, -346}, {374, -330, 384, -320},
};
const std::vector<Rect> kSixCells = {
    {370, -443, 380, -433}, {370, -421, 380, -411}, {370, -396, 380, -386},
    {370, -371, 380, -361}, {370, -347, 380, -337}, {370, -324, 380, -314},
};
const std::uint32_t kFiveCellHashes[] = {0xE6473CFD, 0x16D6B6AE, 0x240FF214, 0xCE5D7EC2,
                                         0x669732E0, 0x928B1BA3, 0x7E376299};
const std::uint32_t kSixCellHashes[] = {0x48D552D7, 0x0D6277F2, 0x33EB291C, 0x448B9E29, 0x4123539A};

// The column game with the patch of the layout hash below the column (0:
// none), and cell pictures where the composer puts them.
ScreenSpec ColumnGame(std::uint32_t layout, std::vector<Image> cells = {}) {
    ScreenSpec spec = MiniGame(kColumnEmblem);
    spec.column.layout = layout;
    spec.column.cells = std::move(cells);
    return spec;
}

// Cell i's own accepted picture below the top cell; the top cell starts
// with two accepted pictures of its own.
Image Learnt(int i) {
    return skin::StrangerCellPicture(i);
}
const Image kUnknown = skin::StrangerCellPicture(9);

class ColumnScan : public BoardScan {
  protected:
    ColumnScan() {
        for (int i = 1; i < kColumnCells; ++i) {
            ctx.CellHashTable[0][static_cast<std::size_t>(i)] = BitmapHash(Learnt(i));
        }
    }

    // Shows the column with the pictures pasted into the cells, top first.
    void ScanColumn(std::uint32_t layout, const std::vector<Rect>& cells,
                    const std::vector<Image>& pictures) {
        Image screen = ComposeScreen(ctx.Templates, ColumnGame(layout));
        const Point o = DefaultOrigin(kPhaseMiniGame);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (int y = 0; y < pictures[i].height(); ++y) {
                for (int x = 0; x < pictures[i].width(); ++x) {
                    screen.setPixel(o.x + cells[i].x1 + x, o.y + cells[i].y1 + y,
                                    pictures[i].pixel(x, y));
                }
            }
        }
        ScanPicture(screen);
        ASSERT_EQ(Origin(), o);
    }

    // Q lies in the cell, and the drag ends (4 i - 23) pixels beside it.
    void ExpectPairIn(const Rect& cell, int i) {
        ASSERT_EQ(ctx.CellPair.size(), 2u);
        const Point q = ctx.CellPair[0];
        const Rect r = At(cell);
        EXPECT_TRUE(q.x >= r.x1 && q.x < r.x2 && q.y >= r.y1 && q.y < r.y2) << q.x << "," << q.y;
        EXPECT_EQ(ctx.CellPair[1], (Point{q.x + 4 * i - 23, q.y}));
    }
};

TEST_F(ColumnScan, FirstCellNotAcceptedIsDraggedLeft) {
    struct Case {
        std::uint32_t layout;
        const std::vector<Rect>* cells;
        int unknownCell; // -1: every cell accepted
        bool secondPicture;
    };
    std::vector<Case> cases = {
        {0, &kFourCells, -1, false},
        {0, &kFourCells, 2, true},
        {0x12345678, &kFourCells, 3, false}, // a hash of no layout
        {kSixCellHashes[3], &kSixCells, -1, false},
        {kSixCellHashes[3], &kSixCells, 0, false},
        {kFiveCellHashes[0], &kFiveCells, -1, true},
    };
    // Every layout hash, with its last cell the unknown one.
    for (const std::uint32_t layout : kFiveCellHashes) {
        cases.push_back({layout, &kFiveCells, 4, false});
    }
    for (const std::uint32_t layout : kSixCellHashes) {
        cases.push_back({layout, &kSixCells, 5, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "layout " << c.layout << std::dec
                                        << " unknown " << c.unknownCell);
        std::vector<Image> pictures = {skin::AcceptedCellPicture(c.secondPicture ? 1 : 0)};
        for (std::size_t i = 1; i < c.cells->size(); ++i) {
            pictures.push_back(Learnt(static_cast<int>(i)));
        }
        if (c.unknownCell >= 0) {
            pictures[static_cast<std::size_t>(c.unknownCell)] = kUnknown;
        }
        ScanColumn(c.layout, *c.cells, pictures);
        ASSERT_EQ(ctx.GamePhase, kPhaseColumn);
        if (c.unknownCell < 0) {
            EXPECT_TRUE(ctx.CellPair.empty());
        } else {
            ExpectPairIn((*c.cells)[static_cast<std::size_t>(c.unknownCell)], c.unknownCell);
            ASSERT_EQ(ctx.CellPair.size(), 2u);
            const Move move = Decide();
            EXPECT_EQ(move.actions, ActionList{ActionMove});
            EXPECT_EQ(move.first, ctx.CellPair[0]);
            EXPECT_EQ(move.second, ctx.CellPair[1]);
        }
        EXPECT_EQ(ctx.FocusRect, At(Rect{191, -454, 554, -107}));
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

TEST_F(ColumnScan, RelearningTakesTheFirstEntryThatDiffers) {
    // An unknown top cell: entry 0 takes its hash, yet it is dragged this
    // time; from the next scan on it is accepted.
    ctx.RelearnCellHash = true;
    ScanColumn(0, kFourCells, {kUnknown, Learnt(1), Learnt(2), Learnt(3)});
    EXPECT_FALSE(ctx.RelearnCellHash);
    EXPECT_EQ(ctx.CellHashTable[0][0], BitmapHash(kUnknown));
    EXPECT_EQ(ctx.CellHashTable[1][0], 0x53AF13B9u);
    ExpectPairIn(kFourCells[0], 0);
    game.ScanScreen();
    EXPECT_TRUE(ctx.CellPair.empty());

    // A known top cell spends the flag on its other entry; the unknown cell
    // below learns nothing and is dragged.
    ctx.CellHashTable[0][0] = 0xCBF99129u;
    ctx.RelearnCellHash = true;
    ScanColumn(0, kFourCells, {skin::AcceptedCellPicture(0), kUnknown, Learnt(2), Learnt(3)});
    EXPECT_FALSE(ctx.RelearnCellHash);
    EXPECT_EQ(ctx.CellHashTable[0][0], 0xCBF99129u);
    EXPECT_EQ(ctx.CellHashTable[1][0], 0xCBF99129u);
    EXPECT_EQ(ctx.CellHashTable[0][1], BitmapHash(Learnt(1)));
    EXPECT_EQ(ctx.CellHashTable[1][1], kNoCellHash);
    ExpectPairIn(kFourCells[1], 1);

    // Another screen empties the pair; what was learnt stays.
    ScanScreenOf(Composed(4, {25}));
    EXPECT_TRUE(ctx.CellPair.empty());
    EXPECT_EQ(ctx.CellHashTable[1][0], 0xCBF99129u);
}

// --- drag game

ScreenSpec DragGame(int emblem, std::vector<int> counts, Colour colour, int stepPx = 59,
                    int dropPx = 0) {
    ScreenSpec spec = MiniGame(emblem);
    spec.drag.countPx = std::move(counts);
    spec.drag.colour = colour;
    spec.drag.stepPx = stepPx;
    spec.drag.dropPx = dropPx;
    return spec;
}

std::vector<Point> TargetCentres(const std::vector<int>& cells, int stepPx, int dropPx,
                                 Point origin) {
    std::vector<Point> centres;
    for (int k : cells) {
        centres.push_back(Plus(origin, {114 + k * stepPx, -436 + dropPx}));
    }
    return centres;
}

// The default board wants every pixel of the cell; the board of template 368
// (57 expected) takes counts within 35 per cent, 19.95 pixels either way.
TEST_F(BoardScan, DragTargetsCountTheirColour) {
    struct Case {
        int emblem;
        std::vector<int> counts;
        Colour colour;
        int dropPx;
        std::vector<int> targets;
    };
    const Case cases[] = {
        {377, {81, 80, 0, 81, 79, 81}, 0x3577AF, 0, {0, 3, 5}},
        {368, {40, 37, 57, 76, 77, 81}, 0x4073BA, -22, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emblem);
        ScreenSpec spec = DragGame(c.emblem, c.counts, c.colour, 59, c.dropPx);
        spec.drag.pieces = {200};
        ScanScreenOf(spec);
        ASSERT_EQ(ctx.GamePhase, kPhaseDrag);
        EXPECT_EQ(ctx.DropTargets, TargetCentres(c.targets, 59, c.dropPx, Origin()));
        EXPECT_EQ(ctx.FocusRect, At(Rect{69, -491, 613, -8}));
    }
}

TEST_F(BoardScan, DragLevelsSetTheirParameters) {
    struct Case {
        int emblem;
        int title;
        int variant;
        bool sixCellMark;
        DragParameters expected;
    };
    const Case cases[] = {
        {356, 0, 0, false, {6, 59, 81, 75, 0x88B2CE, 0}},
        {377, 0, 0, false, {}},
        {384, 0, 0, false, {6, 59, 81, 75, 0x79A3BF, 0}},
        {389, 0, 0, false, {6, 59, 81, 25, 0x31363E, 0}},
        {402, 1, 0, false, {6, 55, 81, 50, 0xA8958F, 0}},
        {402, 0, 0, false, {6, 59, 81, 50, 0xA8958F, 0}},
        {kDragEmblem, 2, 0, true, {6, 59, 81, 75, 0x16175F, 0}},
        {kDragEmblem, 2, 0, false, {4, 59, 81, 75, 0x16175F, 0}},
        {kDragEmblem, 3, 0, false, {4, 59, 81, 50, 0x16175F, 0}},
        {kDragEmblem, 4, 0, false, {5, 59, 81, 50, 0x16175F, 0}},
        {kDragEmblem, 6, 0, false, {5, 57, 75, 75, 0x3D302A, 0}},
        {kDragEmblem, 7, 0, false, {6, 57, 75, 75, 0x3D302A, 0}},
        {424, 8, 13, false, {5, 57, 81, 45, 0x2F5F8A, 0}},
        // Level 8 outside variant 13 (a variant its anchor sets, as 284 keeps
        // the last one): the defaults.
        {kDragEmblem, 8, 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "emblem " << c.emblem << " title " << c.title);
        ScreenSpec spec = MiniGame(c.emblem, c.title, c.variant);
        if (c.sixCellMark) {
            spec.templatesAt[419] = {435, -395};
        }
        ScanScreenOf(spec);
        ASSERT_EQ(ctx.GamePhase, kPhaseDrag);
        EXPECT_EQ(SettleDragParameters(game, titles), c.expected);
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

// Pieces are found from the strip's left end, each taken 20 pixels right of
// its middle; the four searches past the third find nothing and change
// nothing. The engine drags the first piece onto the one target.
TEST_F(BoardScan, LoosePiecesInStripOrder) {
    ScreenSpec spec = DragGame(377, {0, 0, 81}, 0x3577AF);
    spec.drag.pieces = {480, 150, 300};
    ScanScreenOf(spec);
    ASSERT_EQ(ctx.GamePhase, kPhaseDrag);
    const std::vector<Point> sources = {At(Point{170, -23}), At(Point{320, -23}),
                                        At(Point{500, -23})};
    EXPECT_EQ(ctx.DragSources, sources);
    ASSERT_EQ(ctx.DropTargets, TargetCentres({2}, 59, 0, Origin()));

    engine.SetDragDraw([] { return 7u; });
    for (const Point& source : sources) {
        const Move move = Decide();
        EXPECT_EQ(move.actions, ActionList{ActionMove});
        EXPECT_EQ(move.first, source);
        EXPECT_EQ(move.second, ctx.DropTargets[0]);
    }

    ScanScreenOf(Composed(4, {25}));
    EXPECT_TRUE(ctx.DragSources.empty());
    EXPECT_TRUE(ctx.DropTargets.empty());
}

// --- swap game

ScreenSpec SwapGame(const SwapBoard& board, int title = 0, int variant = 0) {
    ScreenSpec spec = MiniGame(kSwapEmblem, title, variant);
    spec.swap = board;
    return spec;
}

// An empty board of the layout's size with tiles of the given kinds at
// (row, column) cells.
struct Placed {
    int row;
    int column;
    int kind;
};
SwapBoard Board(const SwapLayout& layout, std::vector<std::vector<int>> samples,
                const std::vector<Placed>& tiles) {
    SwapBoard b = SwapBoardFor(layout);
    b.samples = std::move(samples);
    b.tiles.assign(static_cast<std::size_t>(SwapBoardRows(b)),
                   std::vector<int>(static_cast<std::size_t>(SwapBoardColumns(b)), -1));
    for (const Placed& t : tiles) {
        b.tiles.at(static_cast<std::size_t>(t.row)).at(static_cast<std::size_t>(t.column)) = t.kind;
    }
    return b;
}

// Every sample cell of the layout filled, one kind per row.
std::vector<std::vector<int>> FullPanel(const SwapLayout& layout) {
    std::vector<std::vector<int>> samples;
    for (int i = 0; i < layout.rows; ++i) {
        samples.emplace_back(static_cast<std::size_t>(layout.columns), i);
    }
    return samples;
}

// The points a sample's tiles are found at: each tile's centre for the first
// patch, then for each further patch that still matches beside the marks of
// the earlier ones.
std::vector<Point> FoundAt(const std::vector<Point>& centres,
                           const std::vector<Point>& patchOffsets) {
    std::vector<Point> points;
    for (const Point& offset : patchOffsets) {
        for (const Point& c : centres) {
            points.push_back(Plus(c, offset));
        }
    }
    return points;
}

class SwapScan : public BoardScan {
  protected:
    Point Tile(const SwapBoard& b, int row, int column) const {
        return SwapTileCentre(b, Origin(), row, column);
    }
};

// The default layout: the first sample's three tiles are found by four of
// their five patches (the fifth lies under the third's mark), the row shows
// the panel in two of six columns, and the engine moves the first tile three
// steps right, as left and up leave the board.
TEST_F(SwapScan, DefaultLayoutFindsTheFirstSampleOnTheBoard) {
    const SwapLayout layout;
    const SwapBoard b = Board(layout, {{0, 0, 0, 0, -1, -1}, {1, 1, -1, -1, -1, -1}},
                              {{1, 2, 0}, {4, 5, 0}, {7, 1, 0}, {2, 2, 1}, {3, 6, 1}});
    ScanScreenOf(SwapGame(b));
    ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
    EXPECT_EQ(SettleSwapLayout(game, titles), layout);
    const std::vector<Point> tiles = {Tile(b, 1, 2), Tile(b, 4, 5), Tile(b, 7, 1)};
    EXPECT_EQ(ctx.SwapTiles, FoundAt(tiles, {{0, 0}, {-2, -6}, {3, 0}, {3, -3}}));
    EXPECT_EQ(ctx.SwapDistance, 4);
    EXPECT_EQ(ctx.SwapStep, (Point{39, 42}));
    EXPECT_EQ(ctx.SwapBounds, At(layout.board));
    EXPECT_EQ(ctx.FocusRect, At(layout.board));
    EXPECT_EQ(ctx.MatchTolerance, 0);

    const Move move = Decide();
    EXPECT_EQ(move.actions, ActionList{ActionMove});
    EXPECT_EQ(move.first, tiles[0]);
    EXPECT_EQ(move.second, Plus(tiles[0], {3 * 39, 0}));

    // Another screen empties the tiles and keeps the geometry.
    const Rect bounds = ctx.SwapBounds;
    ScanScreenOf(Composed(4, {25}));
    EXPECT_TRUE(ctx.SwapTiles.empty());
    EXPECT_EQ(ctx.SwapDistance, 4);
    EXPECT_EQ(ctx.SwapBounds, bounds);
}

// A sample found in more than 50 places says nothing: its matches are
// dropped and the next sample cell is tried.
TEST_F(SwapScan, SampleFoundEverywhereGivesWayToTheNext) {
    const SwapLayout layout;
    std::vector<Placed> placed = {{8, 0, 0}, {8, 7, 0}};
    for (int i = 0; i < 13; ++i) {
        placed.push_back({i / 7, i % 7, 2});
    }
    const SwapBoard b = Board(layout, {{2, 0, 0, -1, -1, -1}}, placed);
    ScanScreenOf(SwapGame(b));
    ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
    EXPECT_EQ(ctx.SwapTiles,
              FoundAt({Tile(b, 8, 0), Tile(b, 8, 7)}, {{0, 0}, {-2, -6}, {3, 0}, {3, -3}}));
    EXPECT_EQ(ctx.SwapDistance, 3);
}

// A title layout measures the row by its last outlined sample; the level's
// tile step and board come with it.
TEST_F(SwapScan, TitleLayoutMeasuresByDarkPixels) {
    SwapLayout layout;
    layout.firstSample = {13, -452};
    layout.rowPitch = 58;
    layout.columnPitch = 30;
    layout.board = {263, -437, 720, -58};
    layout.step = {40, 40};
    layout.distance = SwapDistanceRule::DarkPixels;
    const SwapBoard b =
        Board(layout, {{0, 0, 0, 0, -1, -1}, {1, 1, -1, -1, -1, -1}}, {{2, 3, 0}, {5, 5, 1}});
    ScanScreenOf(SwapGame(b, 9));
    ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
    EXPECT_EQ(SettleSwapLayout(game, titles), layout);
    EXPECT_EQ(ctx.SwapDistance, 4);
    EXPECT_EQ(ctx.SwapStep, (Point{40, 40}));
    ASSERT_FALSE(ctx.SwapTiles.empty());
    EXPECT_EQ(ctx.SwapTiles[0], Tile(b, 2, 3));
    EXPECT_EQ(Decide().second, Plus(Tile(b, 2, 3), {-3 * 40, 0}));
}

// Scene variant 13's level 18 changes the default layout in force, and its
// samples are cut in the variant's own patches. Its dark tolerance takes
// most colours for dark, so its panel is a light one.
TEST_F(SwapScan, Variant13Level18) {
    SwapLayout layout;
    layout.panel = 0xA9D2E2;
    layout.rows = 4;
    layout.columns = 7;
    layout.rowPitch = 58;
    layout.columnPitch = 29;
    layout.firstSample = {8, -404};
    layout.board = {288, -403, 694, -88};
    layout.patchTolerance = 3;
    layout.distance = SwapDistanceRule::DarkPixels;
    layout.darkTolerance = 157;
    const SwapBoard b = Board(layout, {{3, 3, 3, -1, -1, -1, -1}}, {{1, 1, 3}, {6, 8, 3}});
    ScanScreenOf(SwapGame(b, 18, 13));
    ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
    ASSERT_EQ(ctx.SceneVariant, 13);
    EXPECT_EQ(SettleSwapLayout(game, titles), layout);
    EXPECT_EQ(ctx.SwapDistance, 3);
    ASSERT_GE(ctx.SwapTiles.size(), 2u);
    EXPECT_EQ(ctx.SwapTiles[0], Tile(b, 1, 1));
    EXPECT_EQ(ctx.SwapTiles[1], Tile(b, 6, 8));
}

TEST_F(SwapScan, PanelColourAndShapeChooseTheLayout) {
    auto layout = [](Colour panel, int rows, int columns, int rowPitch, int columnPitch,
                     Point first, Rect board = SwapLayout{}.board, int tolerance = 5) {
        SwapLayout l;
        l.panel = panel;
        l.rows = rows;
        l.columns = columns;
        l.rowPitch = rowPitch;
        l.columnPitch = columnPitch;
        l.firstSample = first;
        l.board = board;
        l.patchTolerance = tolerance;
        return l;
    };
    const Rect greenBoard{315, -449, 663, -62};
    const Rect paleBoard{325, -439, 663, -62};
    // Blocks of a colour painted over the screen, relative to the origin:
    // they set the counts that tell the layouts of one panel colour apart.
    struct Block {
        Rect rect;
        Colour colour;
    };
    struct Case {
        const char* name;
        int variant;
        SwapLayout expected;
        std::vector<Block> blocks = {};
        bool samplesDrawn = true; // else a plain panel
    };
    // 216 x 10 dark pixels in the blue panel's upper and lower measuring strips.
    const Block upperStrip{{1, -203, 216, -194}, 0x000000};
    const Block lowerStrip{{1, -163, 216, -154}, 0x000000};
    const Case cases[] = {
        {"brown 4x6", 0, layout(0x9C8763, 4, 6, 62, 27, {33, -427})},
        {"brown 6x7", 0, layout(0x9C8763, 6, 7, 52, 27, {28, -437})},
        {"brown 8x7", 0, layout(0x9C8763, 8, 7, 47, 27, {28, -439})},
        {"green 6x7", 0, layout(0x314F1D, 6, 7, 35, 27, {26, -403}, greenBoard, 1)},
        {"green 8x7", 0, layout(0x314F1D, 8, 7, 35, 27, {26, -403}, greenBoard, 1)},
        {"green 4x6",
         0,
         layout(0x314F1D, 4, 6, 35, 27, {26, -403}, greenBoard, 1),
         {{{20, 20, 44, 77}, 0x314F1D}}},
        {"pale 4x6", 0, layout(0xA9D2E2, 4, 6, 58, 30, {13, -403}, paleBoard)},
        {"pale 6x7", 0, layout(0xA9D2E2, 6, 7, 50, 30, {13, -411}, paleBoard)},
        {"pale 8x7", 0, layout(0xA9D2E2, 8, 7, 45, 30, {13, -416}, paleBoard)},
        // 28296 - 2160 pixels in the upper strip's rectangle: within 1000 of 26000.
        {"blue 4x6", 0, layout(0x2986AF, 4, 6, 58, 30, {33, -432}), {upperStrip}, false},
        // 28296 - 4320 there, and 19656 - 2160 in the lower: within 1000 of 17658.
        {"blue 6x6",
         0,
         layout(0x2986AF, 6, 6, 50, 30, {33, -440}),
         {upperStrip, lowerStrip},
         false},
        // 28296 and 19656: neither.
        {"blue 8x6", 0, layout(0x2986AF, 8, 6, 45, 30, {33, -445}), {}, false},
        {"red", 0, SwapLayout{}},
        {"red deep", 0, layout(kDefaultSwapPanel, 8, 7, 42, 27, {28, -452})},
        {"red short", 2, layout(kDefaultSwapPanel, 6, 6, 54, 27, {28, -440})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples =
            c.samplesDrawn ? FullPanel(c.expected) : std::vector<std::vector<int>>{};
        Image screen =
            ComposeScreen(ctx.Templates, SwapGame(Board(c.expected, samples, {}), 0, c.variant));
        const Point o = DefaultOrigin(kPhaseMiniGame);
        for (const Block& b : c.blocks) {
            for (int y = b.rect.y1; y <= b.rect.y2; ++y) {
                for (int x = b.rect.x1; x <= b.rect.x2; ++x) {
                    screen.setPixel(o.x + x, o.y + y, b.colour);
                }
            }
        }
        ScanPicture(screen);
        ASSERT_EQ(Origin(), o);
        ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
        EXPECT_EQ(SettleSwapLayout(game, titles), c.expected);
        EXPECT_TRUE(ctx.SwapTiles.empty());
    }
}

// A swap game played to its end on the fake desktop: every scan is decided
// and executed, each drag is applied as the game applies it and the board is
// drawn again, until no sample is left on the board.
TEST_F(SwapScan, PlayedToTheEnd) {
    const SwapLayout layout;
    SwapBoard b = Board(
        layout, {{0, 0, 0, -1, -1, -1}, {1, 1, 1, 1, -1, -1}},
        {{0, 0, 0}, {4, 4, 0}, {8, 7, 0}, {1, 6, 1}, {6, 1, 1}, {3, 3, 1}, {5, 5, 4}, {2, 0, 4}});
    ScreenSpec spec = SwapGame(b);
    ScanScreenOf(spec);
    ASSERT_EQ(ctx.GamePhase, kPhaseSwap);
    const int needed = SwapTilesLeft(b);
    ASSERT_EQ(needed, 6);

    const Point o = Origin();
    const Rect gameArea{o.x - 100, o.y - 580, o.x + 747, o.y + 49};
    desk.SetForeground(window);
    ctx.AutoPlayOn = true;
    WaitPump wait{[this] { return desk.TickMs(); }, [this](int ms) { desk.SleepMs(ms); }};
    ActionExecutor executor(game, wait);
    int moves = 0;
    int turns = 0;
    for (; turns < 2 * needed + 8; ++turns) {
        desk.AdvanceMs(1000);
        const std::string signature = game.ScanScreen();
        if (ctx.SwapTiles.empty()) {
            break;
        }
        desk.ClearRecords();
        executor.ExecuteActions(engine.Decide(signature));
        Point down{};
        for (const platform::FakeInputEvent& e : desk.events()) {
            if (e.kind != platform::FakeInputEvent::Kind::ButtonDown &&
                e.kind != platform::FakeInputEvent::Kind::ButtonUp) {
                continue;
            }
            EXPECT_TRUE(PointInRect(gameArea, e.point.x, e.point.y))
                << "press outside the game at " << e.point.x << "," << e.point.y;
            if (e.kind == platform::FakeInputEvent::Kind::ButtonDown) {
                down = e.point;
            } else {
                EXPECT_TRUE(ApplySwapDrag(b, o, down, e.point))
                    << down.x << "," << down.y << " > " << e.point.x << "," << e.point.y;
                ++moves;
            }
        }
        spec.swap = b;
        *desk.Pixels(window) = ComposeScreen(ctx.Templates, spec);
    }
    EXPECT_EQ(SwapTilesLeft(b), 0);
    EXPECT_EQ(moves, needed);
    EXPECT_TRUE(ctx.SwapTiles.empty());
    EXPECT_LT(turns, 2 * needed + 8);
}

// --- velmora-inspect scan

std::string InspectScan(const std::string& path) {
    return RunProgram(ExecutableDirectory() + "velmora-inspect", {"scan", path}).out;
}

std::string PointText(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class InspectBoards : public BoardScan {
  protected:
    std::string Run(const ScreenSpec& spec) {
        const std::string path = temp.File("board.bmp");
        EXPECT_TRUE(SaveBitmapFile(ComposeScreen(ctx.Templates, spec), path));
        return InspectScan(path);
    }
    TempFolder temp;
};

TEST_F(InspectBoards, ScanPrintsTheBoardLines) {
    const Point o = DefaultOrigin(kPhaseMiniGame);
    auto at = [&o](int x, int y) { return PointText(Plus(o, {x, y})); };

    ScreenSpec drag = DragGame(377, {81, 0, 81}, 0x3577AF);
    drag.drag.pieces = {150, 300};
    const std::string dragOut = Run(drag);
    EXPECT_THAT(dragOut, testing::StartsWith("phase 22\n"));
    EXPECT_THAT(dragOut,
                testing::HasSubstr("\ndrops " + at(114, -436) + ";" + at(232, -436) + "\nsources " +
                                   at(170, -23) + ";" + at(320, -23) + "\n"));
    EXPECT_THAT(dragOut, testing::Not(testing::HasSubstr("\nswap")));

    const SwapLayout layout;
    const SwapBoard b = Board(layout, {{0, 0, 0, 0, -1, -1}}, {{1, 2, 0}});
    const Point tile = SwapTileCentre(b, o, 1, 2);
    const std::string swapOut = Run(SwapGame(b));
    EXPECT_THAT(swapOut, testing::StartsWith("phase 21\n"));
    EXPECT_THAT(swapOut, testing::HasSubstr("\nswap " + PointText(tile) + ";" +
                                            PointText(Plus(tile, {-2, -6})) + ";" +
                                            PointText(Plus(tile, {3, 0})) + ";" +
                                            PointText(Plus(tile, {3, -3})) + "\nswapmove 4 39,42 " +
                                            at(325, -454) + "," + at(663, -72) + "\n"));

    const std::string columnOut = Run(ColumnGame(0, {kUnknown}));
    EXPECT_THAT(columnOut, testing::StartsWith("phase 24\n"));
    EXPECT_THAT(columnOut, testing::HasSubstr("\ncellpair "));

    for (const std::string& out : {columnOut, Run(Composed(4, {25}))}) {
        for (const char* key : {"\ndrops", "\nsources", "\nswap"}) {
            EXPECT_THAT(out, testing::Not(testing::HasSubstr(key)));
        }
    }
}

// Without the loose piece's template the pieces go unseen, with one log
// line; the targets are read all the same.
TEST_F(BoardScan, MissingPieceTemplateLosesOnlyThePieces) {
    TempFolder pack;
    for (const auto& entry : std::filesystem::directory_iterator(DefaultPackFolder())) {
        std::filesystem::copy(entry.path(), pack.File(entry.path().filename().string()),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::remove(pack.File("templates/396.bmp"));
    ScreenSpec spec = DragGame(377, {81, 0, 81}, 0x3577AF);
    spec.drag.pieces = {150, 300};
    const Image picture = ComposeScreen(ctx.Templates, spec);

    std::vector<std::string> lines;
    struct Lines {
        static void Take(LogLevel, std::string_view, std::string_view text, void* user) {
            static_cast<std::vector<std::string>*>(user)->emplace_back(text);
        }
    };
    logging::SetSink(&Lines::Take, &lines);
    ctx.Templates.SetFolder(pack.Folder());
    ShowPicture(picture);
    ScanUntilLocated();
    logging::SetSink(nullptr, nullptr);
    ASSERT_EQ(ctx.GamePhase, kPhaseDrag);
    EXPECT_TRUE(ctx.DragSources.empty());
    EXPECT_EQ(ctx.DropTargets, TargetCentres({0, 2}, 59, 0, Origin()));
    int missing = 0;
    for (const std::string& line : lines) {
        missing += line.find("template 396 not found") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1);
}

// The board search skips what earlier rounds passed, yet answers as the
// plain loop does: each round searches the whole marked board afresh. Small
// boards of three colours, one of them the marks' own green, make marks
// create and destroy matches all the time.
std::vector<Point> PlainLoop(const Image& capture, const Rect& board,
                             const std::vector<Image>& patches, int tolerance) {
    Image b = CropBitmap(capture, board);
    std::vector<Point> found;
    for (;;) {
        std::optional<Point> at;
        for (const Image& patch : patches) {
            if ((at = FindTemplate(b, patch, tolerance))) {
                break;
            }
        }
        if (!at) {
            return found;
        }
        DrawFrameInBitmap(b, {at->x - 1, at->y - 1, at->x + 1, at->y + 1});
        found.push_back({board.x1 + at->x, board.y1 + at->y});
        if (found.size() > static_cast<std::size_t>(kMaxSwapTiles)) {
            return {};
        }
    }
}

TEST(SwapBoardSearch, AnswersAsThePlainLoop) {
    const Colour palette[] = {0x00FF00, 0x404040, 0xC0C0C0};
    std::uint32_t state = 12345;
    auto draw = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    int withMatches = 0;
    int overflowing = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Image capture(30, 24);
        for (int y = 0; y < capture.height(); ++y) {
            for (int x = 0; x < capture.width(); ++x) {
                capture.setPixel(x, y, palette[draw(round % 3 == 0 ? 2 : 3)]);
            }
        }
        std::vector<Image> patches;
        for (std::uint32_t k = 0, n = 1 + draw(3); k < n; ++k) {
            Image patch(3, draw(2) ? 3 : 1);
            for (int i = 0; i < patch.width() * patch.height(); ++i) {
                patch.setPixel(i % 3, i / 3, palette[draw(3)]);
            }
            patches.push_back(patch);
        }
        const Rect board{2, 1, 27, 22};
        const std::vector<Point> expected = PlainLoop(capture, board, patches, 0);
        EXPECT_EQ(FindSampleOnBoard(capture, board, patches, 0), expected);
        withMatches += expected.empty() ? 0 : 1;
        overflowing +=
            expected.empty() && FindTemplate(CropBitmap(capture, board), patches[0], 0) ? 1 : 0;
    }
    // Both kinds of ending were met.
    EXPECT_GT(withMatches, 50);
    EXPECT_GT(overflowing, 10);
}

// The boards' pictures (cells, targets, pieces on their shelf, panels and
// tiles) hold no template of the pack at its tolerance: nothing the scan
// looks for can be found on them by accident.
TEST_F(BoardScan, NoTemplateMatchesOnTheBoards) {
    std::vector<std::pair<std::string, ScreenSpec>> screens;
    ScreenSpec column =
        ColumnGame(kSixCellHashes[1], {skin::AcceptedCellPicture(0), skin::AcceptedCellPicture(1),
                                       Learnt(2), Learnt(3), Learnt(4), kUnknown});
    screens.push_back({"column", column});
    ScreenSpec drag = DragGame(0, {81, 40, 0, 81, 60, 81}, 0x31363E);
    drag.drag.pieces = {120, 220, 320, 420, 520, 620};
    screens.push_back({"drag", drag});
    for (const SwapLayout& layout : {SwapLayout{}, SwapLayout{0x314F1D}, SwapLayout{0xA9D2E2}}) {
        std::vector<Placed> tiles;
        for (int i = 0; i < 20; ++i) {
            tiles.push_back({i % 9, i * 3 % 8, i % 6});
        }
        SwapBoard b = Board(layout, FullPanel(layout), tiles);
        b.outlined = layout.panel == 0xA9D2E2;
        screens.push_back({"swap", SwapGame(b)});
    }
    for (auto& [name, spec] : screens) {
        spec.drawAnchor = false;
        spec.boardEmblem = 0;
        const Image screen = ComposeScreen(ctx.Templates, spec);
        for (const skin::TemplateSpec& tmpl : skin::TemplateCatalogue()) {
            const Image* image = ctx.Templates.Get(tmpl.number);
            ASSERT_NE(image, nullptr) << tmpl.number;
            const auto hit = FindTemplate(screen, *image, tmpl.tolerance);
            if (tmpl.number == 988) {
                continue; // the page's own home icon
            }
            EXPECT_FALSE(hit) << tmpl.number << " matches on the " << name << " board at " << hit->x
                              << "," << hit->y;
        }
    }
}

} // namespace
