/*
 * Draws small board pictures from plain arithmetic, so the same arguments give the same pixels.
 * Column cells and the patch below them are painted first and then have low colour bits of their
 * top row changed until BitmapHash gives a wanted value. Forging has to be the last step, as a
 * pixel painted afterwards would change the hash again. Swap tiles are not forged; their colours
 * come from a generator seeded by the tile's kind.
 */
#include "tools/packgen/board_pictures.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "screen/image/matching.h"
#include "tools/packgen/hash_forge.h"

namespace skin {
namespace {

// A linear congruential generator whose state wraps modulo 2^32. The low eight bits are dropped
// because in such a generator they repeat after short periods.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Surfaces keep their red channel near 64 or 192, far from every template's.
constexpr std::uint8_t kLowRed = 64;
constexpr std::uint8_t kHighRed = 192;

} // namespace

bool ForgePictureHash(Image& picture, std::uint32_t wanted) {
    std::vector<PixelFlip> flips;
    // Offers two low bits of each channel, six flips per pixel, and stops before passing 64.
    // Pictures 11 and 17 wide both give 60 flips from their first ten pixels. A channel changes by
    // at most 3, which the eye hardly notices.
    for (int x = 0; x < picture.width() && flips.size() + 6 <= 64; ++x) {
        for (Colour bit : {0x000001u, 0x000100u, 0x010000u, 0x000002u, 0x000200u, 0x020000u}) {
            flips.push_back({x, 0, bit});
        }
    }
    return ForgeHash(picture, flips, wanted, [](const Image& image) { return BitmapHash(image); });
}

Image ColumnCellPicture(int look, std::uint32_t hash, bool forge) {
    Image cell(kColumnCellPx, kColumnCellPx);
    // Two colours per look; the gem's shape turns with the look.
    const Colour ground = MakeColour(kLowRed, static_cast<std::uint8_t>(40 + 24 * (look % 5)),
                                     static_cast<std::uint8_t>(200 - 30 * (look % 4)));
    const Colour gem = MakeColour(kHighRed, static_cast<std::uint8_t>(220 - 20 * (look % 7)),
                                  static_cast<std::uint8_t>(60 + 16 * (look % 9)));
    cell.fill(ground);
    // The middle pixel is 5, so dx and dy run from -5 to 5 and the shapes are symmetric. The ring,
    // for instance, takes (2,2) with 8 and (4,2) with 20, but not (2,1) with 5.
    const int c = kColumnCellPx / 2;
    for (int y = 0; y < kColumnCellPx; ++y) {
        for (int x = 0; x < kColumnCellPx; ++x) {
            const int dx = x - c;
            const int dy = y - c;
            bool ink = false;
            switch (look % 4) {
            case 0: // a diamond
                ink = std::abs(dx) + std::abs(dy) <= 4;
                break;
            case 1: // a ring
                ink = dx * dx + dy * dy <= 20 && dx * dx + dy * dy >= 6;
                break;
            case 2: // a cross
                ink = std::abs(dx) <= 1 || std::abs(dy) <= 1;
                break;
            default: // a square with a hole
                ink = std::abs(dx) <= 4 && std::abs(dy) <= 4 &&
                      (std::abs(dx) > 1 || std::abs(dy) > 1);
                break;
            }
            if (ink) {
                cell.setPixel(x, y, gem);
            }
        }
    }
    if (forge) {
        ForgePictureHash(cell, hash);
    }
    return cell;
}

Image AcceptedCellPicture(int n) {
    return ColumnCellPicture(n == 0 ? 0 : 1, kAcceptedCellHashes[n == 0 ? 0 : 1]);
}

Image StrangerCellPicture(int n) {
    // Starts at look 2 because looks 0 and 1 are the accepted cells. The hash argument is unused
    // when nothing is forged.
    return ColumnCellPicture(2 + n, 0, false);
}

Image ColumnLayoutPicture(std::uint32_t layoutHash) {
    Image patch(kColumnLayoutPx, kColumnLayoutPx);
    patch.fill(MakeColour(kLowRed, 48, 96));
    // A plinth under the column.
    for (int y = 9; y < kColumnLayoutPx; ++y) {
        for (int x = 2; x < kColumnLayoutPx - 2; ++x) {
            patch.setPixel(x, y, MakeColour(kHighRed, 160, 120));
        }
    }
    ForgePictureHash(patch, layoutHash);
    return patch;
}

Image SwapTilePicture(int kind, bool darkOutline) {
    Image tile(kSwapTileWidth, kSwapTileHeight);
    // The multiplier is odd, so different kinds give different products modulo 2^32 and with them
    // different seeds.
    Lcg rng{0x9E3779B9u ^ static_cast<std::uint32_t>(kind + 1) * 2246822519u};
    // Channels 24 apart, so no two mottles come within a search tolerance.
    for (int y = 0; y < kSwapTileHeight; ++y) {
        for (int x = 0; x < kSwapTileWidth; ++x) {
            // Separate statements fix the order of the three draws; as arguments of one call their
            // order would be unspecified. Green and blue take ten steps from 16 to 232, which fit
            // a byte.
            const std::uint8_t red = rng.next() % 2 ? kHighRed : kLowRed;
            const auto green = static_cast<std::uint8_t>(16 + 24 * (rng.next() % 10));
            const auto blue = static_cast<std::uint8_t>(16 + 24 * (rng.next() % 10));
            tile.setPixel(x, y, MakeColour(red, green, blue));
        }
    }
    // Painted over the finished mottle, so the pixels inside the border are the same with and
    // without the outline.
    if (darkOutline) {
        for (int x = 0; x < kSwapTileWidth; ++x) {
            tile.setPixel(x, 0, 0x000000);
            tile.setPixel(x, kSwapTileHeight - 1, 0x000000);
        }
        for (int y = 0; y < kSwapTileHeight; ++y) {
            tile.setPixel(0, y, 0x000000);
            tile.setPixel(kSwapTileWidth - 1, y, 0x000000);
        }
    }
    return tile;
}

} // namespace skin
