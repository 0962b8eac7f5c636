/*
 * Paints a synthetic window capture from a ScreenSpec, using pack templates and flat colour fills.
 * ComposeScreen lays down the browser, the game's ground, then scene, numbers, boards, anchor and
 * single elements in that order; later layers cover earlier ones, so the order is part of the
 * result. Board coordinates are relative to the game origin, which each drawing helper adds
 * itself. The swap board is also a small model: SwapBoardFor sets up its geometry, ApplySwapDrag
 * changes its tiles and SwapTilesLeft counts what remains, all on the cell positions the drawing
 * uses.
 */
#include "tools/compose/screen_composer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/collect/continue_buttons.h"
#include "engine/collect/piece_matcher.h"
#include "recognition/minigames/minigames.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/template_places.h"
#include "state/game_phase.h"
#include "tools/packgen/board_pictures.h"
#include "tools/packgen/digit_font.h"
#include "tools/packgen/level_titles.h"
#include "tools/packgen/pixel_font.h"
#include "tools/packgen/practice_scenes.h"
#include "tools/packgen/skin_colours.h"
#include "util/log.h"

namespace {

const Logger kLog("compose");

// The marks drawn on request: the page's home icon, the tile board's finished mark.
constexpr int kHomeIconTemplate = 988;
constexpr int kTileBoardDoneTemplate = 432;

constexpr int kGameWidth = 848;
constexpr int kTitleBarHeight = 30;
constexpr int kToolbarBottom = 69;

// The game's rectangle as seen from the origin, which lies inside the picture, so left and top are
// negative offsets. The width is the same for every phase, kGameWidth.
struct GameBox {
    int left; // relative to the origin
    int top;
    int height;
};

// DefaultOrigin and ComposeScreen must both take the box from here: the first places the origin so
// that the box's corner lands at a fixed window point, the second fills the box around that
// origin.
GameBox BoxFor(int phase) {
    switch (phase) {
    case 6:
        return {-40, -565, 630};
    case 16:
        return {-420, -20, 600};
    case 20:
        return {-600, -60, 600};
    case 7:
        return {-420, -100, 600};
    case 1:
        return {-300, -250, 500};
    case 17:
    case 10:
    case 14:
    case 18:
    case 19:
    case 21:
    case 22:
    case 24:
        return {-100, -580, 630};
    default:
        return {-420, -300, 600};
    }
}

// Both corners are inclusive, and the rectangle is clipped to the image, so callers may pass one
// that hangs over an edge or lies wholly outside.
void Fill(Image& image, const Rect& r, Colour colour) {
    for (int y = std::max(0, r.y1); y <= std::min(image.height() - 1, r.y2); ++y) {
        for (int x = std::max(0, r.x1); x <= std::min(image.width() - 1, r.x2); ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

// Copies the template with its centre at (cx, cy), as the searches report it.
void Blit(Image& image, TemplatePack& pack, int number, Point centre) {
    // A template the pack lacks costs only its own mark: the rest of the picture is still
    // composed, with a warning in the log.
    const Image* tmpl = pack.Get(number);
    if (!tmpl) {
        kLog.warning("template " + std::to_string(number) + " missing; not drawn");
        return;
    }
    // With integer halves an even width reaches one pixel further left than right: width 10
    // centred on 50 covers 45 to 54. Moving this rounding would shift each drawn mark against the
    // position it was asked for.
    const int left = centre.x - tmpl->width() / 2;
    const int top = centre.y - tmpl->height() / 2;
    for (int y = 0; y < tmpl->height(); ++y) {
        for (int x = 0; x < tmpl->width(); ++x) {
            if (image.contains(left + x, top + y)) {
                image.setPixel(left + x, top + y, tmpl->pixel(x, y));
            }
        }
    }
}

// The panel colour that tells the centre panel apart, per scene variant.
Colour PanelColour(int variant) {
    // Zero means that the variant has no centre panel, and HasCentrePanel tests for just that, so
    // a panel of pure black cannot be expressed here.
    switch (variant) {
    case 1:
        return 0x42ADD4;
    case 2:
        return 0xA89D93;
    case 3:
        return 0x3AA6D0;
    case 4:
        return 0xACCDD7;
    case 5:
        return 0x608BAA;
    case 6:
        return 0x00051B;
    case 7:
        return 0x415C61;
    case 8:
        return 0x3EACD4;
    case 9:
        return 0x41B4DD;
    case 11:
    case 14:
        return 0x93EBFF;
    default:
        return 0;
    }
}

bool HasCentrePanel(int variant) {
    return PanelColour(variant) != 0;
}

// The bands meet without overlap: title bar in rows 0 to 29, toolbar in 30 to 69, page from 70
// down. The address field is painted after the toolbar because it lies within it.
void DrawBrowser(Image& image) {
    const int w = image.width();
    Fill(image, Rect{0, 0, w - 1, kTitleBarHeight - 1}, skin::kTitleBar);
    Fill(image, Rect{0, kTitleBarHeight, w - 1, kToolbarBottom}, skin::kToolbar);
    Fill(image, Rect{100, kTitleBarHeight + 8, w - 100, kToolbarBottom - 9}, skin::kAddressField);
    Fill(image, Rect{0, kToolbarBottom + 1, w - 1, image.height() - 1}, skin::kPage);
}

void DrawFrameAnchor(Image& image, TemplatePack& pack, int number, Point anchor) {
    // The dark band right of the anchor and the orange of the frame below it,
    // which the anchor test looks for.
    Fill(image, Rect{anchor.x + 34, anchor.y - 10, anchor.x + 146, anchor.y + 12}, skin::kDarkBand);
    Fill(image, Rect{anchor.x + 18, anchor.y + 12, anchor.x + 32, anchor.y + 28}, skin::kOrange);
    // The template goes on last so that its own pixels win wherever the two bands reach under it.
    Blit(image, pack, number, anchor);
}

void DrawItemBar(Image& image, Point o, const ScreenSpec& spec) {
    Fill(image, Rect{o.x + 3, o.y - 1, o.x + 581, o.y + 48}, skin::kItemBarGround);
    const Colour tint = spec.variant == 7 ? skin::kItemTintVariant7 : skin::kItemTint;
    if (spec.barTinted) {
        Fill(image, Rect{o.x + 100, o.y + 15, o.x + 104, o.y + 17}, tint);
    }
    // The names take the tint only when a panel is really shown, which needs the request, a
    // variant with a panel colour, and a tinted bar. If one is absent they keep the plain text
    // colour.
    const bool panelAndTint = spec.centrePanel && HasCentrePanel(spec.variant) && spec.barTinted;
    const Colour text = panelAndTint ? tint : skin::kItemText;
    static constexpr int kLeft[4] = {12, 166, 325, 484};
    static constexpr int kTop[3] = {5, 22, 39};
    // Names fill the bar column by column, three to a column: index 4 goes to column 1, row 1, at
    // offset (166, 22). The four columns hold twelve names, and further ones are left out.
    for (std::size_t i = 0; i < spec.itemNames.size() && i < 12; ++i) {
        skin::DrawText(image, o.x + kLeft[i / 3], o.y + kTop[i % 3], spec.itemNames[i], text);
    }
}

// Draws the numbers where the round reader looks. The white ground goes first, and ComposeScreen
// calls this before it draws the elements, so the ground cannot wipe out a template. With all four
// texts empty not even the ground is drawn.
void DrawNumbers(Image& image, Point o, const ScreenSpec& spec) {
    if (spec.tokens.empty() && spec.score.empty() && spec.tokensCentre.empty() &&
        spec.scoreCentre.empty()) {
        return;
    }
    Fill(image, Rect{o.x - 170, o.y + 185, o.x + 60, o.y + 340}, skin::kWhite);
    // The texts start a few pixels inside the reader's rectangles: tokens at f.y - 81 against a
    // line top of f.y - 86, and at x + 140 against x + 136. numberShift moves all four together,
    // while the ground stays put.
    const Point f{o.x + kStripesOffset.x, o.y + kStripesOffset.y};
    const Point s = spec.numberShift;
    skin::DrawDigitText(image, f.x + 140 + s.x, f.y - 81 + s.y, spec.tokens, skin::kBlack,
                        spec.digitGapPx);
    skin::DrawDigitText(image, f.x + 140 + s.x, f.y - 106 + s.y, spec.score, skin::kBlack,
                        spec.digitGapPx);
    skin::DrawDigitText(image, o.x - 48 + s.x, o.y + 221 + s.y, spec.tokensCentre, skin::kBlack,
                        spec.digitGapPx);
    skin::DrawDigitText(image, o.x - 48 + s.x, o.y + 196 + s.y, spec.scoreCentre, skin::kBlack,
                        spec.digitGapPx);
}

// The circuit board's first tile centre and pitch, and the colour of a tile.
constexpr Point kFirstCircuitTile{118, -411};
constexpr int kCircuitTilePitchPx = 64;
constexpr int kCircuitColumns = 9;
constexpr Colour kCircuitTile = 0x5A4A3E;
// The title strip's top-left corner, and how much lower scene variant 2 draws it.
constexpr Point kTitleStrip{276, -563};
constexpr int kVariant2TitleDropPx = 14;
constexpr Colour kBrightBadge = 0xFEFEFF;

// Any code but '1' gets the second colour; DrawCircuitBoard lets only '1' and '2' through.
Colour StubColour(char code, const ScreenSpec& spec) {
    return code == '1' ? spec.circuitColour1 : spec.circuitColour2;
}

// Tiles run row by row, nine to a row: index 10 is column 1, row 1, centred at (182, -347) from
// the origin. Each tile's string gives its sides in the order left, top, right, bottom.
void DrawCircuitBoard(Image& image, Point o, const ScreenSpec& spec) {
    for (std::size_t i = 0; i < spec.circuitTiles.size(); ++i) {
        const std::string& code = spec.circuitTiles[i];
        const int column = static_cast<int>(i) % kCircuitColumns;
        const int row = static_cast<int>(i) / kCircuitColumns;
        const int x = o.x + kFirstCircuitTile.x + kCircuitTilePitchPx * column;
        const int y = o.y + kFirstCircuitTile.y + kCircuitTilePitchPx * row;
        Fill(image, Rect{x - 30, y - 30, x + 30, y + 30}, kCircuitTile);
        // The connector stubs where the board's reader looks for them.
        const Rect stubs[4] = {{x - 31, y - 5, x - 26, y + 5},
                               {x - 5, y - 31, x + 5, y - 26},
                               {x + 26, y - 5, x + 31, y + 5},
                               {x - 5, y + 25, x + 5, y + 30}};
        // A short string leaves its remaining sides bare, as does any character other than '1' or
        // '2'.
        for (std::size_t side = 0; side < 4 && side < code.size(); ++side) {
            if (code[side] == '1' || code[side] == '2') {
                Fill(image, stubs[side], StubColour(code[side], spec));
            }
        }
    }
}

// Surfaces of the boards the collectors read.
constexpr Colour kButtonBody = 0x3C8C41;
constexpr Colour kSlotGround = 0x504A41;
constexpr Colour kPieceBody = 0x9AB0C0;
constexpr Colour kFilledCell = 0x70A0BF;
constexpr int kPieceHalfPx = 9;
constexpr int kCellHalfPx = 12;
constexpr int kCellBlockPx = 5;
constexpr int kCellPitchPx = 55;
// The empty-cell board's mark, and the template of an empty cell.
constexpr int kEmptyCellBoardTemplate = 327;
constexpr int kEmptyCellTemplate = 328;

Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

// Copies picture with its centre at (cx, cy) as the searches report it,
// each channel moved fadePx toward grey.
void Stamp(Image& image, const Image& picture, Point centre, int fadePx = 0) {
    const int left = centre.x - picture.width() / 2;
    const int top = centre.y - picture.height() / 2;
    // Each channel stops at 128 and never crosses it: with a fade of 20, 200 becomes 180 and 120
    // becomes 128. A fade of 0 copies the picture unchanged.
    auto fade = [fadePx](int c) {
        return c < 128 ? std::min(128, c + fadePx) : std::max(128, c - fadePx);
    };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!image.contains(left + x, top + y)) {
                continue;
            }
            const Colour c = picture.pixel(x, y);
            image.setPixel(left + x, top + y,
                           MakeColour(static_cast<std::uint8_t>(fade(RedOf(c))),
                                      static_cast<std::uint8_t>(fade(GreenOf(c))),
                                      static_cast<std::uint8_t>(fade(BlueOf(c)))));
        }
    }
}

// Sample (column, row) of a sheet of the pack; empty when the pack lacks it.
Image SampleOf(TemplatePack& pack, const SampleSheet& sheet, int column, int row) {
    const Image* image = pack.Get(sheet.number);
    // Samples lie kSampleSizePx apart, and the cut is inclusive, so offsets 0 to 14 give 15 by 15
    // pixels.
    const Rect cut{kSampleSizePx * column, kSampleSizePx * row, kSampleSizePx * column + 14,
                   kSampleSizePx * row + 14};
    // The null test has to come first, as the size tests read the image. Any sample not wholly on
    // the sheet is refused rather than cut short.
    if (!image || cut.x2 >= image->width() || cut.y2 >= image->height() || column < 0 || row < 0) {
        kLog.warning("sample sheet " + std::to_string(sheet.number) + " lacks sample " +
                     std::to_string(column) + "," + std::to_string(row) + "; not drawn");
        return Image();
    }
    return CropBitmap(*image, cut);
}

// Draws the slots first and the loose pieces after them, so a loose piece covers a slot it
// overlaps. A placed piece shows its picture from the place sheet, an unfilled slot its mark from
// the mark sheet. Any phase other than the two piece games draws nothing.
void DrawPieceBoard(Image& image, TemplatePack& pack, Point o, const ScreenSpec& spec) {
    if (spec.pieceGame != kPhasePuzzle && spec.pieceGame != kPhaseMatchPieces) {
        return;
    }
    const bool puzzle = spec.pieceGame == kPhasePuzzle;
    const SampleSheet& markSheet = puzzle ? kPieceTagSheet : kMatchPieceSheet;
    const SampleSheet& placeSheet = puzzle ? kPuzzlePlaceSheet : kMatchPlaceSheet;
    // The puzzle's marks depend on how many pieces there are, the matching game's on which picture
    // is shown; both then use the piece number as the sheet column.
    const int markRow = puzzle ? PieceTagRow(spec.pieceCount) : spec.piecePicture;
    // The body is 19 pixels square and the sample 15, which leaves a border of two pixels around
    // the stamped picture.
    auto body = [&](Point c, Colour colour) {
        Fill(image,
             Rect{c.x - kPieceHalfPx, c.y - kPieceHalfPx, c.x + kPieceHalfPx, c.y + kPieceHalfPx},
             colour);
    };
    for (int i = 0; i < spec.pieceCount; ++i) {
        const Point slot = Add(o, PieceSlotCentre(spec.pieceGame, i));
        const bool placed = std::find(spec.placedPieces.begin(), spec.placedPieces.end(), i) !=
                            spec.placedPieces.end();
        if (placed) {
            body(slot, kPieceBody);
            Stamp(image, SampleOf(pack, placeSheet, i, spec.piecePicture), slot);
        } else {
            body(slot, kSlotGround);
            Stamp(image, SampleOf(pack, markSheet, i, markRow), slot);
        }
    }
    for (const PieceAt& loose : spec.loosePieces) {
        const Point c = Add(o, loose.centre);
        body(c, kPieceBody);
        Stamp(image, SampleOf(pack, placeSheet, loose.piece, spec.piecePicture), c,
              kLoosePieceFadePx);
    }
}

// Fifteen colours, none within reach of the gap and corner colours the
// grid collector counts.
Colour CellColour(unsigned index) {
    static const Colour colours[] = {
        0x000040, 0x800040, 0xFF0040, 0x008040, 0x808040, 0xFF8040, 0x00FF40, 0x80FF40,
        0xFFFF40, 0x0080C0, 0x8080C0, 0xFF80C0, 0x00FFC0, 0x80FFC0, 0xFFFFC0,
    };
    // The modulo accepts any index, so the grid can pass raw generator bits.
    return colours[index % (sizeof(colours) / sizeof(colours[0]))];
}

void DrawCellGrid(Image& image, Point o, const CellGrid& grid) {
    for (int r = 0; r < grid.rows; ++r) {
        for (int q = 0; q < grid.columns; ++q) {
            const std::size_t i = static_cast<std::size_t>(r * grid.columns + q);
            // Cells are numbered row by row, and a list of kinds shorter than the grid ends the
            // drawing there, leaving the remaining cells as ground.
            if (i >= grid.kinds.size()) {
                return;
            }
            const Point c{o.x + grid.first.x + kCellPitchPx * q,
                          o.y + grid.first.y + kCellPitchPx * r};
            // The generator is seeded from the kind alone, never from the position, so two cells
            // of one kind get identical mottles. Mixing in row or column would make equal cells
            // look different.
            std::uint32_t state = static_cast<std::uint32_t>(grid.kinds[i]) * 2654435761u + 1u;
            // The offsets run -12, -7, -2, 3 and 8, so five blocks of five pixels cover -12 to 12
            // exactly, in both directions.
            for (int by = -kCellHalfPx; by <= kCellHalfPx - kCellBlockPx + 1; by += kCellBlockPx) {
                for (int bx = -kCellHalfPx; bx <= kCellHalfPx - kCellBlockPx + 1;
                     bx += kCellBlockPx) {
                    // Unsigned arithmetic wraps by definition, which the generator relies on. The
                    // colour comes from the upper bits because the low bits of such a generator
                    // repeat after short cycles.
                    state = state * 1664525u + 1013904223u;
                    Fill(image,
                         Rect{c.x + bx, c.y + by, c.x + bx + kCellBlockPx - 1,
                              c.y + by + kCellBlockPx - 1},
                         CellColour(state >> 16));
                }
            }
        }
    }
}

void DrawEmptyCellBoard(Image& image, TemplatePack& pack, Point o, const ScreenSpec& spec) {
    if (!spec.emptyCellBoard) {
        return;
    }
    if (const auto mark = MarkAt(kEmptyCellBoardTemplate)) {
        Blit(image, pack, mark->templateNumber, Add(o, mark->centre));
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            const Point c = Add(o, EmptyCellCentre(column, row));
            // An empty cell is listed as a point holding column and row, in that order, not as a
            // pixel position.
            const bool empty = std::find(spec.emptyCells.begin(), spec.emptyCells.end(),
                                         Point{column, row}) != spec.emptyCells.end();
            if (empty) {
                Blit(image, pack, kEmptyCellTemplate, c);
            } else {
                Fill(image, Rect{c.x - 6, c.y - 6, c.x + 6, c.y + 6}, kFilledCell);
            }
        }
    }
}

void DrawCollectorBoards(Image& image, TemplatePack& pack, Point o, const ScreenSpec& spec) {
    for (const Point& tile : spec.tiles) {
        Blit(image, pack, 294, Add(o, tile));
    }
    for (const auto& [number, word] : spec.continueButtons) {
        // The word's position is its own centre, and the button reaches further right of it: the
        // body spans x from -18 to 98 and y from -8 to 18 around that point. It is filled first,
        // or it would hide the word.
        const Point middle = Add(o, Point{word.x + 40, word.y + 5});
        Fill(image, Rect{middle.x - 58, middle.y - 13, middle.x + 58, middle.y + 13}, kButtonBody);
        Blit(image, pack, number, Add(o, word));
    }
    DrawPieceBoard(image, pack, o, spec);
    DrawCellGrid(image, o, spec.cellGrid);
    DrawEmptyCellBoard(image, pack, o, spec);
}

// Copies a picture with its top-left corner at (left, top).
void Paste(Image& image, const Image& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (image.contains(left + x, top + y)) {
                image.setPixel(left + x, top + y, picture.pixel(x, y));
            }
        }
    }
}

void DrawColumnBoard(Image& image, Point o, const ColumnBoard& column) {
    // Layout 0 paints no layout picture, yet the cells are still placed at the positions
    // ColumnCellsFor gives for it.
    if (column.layout != 0) {
        Paste(image, skin::ColumnLayoutPicture(column.layout), o.x + kColumnLayoutPatch.x1,
              o.y + kColumnLayoutPatch.y1);
    }
    const std::vector<Rect> cells = ColumnCellsFor(column.layout);
    if (column.cells.size() > cells.size()) {
        kLog.warning("the column holds " + std::to_string(cells.size()) + " cells, not " +
                     std::to_string(column.cells.size()) + "; the rest not drawn");
    }
    // Both lists bound the loop, so surplus pictures are dropped after the warning and missing
    // ones leave the layout picture visible.
    for (std::size_t i = 0; i < column.cells.size() && i < cells.size(); ++i) {
        Paste(image, column.cells[i], o.x + cells[i].x1, o.y + cells[i].y1);
    }
}

// A drag target's plain part, far from every level's target colour.
constexpr Colour kDragCellGround = 0x40C040;
// The shelf the loose pieces lie on.
constexpr Colour kPieceShelf = 0x806040;

void DrawDragBoard(Image& image, TemplatePack& pack, Point o, const DragBoard& drag) {
    for (std::size_t k = 0; k < drag.countPx.size(); ++k) {
        const int left = o.x + kFirstDragTarget.x1 + static_cast<int>(k) * drag.stepPx;
        const int top = o.y + kFirstDragTarget.y1 + drag.dropPx;
        const int width = kFirstDragTarget.width();
        // Colours the first countPx pixels of the target in reading order, so the number of
        // coloured pixels is exact: in a target 40 wide, 100 means two full rows and 20 pixels of
        // the third. A count above the target's area colours all of it.
        for (int i = 0; i < width * kFirstDragTarget.height(); ++i) {
            image.setPixel(left + i % width, top + i / width,
                           i < drag.countPx[k] ? drag.colour : kDragCellGround);
        }
    }
    if (drag.pieces.empty()) {
        return;
    }
    Fill(image,
         Rect{o.x + kLoosePieceStrip.x1, o.y + kLoosePieceStrip.y1, o.x + kLoosePieceStrip.x2,
              o.y + kLoosePieceStrip.y2},
         kPieceShelf);
    const Image* turned = pack.Get(kLoosePieceTemplate);
    if (!turned) {
        kLog.warning("template " + std::to_string(kLoosePieceTemplate) + " missing; no pieces");
        return;
    }
    // The template lies as the search turns the strip; turn it back.
    Image piece = *turned;
    // piece is a copy, so the turn leaves the pack's template as it was for later use.
    RotateBitmap(piece, 270);
    const int middle = (kLoosePieceStrip.y1 + kLoosePieceStrip.y2) / 2;
    // Each entry is only a horizontal centre relative to the origin; the pieces all lie on the
    // middle row of the strip.
    for (int centre : drag.pieces) {
        const int left = o.x + centre - piece.width() / 2;
        const int top = o.y + middle - piece.height() / 2;
        for (int y = 0; y < piece.height(); ++y) {
            for (int x = 0; x < piece.width(); ++x) {
                // Only pixels of the piece colour are copied, so the shelf shows through around
                // the shape instead of the template's own background.
                if (piece.pixel(x, y) == kLoosePieceColour && image.contains(left + x, top + y)) {
                    image.setPixel(left + x, top + y, kLoosePieceColour);
                }
            }
        }
    }
}

// The board's plain ground: no tile's mottle comes near it.
constexpr Colour kSwapBoardGround = 0x584840;

void PasteTile(Image& image, int kind, bool outlined, Point centre) {
    Paste(image, skin::SwapTilePicture(kind, outlined), centre.x - skin::kSwapTileWidth / 2,
          centre.y - skin::kSwapTileHeight / 2);
}

void DrawSwapBoard(Image& image, Point o, const SwapBoard& swap) {
    // A panel colour of 0 means there is no swap board in this picture.
    if (swap.panel == 0) {
        return;
    }
    Fill(image,
         Rect{o.x + swap.panelRect.x1, o.y + swap.panelRect.y1, o.x + swap.panelRect.x2,
              o.y + swap.panelRect.y2},
         swap.panel);
    for (std::size_t i = 0; i < swap.samples.size(); ++i) {
        for (std::size_t j = 0; j < swap.samples[i].size(); ++j) {
            // A negative kind is a blank in the sample table, and the panel shows there. Columns
            // and rows keep their pitch across blanks.
            if (swap.samples[i][j] >= 0) {
                PasteTile(image, swap.samples[i][j], swap.outlined,
                          Point{o.x + swap.firstSample.x + static_cast<int>(j) * swap.columnPitch,
                                o.y + swap.firstSample.y + static_cast<int>(i) * swap.rowPitch});
            }
        }
    }
    Fill(image,
         Rect{o.x + swap.board.x1, o.y + swap.board.y1, o.x + swap.board.x2, o.y + swap.board.y2},
         kSwapBoardGround);
    for (std::size_t r = 0; r < swap.tiles.size(); ++r) {
        for (std::size_t c = 0; c < swap.tiles[r].size(); ++c) {
            // A tile cleared by ApplySwapDrag holds -1 and is passed over here, so the plain
            // ground shows in its cell.
            if (swap.tiles[r][c] >= 0) {
                PasteTile(image, swap.tiles[r][c], swap.outlined,
                          SwapTileCentre(swap, o, static_cast<int>(r), static_cast<int>(c)));
            }
        }
    }
}

void DrawMiniGame(Image& image, TemplatePack& pack, Point o, const ScreenSpec& spec) {
    DrawCircuitBoard(image, o, spec);
    DrawColumnBoard(image, o, spec.column);
    DrawDragBoard(image, pack, o, spec.drag);
    DrawSwapBoard(image, o, spec.swap);
    if (spec.levelTitle != 0) {
        // A requested drop of 0 or more wins over the variant's own; a negative one means not set.
        // Variant 2 then uses 14 pixels and the others 0.
        const int drop = spec.titleDropPx >= 0 ? spec.titleDropPx
                                               : (spec.variant == 2 ? kVariant2TitleDropPx : 0);
        skin::DrawLevelCaption(image, Point{o.x + kTitleStrip.x, o.y + kTitleStrip.y + drop},
                               spec.levelTitle);
    }
    if (spec.brightBadge) {
        Fill(image, Rect{o.x + 72, o.y - 569, o.x + 86, o.y - 555}, kBrightBadge);
    }
    // An emblem is found by its template number and drawn in the middle of the rectangle its row
    // gives. If several rows share the number, the first one decides the place.
    if (spec.boardEmblem != 0) {
        bool placed = false;
        for (const MiniGameRow& row : MiniGameRows()) {
            if (row.templateNumber == spec.boardEmblem) {
                const Rect r = row.rect;
                Blit(image, pack, row.templateNumber,
                     Point{o.x + (r.x1 + r.x2) / 2, o.y + (r.y1 + r.y2) / 2});
                placed = true;
                break;
            }
        }
        if (!placed) {
            kLog.warning("template " + std::to_string(spec.boardEmblem) +
                         " is no mini-game emblem; not drawn");
        }
    }
    // These come after the boards, title and emblem, so a template placed by hand lies on top of
    // them.
    for (const auto& [number, centre] : spec.templatesAt) {
        Blit(image, pack, number, Point{o.x + centre.x, o.y + centre.y});
    }
}

} // namespace

// Eight slots to a row in both games, with different pitch and start. Piece 10 of the puzzle is at
// (310, -270); piece 9 of the other game is at (236, -312).
Point PieceSlotCentre(int pieceGame, int piece) {
    if (pieceGame == kPhasePuzzle) {
        return {250 + 30 * (piece % 8), -300 + 30 * (piece / 8)};
    }
    // In the cells the matcher searches one by one on some pictures.
    return {152 + 55 * (piece % 8) + 29, -394 + 55 * (piece / 8) + 27};
}

// Rows hold 20 pieces in the puzzle and 16 in the other game, 30 pixels apart: piece 21 lies at
// (50, -460) in the first, piece 17 at (50, -90) in the second.
Point LoosePieceCentre(int pieceGame, int piece) {
    if (pieceGame == kPhasePuzzle) {
        return {20 + 30 * (piece % 20), -490 + 30 * (piece / 20)};
    }
    return {20 + 30 * (piece % 16), -120 + 30 * (piece / 16)};
}

Point EmptyCellCentre(int column, int row) {
    // The places table holds the first cell, where the board shows it empty.
    const auto first = MarkAt(kEmptyCellTemplate);
    // Without an entry in the places table the grid starts at the origin itself; no warning is
    // given.
    const Point origin = first ? first->centre : Point{0, 0};
    return {origin.x + 75 * column, origin.y + 68 * row};
}

// Puts the game box's top-left corner at window point (216, 100). For phase 6, with left -40 and
// top -565, the origin becomes (256, 665).
Point DefaultOrigin(int phase) {
    const GameBox box = BoxFor(phase);
    return Point{216 - box.left, 100 - box.top};
}

// Zero stands for no anchor, and ComposeScreen then draws none.
int AnchorTemplateFor(int phase, int variant) {
    const auto anchor = AnchorAt(phase, variant);
    return anchor ? anchor->templateNumber : 0;
}

Point AnchorOffset(int phase) {
    // Every variant of a phase shows its anchor at the one place.
    const auto anchor = AnchorAt(phase, kAnyVariant);
    return anchor ? anchor->centre : Point{0, 0};
}

// ComposeScreen takes a templateNumber of 0 as no such element. Note the argument order: ElementAt
// wants the position before the phase.
ElementPlace ElementFor(int phase, int position) {
    const auto element = ElementAt(position, phase);
    return element ? ElementPlace{element->templateNumber, element->centre} : ElementPlace{};
}

Image ComposeScreen(TemplatePack& pack, const ScreenSpec& spec) {
    Image image(std::max(1, spec.windowWidth), std::max(1, spec.windowHeight));
    DrawBrowser(image);
    if (spec.homeIcon) {
        if (const auto home = MarkAt(kHomeIconTemplate)) {
            Blit(image, pack, home->templateNumber, PlaceInWindow(*home, {}, image.width()));
        }
    }
    // Phase 0 is a browser window without a game, so nothing that depends on an origin is drawn.
    if (spec.phase == 0) {
        return image;
    }

    // An origin of (0, 0) means not set, so a game whose origin is the window's very corner cannot
    // be asked for.
    const Point o = (spec.origin == Point{0, 0}) ? DefaultOrigin(spec.phase) : spec.origin;
    const GameBox box = BoxFor(spec.phase);
    Fill(image,
         Rect{o.x + box.left, o.y + box.top, o.x + box.left + kGameWidth - 1,
              o.y + box.top + box.height - 1},
         skin::kGameGround);

    if (spec.phase == 6) {
        const auto& scenes = skin::PracticeScenes();
        if (spec.sceneIndex >= 0 && spec.sceneIndex < static_cast<int>(scenes.size())) {
            skin::DrawScene(image, o, scenes[static_cast<std::size_t>(spec.sceneIndex)],
                            spec.itemsGone);
        }
        // The panel is painted over the scene and hides whatever items lie beneath it; the item
        // bar follows.
        if (spec.centrePanel && HasCentrePanel(spec.variant)) {
            Fill(image, Rect{o.x + 240, o.y - 390, o.x + 538, o.y - 167},
                 PanelColour(spec.variant));
        }
        DrawItemBar(image, o, spec);
    }

    DrawNumbers(image, o, spec);
    DrawMiniGame(image, pack, o, spec);
    DrawCollectorBoards(image, pack, o, spec);

    if (spec.drawAnchor) {
        // An explicit template replaces only the picture: the place still comes from the phase,
        // and the special frame treatment below follows the number actually drawn.
        const int anchor =
            spec.anchorTemplate ? spec.anchorTemplate : AnchorTemplateFor(spec.phase, spec.variant);
        const Point offset = AnchorOffset(spec.phase);
        const Point centre{o.x + offset.x, o.y + offset.y};
        if (anchor == 998 || anchor == 997 || anchor == 996) {
            DrawFrameAnchor(image, pack, anchor, centre);
        } else if (anchor != 0) {
            Blit(image, pack, anchor, centre);
        }
    }

    if (spec.tileBoardDone) {
        if (const auto done = MarkAt(kTileBoardDoneTemplate)) {
            Blit(image, pack, done->templateNumber, PlaceInWindow(*done, o, image.width()));
        }
    }
    for (int position : spec.present) {
        ElementPlace place = ElementFor(spec.phase, position);
        if (place.templateNumber == 0) {
            kLog.warning("no element for position " + std::to_string(position) + " in phase " +
                         std::to_string(spec.phase));
            continue;
        }
        // placeAt moves an element but cannot add one: a position with no element in this phase
        // has already been skipped above.
        auto moved = spec.placeAt.find(position);
        if (moved != spec.placeAt.end()) {
            place.centre = moved->second;
        }
        Blit(image, pack, place.templateNumber, Point{o.x + place.centre.x, o.y + place.centre.y});
    }
    return image;
}

// Copies the geometry of a layout into a board to draw; it sets neither tiles nor samples, which
// are the caller's to fill.
SwapBoard SwapBoardFor(const SwapLayout& layout) {
    SwapBoard b;
    b.panel = layout.panel;
    // The others reach the game's left edge, where some levels measure them.
    b.panelRect =
        layout.panel == kDefaultSwapPanel ? Rect{20, -460, 172, -85} : Rect{1, -480, 236, -59};
    b.firstSample = layout.firstSample;
    b.rowPitch = layout.rowPitch;
    b.columnPitch = layout.columnPitch;
    b.outlined = layout.distance == SwapDistanceRule::DarkPixels;
    b.board = layout.board;
    b.step = layout.step;
    // Whole cells from the board's top-left corner, a pixel in.
    b.firstTile = {layout.board.x1 + 1 + layout.step.x / 2,
                   layout.board.y1 + 1 + layout.step.y / 2};
    return b;
}

// Counts whole cells inside a border of one pixel on each side: width 322 with step 40 gives 8,
// and width 360 still gives 8. A step of 0 or less gives no columns rather than a division by
// zero.
int SwapBoardColumns(const SwapBoard& board) {
    return board.step.x > 0 ? (board.board.width() - 2) / board.step.x : 0;
}

int SwapBoardRows(const SwapBoard& board) {
    return board.step.y > 0 ? (board.board.height() - 2) / board.step.y : 0;
}

// Drawing places its tiles through this, and CellAt derives its cell edges from the same firstTile
// and step. The two must change together, or drags would hit other cells than the picture shows.
Point SwapTileCentre(const SwapBoard& board, Point origin, int row, int column) {
    return {origin.x + board.firstTile.x + column * board.step.x,
            origin.y + board.firstTile.y + row * board.step.y};
}

namespace {

// The board cell a window point lies in, or false.
bool CellAt(const SwapBoard& board, Point origin, Point p, int& row, int& column) {
    if (board.step.x <= 0 || board.step.y <= 0) {
        return false;
    }
    const int left = origin.x + board.firstTile.x - board.step.x / 2;
    const int top = origin.y + board.firstTile.y - board.step.y / 2;
    // Points left of or above the board must be refused before the division, since it rounds
    // toward zero and would put a point 5 pixels outside into cell 0.
    if (p.x < left || p.y < top) {
        return false;
    }
    column = (p.x - left) / board.step.x;
    row = (p.y - top) / board.step.y;
    // The row is checked before it is used as an index, and the column against that row's own
    // length, so rows may differ in length. row and column are already written when this fails, so
    // callers must use them only on true.
    return row < static_cast<int>(board.tiles.size()) &&
           column < static_cast<int>(board.tiles[static_cast<std::size_t>(row)].size());
}

bool OnBoard(const SwapBoard& board, int kind) {
    for (const auto& row : board.tiles) {
        for (int tile : row) {
            if (tile == kind) {
                return true;
            }
        }
    }
    return false;
}

// The first sample row whose kind is still on the board: its kind and its
// number of samples; kind -1 when none is.
std::pair<int, int> WantedSample(const SwapBoard& board) {
    // Sample rows are worked through in order: one whose kind has gone from the board counts as
    // finished and the next takes over. A row is taken to show a single kind, since the last one
    // found stands for it.
    for (const auto& row : board.samples) {
        int kind = -1;
        int shown = 0;
        for (int sample : row) {
            if (sample >= 0) {
                kind = sample;
                ++shown;
            }
        }
        if (kind >= 0 && OnBoard(board, kind)) {
            return {kind, shown};
        }
    }
    return {-1, 0};
}

} // namespace

// Plays one drag on the board: if it starts on a tile of the wanted kind and has the right length,
// that tile is removed. On false the board is unchanged.
bool ApplySwapDrag(SwapBoard& board, Point origin, Point from, Point to) {
    const auto [kind, shown] = WantedSample(board);
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (kind < 0 || !CellAt(board, origin, from, r1, c1) || !CellAt(board, origin, to, r2, c2)) {
        return false;
    }
    int& tile = board.tiles[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)];
    const int dr = std::abs(r2 - r1);
    const int dc = std::abs(c2 - c1);
    const int span = shown - 1;
    // The drag must cover exactly the sample's length along a row, a column or a diagonal. With
    // three samples span is 2, so steps of (0, 2), (2, 0) and (2, 2) pass and (1, 2) does not. The
    // last test refuses a drag that ends where it began, which a single sample with span 0 would
    // otherwise let through.
    const bool inLine = (dr == 0 || dr == span) && (dc == 0 || dc == span) && dr + dc > 0;
    if (tile != kind || !inLine) {
        return false;
    }
    // Only the start cell is emptied. The other cells of the line keep their tiles, and the end
    // cell's kind is not looked at.
    tile = -1;
    return true;
}

// Counts the tiles whose kind appears anywhere in the samples, each tile once however often its
// kind is sampled. Tiles of other kinds do not count, so 0 does not mean an empty board.
int SwapTilesLeft(const SwapBoard& board) {
    int left = 0;
    for (const auto& row : board.tiles) {
        for (int tile : row) {
            bool sampled = false;
            for (const auto& samples : board.samples) {
                for (int sample : samples) {
                    // The test for a tile of 0 or more keeps cleared cells, which hold -1, from
                    // matching a blank sample that is also -1.
                    sampled = sampled || (tile >= 0 && sample == tile);
                }
            }
            left += sampled ? 1 : 0;
        }
    }
    return left;
}
