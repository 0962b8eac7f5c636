/*
 * Paints sheets of small block patterns, one pattern for each cell of a sheet's grid. The
 * pattern's colours come from a generator seeded with the sheet number, row and column, so a
 * sample can be redrawn without drawing its neighbours.
 */
#include "tools/packgen/piece_sheets.h"

#include <cstdint>

namespace skin {
namespace {

constexpr int kBlockPx = 3;

// Advances the caller's state, wrapping modulo 2^32, and returns the upper 24 bits; the low bits
// of such a generator repeat after short cycles.
std::uint32_t Next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A 5 x 5 grid of 3-px blocks in colours of {0, 128, 255}^3, seeded by the
// sheet and the sample.
void DrawSample(Image& sheet, int number, int column, int row) {
    std::uint32_t state = static_cast<std::uint32_t>(number) * 7919u +
                          static_cast<std::uint32_t>(row) * 104729u +
                          static_cast<std::uint32_t>(column) * 1299709u + 17u;
    const std::uint8_t levels[] = {0, 128, 255};
    for (int by = 0; by < kSampleSizePx / kBlockPx; ++by) {
        for (int bx = 0; bx < kSampleSizePx / kBlockPx; ++bx) {
            const Colour colour = MakeColour(levels[Next(state) % 3], levels[Next(state) % 3],
                                             levels[Next(state) % 3]);
            for (int y = 0; y < kBlockPx; ++y) {
                for (int x = 0; x < kBlockPx; ++x) {
                    sheet.setPixel(kSampleSizePx * column + kBlockPx * bx + x,
                                   kSampleSizePx * row + kBlockPx * by + y, colour);
                }
            }
        }
    }
}

} // namespace

const std::vector<SampleSheet>& PieceSheets() {
    static const std::vector<SampleSheet> sheets = {kPieceTagSheet, kPuzzlePlaceSheet,
                                                    kMatchPieceSheet, kMatchPlaceSheet};
    return sheets;
}

Image DrawSampleSheet(const SampleSheet& sheet) {
    // The sheet is exactly columns by rows samples with no gap, so a sample's corner is its column
    // and row times kSampleSizePx.
    Image image(sheet.columns * kSampleSizePx, sheet.rows * kSampleSizePx);
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            DrawSample(image, sheet.number, column, row);
        }
    }
    return image;
}

} // namespace skin
