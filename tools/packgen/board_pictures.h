#pragma once
// Pictures of the practice skin's column and swap boards: the column cells
// and the patch below the column, each drawn so that its hash is the one the
// column reader knows, and the swap game's tiles, one picture per kind.

#include <cstdint>

#include "screen/image/image.h"

namespace skin {

// The two pictures cell 0 of the column accepts from the start.
constexpr std::uint32_t kAcceptedCellHashes[2] = {0xCBF99129u, 0x53AF13B9u};
constexpr int kColumnCellPx = 11;
constexpr int kColumnLayoutPx = 17;

// Repaints the two low bits of some of the top row's channels so that the
// picture's hash becomes wanted. The hash is a CRC walk, affine over GF(2)
// in the picture's bits, so the bits to flip solve a linear system. False
// (picture unchanged) when the top row has too few bits to reach it.
bool ForgePictureHash(Image& picture, std::uint32_t wanted);

// An 11 x 11 column cell: a gem whose shape and colours follow from look,
// with its hash forged to hash when forge is set. Different looks differ.
Image ColumnCellPicture(int look, std::uint32_t hash, bool forge = true);
// The accepted cell picture n (0 or 1) of cell 0.
Image AcceptedCellPicture(int n);
// A cell picture that no cell accepts from the start (n from 0 up).
Image StrangerCellPicture(int n);
// The 17 x 17 patch below the column whose hash is layoutHash.
Image ColumnLayoutPicture(std::uint32_t layoutHash);

// The swap game's tiles: kind k (0 and up) as a 19 x 27 picture of its own
// mottled colours, every 3 x 3 square unique across kinds; with a dark
// outline in the levels whose panel shows its samples outlined.
constexpr int kSwapTileWidth = 19;
constexpr int kSwapTileHeight = 27;
Image SwapTilePicture(int kind, bool darkOutline);

} // namespace skin
