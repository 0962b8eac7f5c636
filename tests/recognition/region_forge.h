#pragma once
// Repaints a few low bits of a region so that its hash takes a chosen value.
// The hash is a CRC walk, affine over GF(2) in the region's bits, so the
// flips are found by solving a linear system on the changes single flips make.

#include <array>
#include <cstdint>
#include <vector>

#include "screen/image/matching.h"

inline bool ForgeRegionHash(Image& picture, const Rect& rect, std::uint32_t wanted) {
    struct Flip {
        int x, y;
        Colour bit;
    };
    std::vector<Flip> flips;
    for (int x = rect.x1; x <= rect.x2 && flips.size() + 3 <= 64; ++x) {
        for (Colour bit : {0x000001u, 0x000100u, 0x010000u}) {
            flips.push_back({x, rect.y1, bit});
        }
    }
    auto toggle = [&](const Flip& f) {
        picture.setPixel(f.x, f.y, picture.pixel(f.x, f.y) ^ f.bit);
    };
    const std::uint32_t base = RegionHash(picture, rect);
    // Row i of the system: the hash change of flip i, with i's own bit beside it.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> rows;
    for (std::size_t i = 0; i < flips.size(); ++i) {
        toggle(flips[i]);
        rows.push_back({RegionHash(picture, rect) ^ base, std::uint64_t{1} << i});
        toggle(flips[i]);
    }
    // Gaussian elimination: one row per hash bit.
    std::array<std::pair<std::uint32_t, std::uint64_t>, 32> pivot{};
    std::array<bool, 32> has{};
    for (auto row : rows) {
        for (int b = 31; b >= 0 && row.first; --b) {
            if (!(row.first >> b & 1)) {
                continue;
            }
            if (!has[b]) {
                pivot[b] = row;
                has[b] = true;
                break;
            }
            row.first ^= pivot[b].first;
            row.second ^= pivot[b].second;
        }
    }
    std::uint32_t need = wanted ^ base;
    std::uint64_t chosen = 0;
    for (int b = 31; b >= 0; --b) {
        if (!(need >> b & 1)) {
            continue;
        }
        if (!has[b]) {
            return false;
        }
        need ^= pivot[b].first;
        chosen ^= pivot[b].second;
    }
    for (std::size_t i = 0; i < flips.size(); ++i) {
        if (chosen >> i & 1) {
            toggle(flips[i]);
        }
    }
    return RegionHash(picture, rect) == wanted;
}
