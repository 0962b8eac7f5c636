// The drag game: a row of target cells and a strip of loose pieces. A target
// is a cell showing the level's colour; the levels differ in the number of
// cells, their step, the colour and how much of the cell it must fill.

#include <cmath>

#include "recognition/minigames/board_games.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "state/game_phase.h"
#include "util/geometry_ops.h"

namespace {

constexpr Rect kWideEmblemRect{554, -457, 640, -406};
constexpr Rect kEmblemRect{63, -145, 108, -108};
constexpr Rect kTallEmblemRect{63, -145, 108, -98};
// The mark of the six-cell board of level 2.
constexpr int kSixCellMark = 419;
constexpr Rect kSixCellMarkRect{425, -406, 445, -383};
constexpr int kSixCellMarkTolerance = 10;
constexpr int kVariantWithExtraLevels = 13;

// Every pixel of a 9 x 9 cell; other expectations accept 35 per cent either way.
constexpr int kWholeCell = 81;
constexpr double kCountSlack = 0.35;

// The strip is searched a quarter turn clockwise, so pieces lie top to bottom.
constexpr int kPieceSearches = 7;
constexpr int kPieceSpacingPx = 55;
constexpr Colour kStripOther = 0x000000;
constexpr int kStripTolerance = 50;
// A found piece is taken this far along the strip from its place in the
// turned picture, and its height mirrored in the strip.
constexpr Point kGripOffset{89, -57};
constexpr Rect kDragFocus{69, -491, 613, -8};

Rect Offset(const Rect& r, int x, int y) {
    return {x + r.x1, y + r.y1, x + r.x2, y + r.y2};
}

} // namespace

DragParameters SettleDragParameters(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    const int x = game.originX;
    const int y = game.originY;
    DragParameters p;
    ctx.MatchTolerance = 0;
    titles.Use(ctx.Templates.folder());
    const std::string title = TitleFingerprint(game, false);
    auto emblem = [&](int number, const Rect& rect) {
        return game.FindTemplateInRegion(game.gameWindow, number, Offset(rect, x, y)).has_value();
    };
    auto level = [&](int n) { return titles.Matches(title, n); };

    if (emblem(356, kWideEmblemRect)) {
        p.colour = 0x88B2CE;
    } else if (emblem(368, kEmblemRect)) {
        p.colour = 0x4073BA;
        p.dropPx = -22;
        p.expected = 57;
    } else if (emblem(377, kEmblemRect)) {
        // The default board.
    } else if (emblem(384, kEmblemRect)) {
        p.colour = 0x79A3BF;
    } else if (emblem(389, kEmblemRect)) {
        p.colour = 0x31363E;
        p.tolerance = 25;
    } else if (emblem(402, kTallEmblemRect)) {
        if (level(1)) {
            p.stepPx = 55;
        }
        p.colour = 0xA8958F;
        p.tolerance = 50;
    } else if (level(2)) {
        ctx.MatchTolerance = kSixCellMarkTolerance;
        p.cells = emblem(kSixCellMark, kSixCellMarkRect) ? 6 : 4;
        ctx.MatchTolerance = 0;
        p.colour = 0x16175F;
    } else if (level(3)) {
        p.cells = 4;
        p.colour = 0x16175F;
        p.tolerance = 50;
    } else if (level(4)) {
        p.cells = 5;
        p.colour = 0x16175F;
        p.tolerance = 50;
    } else if (level(5) || level(6)) {
        p.cells = 5;
        p.stepPx = 57;
        p.expected = 75;
        p.colour = 0x3D302A;
    } else if (level(7)) {
        p.cells = 6;
        p.stepPx = 57;
        p.expected = 75;
        p.colour = 0x3D302A;
    } else if (ctx.SceneVariant == kVariantWithExtraLevels && level(8)) {
        p.cells = 5;
        p.stepPx = 57;
        p.colour = 0x2F5F8A;
        p.tolerance = 45;
    }
    return p;
}

void ReadDragGame(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    ctx.DropTargets.clear();
    ctx.DragSources.clear();
    if (ctx.GamePhase != kPhaseDrag) {
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    const DragParameters p = SettleDragParameters(game, titles);

    for (int k = 0; k < p.cells; ++k) {
        const Rect cell = Offset(kFirstDragTarget, x + k * p.stepPx, y + p.dropPx);
        const int m = game.CountColour(game.gameWindow, p.colour, cell, p.tolerance);
        const bool near =
            p.expected != kWholeCell &&
            std::fabs(static_cast<double>(m - p.expected)) <= kCountSlack * p.expected;
        if (m == p.expected || near) {
            ctx.DropTargets.push_back(RectCentre(cell));
        }
    }

    const Image* piece = ctx.Templates.Get(kLoosePieceTemplate);
    Image strip = game.CaptureRegion(game.gameWindow, Offset(kLoosePieceStrip, x, y));
    Image reduced;
    RecolourBitmap(strip, kLoosePieceColour, kStripOther, kStripTolerance, reduced);
    RotateBitmap(reduced, 90);
    int top = 0;
    for (int search = 0; piece && search < kPieceSearches; ++search) {
        const Rect rest{0, top, reduced.width() - 1, reduced.height() - 1};
        const auto found = FindTemplateInRect(reduced, *piece, rest, ctx.MatchTolerance);
        if (!found) {
            continue;
        }
        // Marked so that the next search moves on to the next piece.
        DrawFrameInBitmap(reduced, {found->x - 1, found->y - 1, found->x + 1, found->y + 1});
        top = found->y + kPieceSpacingPx;
        ctx.DragSources.push_back({x + kGripOffset.x + found->y, y + kGripOffset.y + found->x});
    }
    const Rect focus = Offset(kDragFocus, x, y);
    game.CaptureFocus(focus.x1, focus.y1, focus.x2, focus.y2);
}
