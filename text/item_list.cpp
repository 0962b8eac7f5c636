/*
 * Turns the item bar of a captured window into count strings. ReadItemBar picks the bar's tint
 * once, then has each cell located, widened and read in index order. The strings go to
 * ctx.ObjectNames, which is emptied first so that no earlier scene's items remain.
 */
#include "text/item_list.h"

#include "screen/game_screen.h"
#include "screen/image/matching.h"

namespace {

constexpr Colour kTextColour = 0xC4E2E7;
constexpr Colour kTint = 0xA88048;
constexpr Colour kTintVariant7 = 0xB18645;
constexpr Colour kTintVariant11 = 0xD3A256;

constexpr int kColumnLeft[4] = {12, 166, 325, 484};
constexpr int kColumnRight[4] = {80, 234, 393, 552};
constexpr int kRowTop[3] = {5, 22, 39};
constexpr int kRowBottom[3] = {11, 28, 45};

} // namespace

Rect ItemCellRect(Point origin, int index) {
    // Index 7 gives column 7 / 3 = 2 and row 7 % 3 = 1, so the cell starts at origin.x + 325,
    // origin.y + 22.
    const int column = (index / 3) % 4;
    const int row = index % 3;
    return Rect{origin.x + kColumnLeft[column], origin.y + kRowTop[row],
                origin.x + kColumnRight[column], origin.y + kRowBottom[row]};
}

Colour ItemTintColour(const Context& ctx, Point origin) {
    if (ctx.SceneVariant == 7) {
        return kTintVariant7;
    }
    if (ctx.SceneVariant == 11) {
        const Rect bar{origin.x + 3, origin.y - 1, origin.x + 581, origin.y + 48};
        if (CountColourInRect(ctx.WindowCapture, kTint, bar, 30) > 5000) {
            return kTintVariant11;
        }
    }
    return kTint;
}

std::string ReadItemCell(const Context& ctx, const Rect& cell, Colour tint) {
    Colour text = kTextColour;
    int tolerance = 30;
    // The tint counts only when both flags are set; otherwise the plain text colour is used and
    // the caller's tint is ignored.
    if (ctx.CentrePanelSeen && ctx.ListBarTinted) {
        text = tint;
        if (ctx.SceneVariant == 7) {
            tolerance = 0;
        }
    }
    std::string counts = SliceColourCounts(ctx.WindowCapture, cell, text, tolerance);
    if (counts.empty() || CountColourInRect(ctx.WindowCapture, text, cell, 14) < 1) {
        return {};
    }
    return counts;
}

void ReadItemBar(Context& ctx, Point origin) {
    ctx.ObjectNames.clear();
    const Colour tint = ItemTintColour(ctx, origin);
    for (int index = 0; index < kItemCells; ++index) {
        const Rect cell = ItemCellRect(origin, index);
        const Rect widened{cell.x1 - 2, cell.y1 - 3, cell.x2 + 15, cell.y2 + 3};
        std::string name = ReadItemCell(ctx, widened, tint);
        // Empty cells are left out, so a position in ObjectNames is not a cell index.
        if (!name.empty()) {
            ctx.ObjectNames.push_back(std::move(name));
        }
    }
}

void GameScreen::ReadItemList() {
    ReadItemBar(ctx_, {originX, originY});
}
