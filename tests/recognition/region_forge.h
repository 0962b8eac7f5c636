#pragma once
// Repaints a few low bits of a region's top row so that its hash takes a
// chosen value.

#include <cstdint>
#include <vector>

#include "screen/image/matching.h"
#include "tools/packgen/hash_forge.h"

inline bool ForgeRegionHash(Image& picture, const Rect& rect, std::uint32_t wanted) {
    std::vector<skin::PixelFlip> flips;
    for (int x = rect.x1; x <= rect.x2 && flips.size() + 3 <= 64; ++x) {
        for (Colour bit : {0x000001u, 0x000100u, 0x010000u}) {
            flips.push_back({x, rect.y1, bit});
        }
    }
    return skin::ForgeHash(picture, flips, wanted,
                           [&rect](const Image& image) { return RegionHash(image, rect); });
}
