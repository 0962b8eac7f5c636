/*
 * Makes the level captions, the bit masks they leave in a fixed strip and the fixed move lists,
 * and writes masks and moves out as text. Captions and masks are built together on first use, so
 * what DrawLevelCaption paints and what FingerprintsFileText lists come from the same data. Level
 * 1 differs: its mask is stored and painted pixel by pixel. Routes come from a generator seeded
 * with their key, apart from the stored one for key 40, so repeated runs give the same output.
 */
#include "tools/packgen/level_titles.h"

#include <algorithm>
#include <cstdint>

#include "screen/image/matching.h"
#include "tools/packgen/pixel_font.h"

namespace skin {
namespace {

// The game's own caption mask of level 1, five rows of the strip.
const char* const kFirstTitleRows[kTitleStripHeight] = {
    "00000100011000000100000000000100110000100010001000010000001000",
    "00000100011000000100000000001000110000100010001000010000000000",
    "11000100011001100110000000001000010000100010001000010010000001",
    "01100100011001000110000000010000010000100010001000010001000001",
    "01000100011001100010000011110000011000100010001000010001100001",
};

// Both limits are allowed values, and they apply to generated masks, not to the stored first one.
constexpr int kMinOnes = 56;
constexpr int kMaxOnes = 106;
constexpr std::size_t kMaxCaptionLength = 10; // 59 pixels, inside the 62 of the strip

// Level names are an adjective and a place; the candidates walk both lists
// at different speeds, and each is kept only when it stays apart from every
// caption kept before it.
const char* const kAdjectives[] = {"RED",   "OLD",   "TIN",   "DEEP",  "GLASS", "IRON",
                                   "QUIET", "STONE", "AMBER", "FROST", "MOSS",  "SALT"};
const char* const kPlaces[] = {"MILL", "FORT", "BAY",  "GATE", "WELL", "TOWER",
                               "REEF", "COVE", "CAVE", "DOCK", "HALL", "KEEP"};
// Must equal the length of both word lists, as it is the modulus for indexing them.
constexpr int kWordCount = 12;

// Draws the caption on an empty strip at the offsets DrawLevelCaption uses and reads the pixels
// row by row. The negative y puts the first rowsAbove rows of the text above the strip, where they
// leave no mark in the mask.
std::string MaskOf(const LevelCaption& caption) {
    Image strip(kTitleStripWidth, kTitleStripHeight);
    strip.fill(0);
    DrawText(strip, caption.dx, -caption.rowsAbove, caption.text, kTitleColour);
    std::string mask;
    for (int y = 0; y < kTitleStripHeight; ++y) {
        for (int x = 0; x < kTitleStripWidth; ++x) {
            mask.push_back(strip.pixel(x, y) == kTitleColour ? '1' : '0');
        }
    }
    return mask;
}

// Asks both ways round, so the result does not depend on FingerprintMatches being symmetric.
bool ApartFromAll(const std::string& mask, const std::vector<std::string>& kept) {
    return std::none_of(kept.begin(), kept.end(), [&](const std::string& other) {
        return FingerprintMatches(mask, other) || FingerprintMatches(other, mask);
    });
}

// The two vectors run in step: index n - 1 belongs to level n.
struct Levels {
    std::vector<std::string> masks;
    std::vector<LevelCaption> captions; // index 0 unused: level 1 has no caption
};

Levels BuildLevels() {
    Levels levels;
    std::string first;
    for (const char* row : kFirstTitleRows) {
        first += row;
    }
    levels.masks.push_back(first);
    // The empty caption holds level 1's place and keeps the indexes of both vectors equal.
    levels.captions.emplace_back();
    // Ends only when enough captions have passed. Candidates repeat after 1008 values of k, so
    // limits or word lists that yield too few by then would keep the loop running.
    for (int k = 0; static_cast<int>(levels.masks.size()) < kTitleFingerprintCount; ++k) {
        LevelCaption caption;
        // Adding k / kWordCount shifts the pairing by one place each round, so 144 values of k
        // meet every pair. k = 13 gives adjective 1 and place (1 + 13) % 12 = 2, "OLD BAY".
        caption.text = std::string(kAdjectives[k % kWordCount]) + " " +
                       kPlaces[(k / kWordCount + k) % kWordCount];
        if (caption.text.size() > kMaxCaptionLength) {
            continue;
        }
        caption.rowsAbove = (k / 7) % 3;
        const int width = TextWidth(caption.text);
        // Centred, then moved left by 0 to 2 pixels to vary the masks, but not past the strip's
        // left edge. A 41-pixel text at k = 13 starts at 10 - 1 = 9.
        caption.dx = std::max(0, (kTitleStripWidth - width) / 2 - k % 3);
        const std::string mask = MaskOf(caption);
        const auto ones = std::count(mask.begin(), mask.end(), '1');
        if (ones < kMinOnes || ones > kMaxOnes || !ApartFromAll(mask, levels.masks)) {
            continue;
        }
        levels.masks.push_back(mask);
        levels.captions.push_back(caption);
    }
    return levels;
}

// Built once, on the first call; references handed out stay valid until the program ends.
const Levels& AllLevels() {
    static const Levels levels = BuildLevels();
    return levels;
}

// The route of level 40, the game's own.
const std::vector<FixedPair> kRoute40 = {
    {{70, -509}, {180, -259}},  {{30, -358}, {235, -369}},  {{666, -439}, {345, -369}},
    {{667, -234}, {453, -367}}, {{503, -104}, {566, -259}}, {{53, -162}, {183, -366}},
    {{233, -103}, {564, -366}}, {{387, -476}, {344, -201}},
};

// Moves per list, in the order of FixedPairListKeys().
constexpr int kRouteLengths[] = {8,  10, 8, 8, 8, 5, 5, 10, 7,  8,  9, 8, 10,
                                 10, 7,  9, 7, 5, 8, 6, 8,  10, 10, 5, 8, 7};

struct Lcg {
    std::uint32_t state;
    int below(int n) {
        state = state * 1664525u + 1013904223u;
        // The low eight bits are left out because they repeat after short cycles in a generator
        // modulo 2^32. n must be positive; results run from 0 to n - 1.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

// Sources near the edges of the game area, destinations in its middle, as
// in the game's own route.
std::vector<FixedPair> MakeRoute(int key, int length) {
    // The key alone fixes the sequence. Adding, removing or reordering draws below changes the
    // generated routes.
    Lcg rng{static_cast<std::uint32_t>(key) * 2246822519u + 7u};
    std::vector<FixedPair> route;
    for (int i = 0; i < length; ++i) {
        FixedPair move;
        switch (rng.below(4)) {
        case 0:
            // x is drawn before y because a braced list is evaluated left to right; plain function
            // arguments would leave that order open. This case gives x 25 to 74 and y -515 to
            // -116.
            move.source = {25 + rng.below(50), -515 + rng.below(400)};
            break;
        case 1:
            move.source = {650 + rng.below(50), -515 + rng.below(400)};
            break;
        case 2:
            move.source = {100 + rng.below(500), -515 + rng.below(40)};
            break;
        default:
            move.source = {100 + rng.below(500), -140 + rng.below(40)};
            break;
        }
        // Gives x 180 to 569 and y -370 to -201, clear of the four source bands.
        move.destination = {180 + rng.below(390), -370 + rng.below(170)};
        route.push_back(move);
    }
    return route;
}

// kRouteLengths is read by the key's index, so it needs an entry for each key in the same order.
// The entry at key 40 only holds its place, as the stored route has its own length.
std::vector<std::pair<int, std::vector<FixedPair>>> BuildRoutes() {
    std::vector<std::pair<int, std::vector<FixedPair>>> routes;
    const std::vector<int>& keys = FixedPairListKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        routes.emplace_back(keys[i],
                            keys[i] == 40 ? kRoute40 : MakeRoute(keys[i], kRouteLengths[i]));
    }
    return routes;
}

} // namespace

const std::vector<std::string>& TitleFingerprintMasks() {
    return AllLevels().masks;
}

// Level 1 and numbers out of range get an empty caption.
LevelCaption CaptionOf(int n) {
    if (n < 2 || n > kTitleFingerprintCount) {
        return {};
    }
    return AllLevels().captions[static_cast<std::size_t>(n - 1)];
}

void DrawLevelCaption(Image& image, Point strip, int n) {
    if (n == 1) {
        const std::string& mask = TitleFingerprintMasks()[0];
        // Turns the mask index back into column and row: i = 64 is column 2 of row 1 in the
        // 62-wide strip.
        for (int i = 0; i < kTitleFingerprintLength; ++i) {
            const int x = strip.x + i % kTitleStripWidth;
            const int y = strip.y + i / kTitleStripWidth;
            if (mask[static_cast<std::size_t>(i)] == '1' && image.contains(x, y)) {
                image.setPixel(x, y, kTitleColour);
            }
        }
        return;
    }
    const LevelCaption caption = CaptionOf(n);
    // The same offsets as in MaskOf, moved by the strip's corner, so the strip region shows the
    // level's mask.
    DrawText(image, strip.x + caption.dx, strip.y - caption.rowsAbove, caption.text, kTitleColour);
}

const std::vector<std::pair<int, std::vector<FixedPair>>>& FixedRoutes() {
    static const auto routes = BuildRoutes();
    return routes;
}

// One mask a line, so level n is on line n.
std::string FingerprintsFileText() {
    std::string text;
    for (const std::string& mask : TitleFingerprintMasks()) {
        text += mask + "\n";
    }
    return text;
}

std::string PairsFileText() {
    std::string text = "# Fixed routes of the matching-pieces levels: title fingerprint, then\n"
                       "# 5 to 10 moves source>destination, relative to the game-area origin.\n";
    // The line for key 40 begins "40: 70,-509>180,-259".
    for (const auto& [key, route] : FixedRoutes()) {
        text += std::to_string(key) + ":";
        for (const FixedPair& move : route) {
            text += " " + std::to_string(move.source.x) + "," + std::to_string(move.source.y) +
                    ">" + std::to_string(move.destination.x) + "," +
                    std::to_string(move.destination.y);
        }
        text += "\n";
    }
    return text;
}

} // namespace skin
