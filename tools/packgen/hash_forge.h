#pragma once
// Picking low bits of a picture so that its hash takes a chosen value. The
// hashes are CRC walks, affine over GF(2) in the picture's bits, so the bits
// to flip come from solving a linear system on the changes single flips make.

#include <cstdint>
#include <functional>
#include <vector>

#include "screen/image/image.h"

namespace skin {

// One candidate change: pixel (x, y) XOR bit.
struct PixelFlip {
    int x = 0;
    int y = 0;
    Colour bit = 0;
};

// Applies the subset of flips (at most 64, each inside the picture) that
// makes hashOf(picture) equal wanted. False, with the picture as it was or
// partly changed, when those flips cannot reach that value.
bool ForgeHash(Image& picture, const std::vector<PixelFlip>& flips, std::uint32_t wanted,
               const std::function<std::uint32_t(const Image&)>& hashOf);

} // namespace skin
