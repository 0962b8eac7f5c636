// The collectors on composed screens: what each finds, in which order, how
// the piece matchers count their attempts and give up, and the move the
// engine makes of it.

#include <gmock/gmock.h>

#include "engine/collect/continue_buttons.h"
#include "engine/collect/grid_cells.h"
#include "engine/collect/piece_matcher.h"
#include "engine/collect/tiles.h"
#include "screen/image/bitmap_file.h"
#include "tests/engine/collect_fixture.h"
#include "tests/util/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(CollectTest, TileBoardCollectsEveryTileInOneScan) {
    ScreenSpec spec = Composed(kPhaseTileBoard);
    spec.tiles = {{300, 100}, {400, 100}, {350, 250}};
    const std::string signature = ScanShown(spec);
    ASSERT_EQ(ctx.GamePhase, kPhaseTileBoard);
    EXPECT_THAT(ctx.TileTargets, ElementsAre(At({300, 100}), At({400, 100}), At({350, 250})));
    EXPECT_EQ(ctx.MatchTolerance, 0);

    EXPECT_EQ(engine.Decide(signature), ActionList{ActionClickTargets});
    EXPECT_TRUE(Contains(ctx.TileTargets, ctx.FirstTarget()));

    // A finished board is pressed, whatever tiles the last scan saw.
    spec.tileBoardDone = true;
    spec.present = {kPosTile};
    EXPECT_EQ(engine.Decide(ScanShown(spec)), ActionList{kPosTile});
}

TEST_F(CollectTest, ContinueButtonsOfTwoSkinsComeInTemplateOrder) {
    ScreenSpec spec = Composed(kPhaseMainButton);
    // The upper button is of the later skin: the earlier skin's is listed
    // first. Both straddle the window's middle column, so the locate step
    // meets them only in the sector of the screen's own anchor, after it.
    spec.continueButtons = {{339, {0, -300}}, {297, {0, -150}}};
    const std::string signature = ScanShown(spec);
    ASSERT_EQ(ctx.GamePhase, kPhaseMainButton);
    ASSERT_EQ(Origin(), DefaultOrigin(kPhaseMainButton));
    EXPECT_THAT(ctx.ContinueTargets, ElementsAre(At({40, -145}), At({40, -295})));

    EXPECT_EQ(engine.Decide(signature), ActionList{ActionClickTargets});
    EXPECT_TRUE(Contains(ctx.ContinueTargets, ctx.FirstTarget()));

    // Without buttons, or on another screen, the list stays empty.
    spec.continueButtons.clear();
    ScanShown(spec);
    EXPECT_THAT(ctx.ContinueTargets, IsEmpty());
}

// A template whose middle is the marking pen's own colour survives its
// frame: it is collected once, with a log line, instead of forever.
TEST_F(CollectTest, AFindTheFrameCannotCoverIsCollectedOnce) {
    TempFolder pack;
    std::filesystem::create_directories(pack.File("templates"));
    Image green(18, 22);
    green.fill(0x00FF00);
    ASSERT_TRUE(SaveBitmapFile(green, pack.File("templates/294.bmp")));
    ctx.Templates.SetFolder(pack.File(""));
    game.gameWindow = 0x777;
    game.originX = 10;
    game.originY = 10;
    ctx.WindowCapture = Image(600, 600);
    ctx.WindowCapture.fill(0x00FF00);

    LogCatcher log;
    CollectTiles(game);
    EXPECT_EQ(ctx.TileTargets.size(), 1u);
    EXPECT_EQ(log.CountContaining("still matches under its frame"), 1);
}

// Variant 1 on a board of 24 slots: the table gives where it starts, how
// many loose pieces lie about and what one call makes of it.
TEST_F(CollectTest, PuzzleMatcherWalksThePiecesAndGivesUpAfterAFullPass) {
    struct Case {
        const char* name;
        int startIndex;
        bool looseThree; // piece 3 lies loose, every other piece is missing
        int attempts;
        int indexAfter;
        bool exhausted;
        bool found;
    };
    const Case cases[] = {
        {"none placeable from piece 0", 0, false, 144, 0, true, false},
        {"none placeable from piece 10", 10, false, 84, 0, false, false},
        // Six tolerances for each of pieces 0 to 2, then the fourth finds the
        // faded piece 3.
        {"piece 3 loose", 0, true, 22, 4, false, true},
        // An index left by a larger puzzle starts this one over.
        {"index past the count", 30, false, 144, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSpec spec = PuzzleBoard();
        if (c.looseThree) {
            spec.loosePieces = {{3, LoosePieceCentre(kPhasePuzzle, 3)}};
        }
        ScanShown(spec);
        ASSERT_EQ(ctx.GamePhase, kPhasePuzzle);
        ctx.PieceAnchor = kNoPoint;
        ctx.PairPoints.clear();
        ctx.PiecesExhausted = false;
        ctx.PieceIndexA = c.startIndex;

        PieceMatcher matcher;
        const Rect tray{At({169, -372}).x, At({169, -372}).y, At({758, -35}).x, At({758, -35}).y};
        const Point anchor = matcher.MatchPiece(game, 1, 0, tray, 24);
        EXPECT_EQ(matcher.LastAttempts(), c.attempts);
        EXPECT_EQ(ctx.PieceIndexA, c.indexAfter);
        EXPECT_EQ(ctx.PiecesExhausted, c.exhausted);
        EXPECT_EQ(ctx.MatchTolerance, 0);
        if (c.found) {
            EXPECT_EQ(anchor, At(PieceSlotCentre(kPhasePuzzle, 3)));
            EXPECT_EQ(ctx.PieceTarget, At(LoosePieceCentre(kPhasePuzzle, 3)));
            EXPECT_THAT(ctx.PairPoints, ElementsAre(ctx.PieceTarget));
        } else {
            EXPECT_EQ(anchor, kNoPoint);
            EXPECT_THAT(ctx.PairPoints, IsEmpty());
        }
    }
}

// Variant 1 moves a place that lies by the origin's corner mark, within
// (-20, -29)-(28, 21) of the origin, 10 right and 10 up; the places beside
// that corner stay where they are. The loose piece shows where its place is
// found.
TEST_F(CollectTest, PuzzlePlaceByTheOriginIsMovedOffIt) {
    struct Case {
        Point loose; // relative to the origin
        Point target;
    };
    const Case cases[] = {
        {{20, -20}, {30, -30}}, {{28, -29}, {38, -39}}, {{20, 10}, {30, 0}},
        {{29, -20}, {29, -20}}, {{20, -30}, {20, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loose at " << c.loose.x << "," << c.loose.y);
        ScreenSpec spec = PuzzleBoard();
        spec.loosePieces = {{3, c.loose}};
        ScanShown(spec);
        ASSERT_EQ(ctx.GamePhase, kPhasePuzzle);
        ctx.PieceAnchor = kNoPoint;
        ctx.PairPoints.clear();
        ctx.PieceIndexA = 0;
        PieceMatcher matcher;
        const Rect tray{At({169, -372}).x, At({169, -372}).y, At({758, -35}).x, At({758, -35}).y};
        EXPECT_EQ(matcher.MatchPiece(game, 1, 0, tray, 24), At(PieceSlotCentre(kPhasePuzzle, 3)));
        EXPECT_EQ(ctx.PieceTarget, At(c.target));
        EXPECT_THAT(ctx.PairPoints, ElementsAre(At(c.target)));
    }
}

TEST_F(CollectTest, MatcherWithAPieceInHandOrNoPictureSearchesNothing) {
    ScanShown(PuzzleBoard());
    const Rect tray{0, 0, 1000, 700};
    PieceMatcher matcher;

    // A piece in hand: its place is proposed again, nothing is sought.
    ctx.PieceAnchor = {500, 400};
    ctx.PieceTarget = {120, 90};
    ctx.PairPoints.clear();
    ctx.PieceIndexA = 5;
    EXPECT_EQ(matcher.MatchPiece(game, 1, 0, tray, 24), (Point{500, 400}));
    EXPECT_EQ(matcher.LastAttempts(), 0);
    EXPECT_THAT(ctx.PairPoints, ElementsAre(Point{120, 90}));
    EXPECT_EQ(ctx.PieceIndexA, 5);

    // No recognised picture: no sample is read and neither the index nor
    // the flag moves.
    ctx.PieceAnchor = kNoPoint;
    ctx.PairPoints.clear();
    ctx.PiecesExhausted = false;
    EXPECT_EQ(matcher.MatchPiece(game, 1, -1, tray, 24), kNoPoint);
    EXPECT_EQ(matcher.LastAttempts(), 0);
    EXPECT_EQ(ctx.PieceIndexA, 5);
    EXPECT_FALSE(ctx.PiecesExhausted);
    EXPECT_THAT(ctx.PairPoints, IsEmpty());
}

// A picture past a variant's sheets has no piece to find: the pass counts
// its attempts and gives up like any fruitless one, and says why once.
TEST_F(CollectTest, PicturePastTheSheetsGivesUpAfterAFullPass) {
    struct Case {
        int variant;
        int picture; // the first row past the variant's sheets
        int startIndex;
        int attempts;
        bool exhausted;
        const char* sheet;
    };
    const Case cases[] = {
        {1, 36, 0, 6 * 24, true, "sample sheet 258"},
        {1, 36, 10, 6 * 14, false, "sample sheet 258"},
        {2, 21, 0, 4 * 24, true, "sample sheet 290"},
        {3, 24, 0, 7 * 24, true, "sample sheet 290"},
    };
    ScanShown(PuzzleBoard());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " from " << c.startIndex);
        ctx.PieceAnchor = kNoPoint;
        ctx.PairPoints.clear();
        ctx.PiecesExhausted = false;
        ctx.PieceIndexA = c.startIndex;
        LogCatcher log;
        PieceMatcher matcher;
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(matcher.MatchPiece(game, c.variant, c.picture, {0, 0, 1000, 700}, 24),
                      kNoPoint);
            if (call == 0) {
                EXPECT_EQ(matcher.LastAttempts(), c.attempts);
                EXPECT_EQ(ctx.PiecesExhausted, c.exhausted);
            }
        }
        EXPECT_TRUE(ctx.PiecesExhausted);
        EXPECT_THAT(ctx.PairPoints, IsEmpty());
        EXPECT_EQ(ctx.MatchTolerance, 0);
        EXPECT_EQ(log.CountContaining("picture " + std::to_string(c.picture) + " lies beyond"), 1);
        EXPECT_EQ(log.CountContaining(c.sheet), 1);
    }
}

// The picture a puzzle game recognised stays while a matching game follows
// it. Past the matching sheets, the matcher gives up on the first scan, so
// the engine's general rules reach the Menu button instead of waiting.
TEST_F(CollectTest, PictureCarriedIntoTheMatchingGameLetsTheMenuTakeOver) {
    ScreenSpec puzzle = PuzzleBoard();
    puzzle.levelTitle = 86;
    puzzle.piecePicture = 24;
    puzzle.pieceCount = 28;
    ScanShown(puzzle);
    ASSERT_EQ(ctx.GamePhase, kPhasePuzzle);
    ASSERT_EQ(ctx.PuzzlePicture, 24);

    ScreenSpec match = MatchBoard(0);
    match.present.push_back(kPosMenuButton);
    *desk.Pixels(window) = ComposeScreen(ctx.Templates, match);
    ctx.AutoPlayOn = true;
    LogCatcher log;
    std::vector<ActionList> answers;
    for (int tick = 0; tick < 4; ++tick) {
        desk.AdvanceMs(1100);
        const std::string signature = game.ScanScreen();
        ASSERT_EQ(ctx.GamePhase, kPhaseMatchPieces);
        ASSERT_EQ(ctx.PuzzlePicture, 24);
        EXPECT_TRUE(ctx.PiecesExhausted) << tick;
        EXPECT_THAT(ctx.PairPoints, IsEmpty());
        answers.push_back(engine.Decide(signature));
        engine.WaitForPlan();
    }
    EXPECT_EQ(answers.back(), ActionList{kPosMenuButton});
    EXPECT_EQ(log.CountContaining("picture 24 lies beyond"), 1);
}

// Variants 2 and 3 start at piece 0 on every call; a fruitless pass over the
// 32 pieces gives up as variant 1 does, so the general rules may act.
TEST_F(CollectTest, MatchingPiecesMatchersFindAPieceOrGiveUp) {
    struct Case {
        int picture;
        int variant;
        bool looseFive;
        int attempts;
    };
    const Case cases[] = {
        {6, 2, false, 4 * 32},
        {0, 3, false, 7 * 32},
        // Pieces 0 to 4 fail every tolerance; piece 5 is found at 30.
        {6, 2, true, 5 * 4 + 1},
        {0, 3, true, 5 * 7 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " loose " << c.looseFive);
        // Leave the game first, so its picture is recognised afresh.
        ScanShown(Composed(kPhaseTileBoard));
        ScreenSpec spec = MatchBoard(c.picture);
        if (c.looseFive) {
            spec.loosePieces = {{5, LoosePieceCentre(kPhaseMatchPieces, 5)}};
        }
        ScanShown(spec);
        ASSERT_EQ(ctx.GamePhase, kPhaseMatchPieces);
        ASSERT_EQ(ctx.PuzzlePicture, c.picture);
        ctx.PieceAnchor = kNoPoint;
        ctx.PairPoints.clear();
        ctx.PiecesExhausted = false;

        PieceMatcher matcher;
        const Rect board{At({152, -394}).x, At({152, -394}).y, At({591, -177}).x,
                         At({591, -177}).y};
        const Point anchor = matcher.MatchPiece(game, c.variant, c.picture, board, 32);
        EXPECT_EQ(matcher.LastAttempts(), c.attempts);
        EXPECT_EQ(ctx.PiecesExhausted, !c.looseFive);
        EXPECT_EQ(ctx.PieceIndexA, 0);
        if (c.looseFive) {
            EXPECT_EQ(anchor, At(PieceSlotCentre(kPhaseMatchPieces, 5)));
            EXPECT_EQ(ctx.PieceTarget, At(LoosePieceCentre(kPhaseMatchPieces, 5)));
        } else {
            EXPECT_EQ(anchor, kNoPoint);
        }
    }
}

// The scan's reader and the engine: the move goes from the loose piece to
// its slot.
TEST_F(CollectTest, PieceBoardsScanToAMoveOfTheLoosePiece) {
    for (ScreenSpec spec : {PuzzleBoard(), MatchBoard(6), MatchBoard(0)}) {
        SCOPED_TRACE(testing::Message() << "picture " << spec.piecePicture);
        spec.loosePieces = {{7, LoosePieceCentre(spec.pieceGame, 7)}};
        ctx.PieceIndexA = 0;
        const std::string signature = ScanShown(spec);
        ASSERT_EQ(ctx.GamePhase, spec.pieceGame);
        const Point from = At(LoosePieceCentre(spec.pieceGame, 7));
        const Point to = At(PieceSlotCentre(spec.pieceGame, 7));
        EXPECT_THAT(ctx.PairPoints, ElementsAre(from, to));
        EXPECT_EQ(engine.Decide(signature), ActionList{ActionMove});
        EXPECT_EQ(ctx.FirstTarget(), from);
        EXPECT_EQ(ctx.SecondTarget(), to);
        // Leaving the game forgets the piece in hand.
        ScanShown(Composed(kPhaseTileBoard));
        EXPECT_EQ(ctx.PieceAnchor, kNoPoint);
    }
}

// A pack without its sample sheets: one log line per sheet, no piece, and a
// full pass still gives up so the game does not stall.
TEST_F(CollectTest, MissingSampleSheetsFindNothingAndSayWhichOnce) {
    ScanShown(PuzzleBoard());
    TempFolder empty;
    ctx.Templates.SetFolder(empty.Folder());
    ctx.PieceAnchor = kNoPoint;
    ctx.PiecesExhausted = false;
    ctx.PieceIndexA = 0;
    LogCatcher log;
    PieceMatcher matcher;
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(matcher.MatchPiece(game, 1, 0, {0, 0, 1000, 700}, 24), kNoPoint);
    }
    EXPECT_TRUE(ctx.PiecesExhausted);
    EXPECT_EQ(log.CountContaining("sample sheet 234 is missing"), 1);
    EXPECT_EQ(log.CountContaining("sample sheet 258 is missing"), 1);
}

TEST_F(CollectTest, GridOfCellsWithoutAPairCollectsNothing) {
    const std::string signature = ScanShown(CellGridBoard(DistinctKinds()));
    ASSERT_EQ(ctx.GamePhase, kPhaseGrid);
    EXPECT_THAT(ctx.GridCells, IsEmpty());
    EXPECT_EQ(ctx.MatchTolerance, 0);
    EXPECT_NE(engine.Decide(signature), ActionList{ActionClickTargets});

    // Two alike neighbours, left and right: the left one's cell is the spare
    // that becomes the target, with no pair colour in the corners.
    std::vector<int> kinds = DistinctKinds();
    kinds[2 * 11 + 4] = kinds[2 * 11 + 3];
    const std::string paired = ScanShown(CellGridBoard(kinds));
    const Point left = At({100 + 55 * 3, -450 + 55 * 2});
    EXPECT_THAT(ctx.GridCells, ElementsAre(Point{left.x, left.y - 1}));
    EXPECT_EQ(engine.Decide(paired), ActionList{ActionClickTargets});
    EXPECT_EQ(ctx.SecondTarget(), ctx.GridCells.front());
}

// The gap left of a cell and the corners beside it decide: a gap showing
// the cleared mark (0x981C0B), or the blocked colour (0x7F19C4) unless
// variant 2's own mark shows, is a target of its own; a matching neighbour
// is a target when more than 5 pixels of the pair colour 0x557FA5 show in a
// corner, and a spare otherwise, the spares serving only when no target is
// found. Colours are painted on the 7 x 11 board of title 62, whose first
// cell lies at (100, -450), cells 55 apart.
TEST_F(CollectTest, GapAndCornerColoursDecideTheGridTargets) {
    // Cell (row 2, column 4) and the gap and corner beside it, relative to
    // the origin.
    constexpr Point kCell{100 + 55 * 4, -450 + 55 * 2};
    constexpr Point kGapPixel{kCell.x - 14, kCell.y};
    constexpr Point kGapMark{kCell.x - 16, kCell.y - 2};
    // Alike neighbours: (2, 3) and (2, 4), (4, 7) and (4, 8), and (1, 5)
    // above (2, 5). A match lies at the left or upper cell's middle, a pixel up.
    constexpr Point kLeftPair{100 + 55 * 3, -450 + 55 * 2 - 1};
    constexpr Point kOtherPair{100 + 55 * 7, -450 + 55 * 4 - 1};
    constexpr Point kUpperCell{100 + 55 * 5, -450 + 55 * 1};
    constexpr Point kLowerPair{kUpperCell.x, kUpperCell.y + 55 - 1};
    struct Paint {
        Point at;
        int pixels; // in a row from `at`
        Colour colour;
    };
    struct Case {
        const char* name;
        int variant;
        std::vector<std::pair<int, int>> alike; // cells (row * 11 + column) made alike
        std::vector<Paint> paint;
        std::vector<Point> expected;
    };
    const std::vector<std::pair<int, int>> leftPairs = {{2 * 11 + 3, 2 * 11 + 4},
                                                        {4 * 11 + 7, 4 * 11 + 8}};
    const Point corner{kCell.x - 25, kCell.y - 23}; // left corner of (2, 4)
    const Point lowerCorner{kUpperCell.x - 25, kUpperCell.y + 32};
    const Case cases[] = {
        {"no colour, no pair", 0, {}, {}, {}},
        {"cleared mark", 0, {}, {{kGapPixel, 1, 0x981C0B}}, {kGapMark}},
        {"cleared mark 25 off", 0, {}, {{kGapPixel, 1, 0x981C24}}, {kGapMark}},
        {"cleared mark 26 off", 0, {}, {{kGapPixel, 1, 0x981C25}}, {}},
        {"blocked colour", 0, {}, {{kGapPixel, 1, 0x7F19C4}}, {kGapMark}},
        {"blocked colour in variant 2", 2, {}, {{kGapPixel, 1, 0x7F19C4}}, {kGapMark}},
        {"blocked colour beside variant 2's mark",
         2,
         {},
         {{kGapPixel, 1, 0x7F19C4}, {{kGapPixel.x + 2, kGapPixel.y}, 1, 0x2998FB}},
         {}},
        {"cleared mark beside variant 8's colour",
         8,
         {},
         {{kGapPixel, 1, 0x981C0B}, {{kGapPixel.x + 2, kGapPixel.y}, 1, 0x2BF0FF}},
         {}},
        {"cleared mark beside variant 12's colour",
         12,
         {},
         {{kGapPixel, 1, 0x981C0B}, {{kGapPixel.x + 2, kGapPixel.y}, 1, 0x0021F0}},
         {}},
        {"two spares", 0, leftPairs, {}, {kLeftPair, kOtherPair}},
        {"pair colour in the corner", 0, leftPairs, {{corner, 6, 0x557FA5}}, {kLeftPair}},
        {"five pixels are too few", 0, leftPairs, {{corner, 5, 0x557FA5}}, {kLeftPair, kOtherPair}},
        {"pair colour 20 off", 0, leftPairs, {{corner, 6, 0x557FB9}}, {kLeftPair}},
        {"pair colour 21 off", 0, leftPairs, {{corner, 6, 0x557FBA}}, {kLeftPair, kOtherPair}},
        // The lower neighbour's corner takes colours up to 30 off.
        {"lower pair, colour 30 off",
         0,
         {{1 * 11 + 5, 2 * 11 + 5}, {4 * 11 + 7, 4 * 11 + 8}},
         {{lowerCorner, 6, 0x557FC3}},
         {kLowerPair}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> kinds = DistinctKinds();
        for (const auto& [first, second] : c.alike) {
            kinds[static_cast<std::size_t>(second)] = kinds[static_cast<std::size_t>(first)];
        }
        ScreenSpec spec = CellGridBoard(kinds);
        spec.variant = c.variant;
        Image screen = ComposeScreen(ctx.Templates, spec);
        const Point o = DefaultOrigin(kPhaseMiniGame);
        for (const Paint& p : c.paint) {
            for (int i = 0; i < p.pixels; ++i) {
                screen.setPixel(o.x + p.at.x + i, o.y + p.at.y, p.colour);
            }
        }
        ShowPicture(screen);
        for (int tick = 0; tick < 8; ++tick) {
            desk.AdvanceMs(500);
            game.ScanScreen();
            if (ctx.GameLocated) {
                break;
            }
        }
        ASSERT_EQ(ctx.GamePhase, kPhaseGrid);
        ASSERT_EQ(Origin(), o);
        std::vector<Point> expected;
        for (const Point& p : c.expected) {
            expected.push_back(At(p));
        }
        EXPECT_EQ(ctx.GridCells, expected);
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

TEST_F(CollectTest, EmptyCellBoardCollectsTheEmptyCells) {
    ScreenSpec spec = Composed(kPhaseMiniGame);
    spec.boardEmblem = 286;
    spec.emptyCellBoard = true;
    spec.emptyCells = {{6, 3}, {1, 0}};
    const std::string signature = ScanShown(spec);
    ASSERT_EQ(ctx.GamePhase, kPhaseGrid);
    EXPECT_THAT(ctx.GridCells, ElementsAre(At(EmptyCellCentre(1, 0)), At(EmptyCellCentre(6, 3))));
    EXPECT_EQ(engine.Decide(signature), ActionList{ActionClickTargets});
    EXPECT_EQ(ctx.SecondTarget(), At(EmptyCellCentre(1, 0)));
}

} // namespace
