#pragma once
// Colours of the practice skin (0x00BBGGRR). Template bitmaps draw only with
// channels from {0, 128, 255} plus the few colours the system names; every
// other surface (pages, frames, scenes, the item bar) keeps its red channel in
// 61..67 or 189..194, more than 60 away from any template colour, so no
// template can match outside the element it belongs to.

#include "util/geometry.h"

namespace skin {

constexpr Colour kOrange = 0x0096FF; // the game frame's edge
constexpr Colour kYellow = 0x00FFFF; // the game frame's face and the marker square
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kNavy = 0x800000;      // dark navy behind the home icon
constexpr Colour kLightBlue = 0xFFFF80; // light-blue strips
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kPaleYellow = 0x80FFFF;
constexpr Colour kDarkBand = 0x212121;   // the dark band beside the frame anchor
constexpr Colour kBeige = 0x80FFFF;      // the loose tile and the empty grid cell
constexpr Colour kTileInk = 0x008080;    // the loose tile's pattern
constexpr Colour kLoosePiece = 0x2A3651; // the drag game's loose pieces

// Item bar: text, plain ground and the tints of the variants.
constexpr Colour kItemText = 0xC4E2E7;
constexpr Colour kItemTint = 0xA88048;
constexpr Colour kItemTintVariant7 = 0xB18645;
constexpr Colour kItemTintVariant11 = 0xD3A256;
constexpr Colour kItemBarGround = 0x402E40;

// Browser and page surfaces.
constexpr Colour kTitleBar = 0x403C40;
constexpr Colour kToolbar = 0xC0C8C0;
constexpr Colour kAddressField = 0xF0F0C2;
constexpr Colour kPage = 0x9C8CBF;
constexpr Colour kGameGround = 0x302840;
constexpr Colour kDialogGround = 0x785A42;

} // namespace skin
