/*
 * Makes a picture hash to a wanted value by choosing among offered pixel flips. ForgeHash measures
 * what each flip alone does to the hash, reduces those changes to at most one row per hash bit,
 * solves for the wanted difference and applies the chosen flips.
 */
#include "tools/packgen/hash_forge.h"

#include <array>
#include <utility>

namespace skin {

bool ForgeHash(Image& picture, const std::vector<PixelFlip>& flips, std::uint32_t wanted,
               const std::function<std::uint32_t(const Image&)>& hashOf) {
    // The chosen subset is kept as one bit per flip in a 64-bit mask.
    if (picture.empty() || flips.size() > 64) {
        return false;
    }
    auto toggle = [&](const PixelFlip& f) {
        picture.setPixel(f.x, f.y, picture.pixel(f.x, f.y) ^ f.bit);
    };
    const std::uint32_t base = hashOf(picture);
    // Gaussian elimination over the hash changes of single flips, one pivot
    // per hash bit, remembering which flips make up each row.
    std::array<std::pair<std::uint32_t, std::uint64_t>, 32> pivot{};
    std::array<bool, 32> has{};
    for (std::size_t i = 0; i < flips.size(); ++i) {
        toggle(flips[i]);
        std::pair<std::uint32_t, std::uint64_t> row{hashOf(picture) ^ base, std::uint64_t{1} << i};
        // XOR undoes itself, so each flip is measured against the unchanged picture.
        toggle(flips[i]);
        // A row reduced to zero depends on earlier flips and is dropped.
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
    // The solution holds only if flips combine by XOR, so the real hash decides.
    return hashOf(picture) == wanted;
}

} // namespace skin
