#pragma once
// The practice skin's mini-game levels: the caption each level shows in the
// title strip and the title fingerprint cut from it, and the fixed routes of
// the matching-pieces levels played without a picture. The generator writes
// them as pack/fingerprints.txt and pack/pairs.txt; the composer draws the
// same captions.

#include <string>
#include <utility>
#include <vector>

#include "recognition/minigames/title_catalogue.h"
#include "screen/image/image.h"

namespace skin {

// A level caption drawn in the 5x7 font with its top-left corner at
// (dx, -rowsAbove) relative to the title strip's top-left corner.
struct LevelCaption {
    std::string text;
    int dx = 0;
    int rowsAbove = 0;
};

// Title fingerprints 1 to 94 at indices 0 to 93. Number 1 is the game's own
// mask; the others are cut from their captions, each with 56 to 106 ones and
// none matching another either way by the 80-percent rule.
const std::vector<std::string>& TitleFingerprintMasks();
// The caption of title fingerprint n (2 to 94); empty text for 1, which has
// only its mask.
LevelCaption CaptionOf(int n);
// Draws level n's caption in kTitleColour with the title strip's top-left
// corner at strip; fingerprint 1 is painted from its mask.
void DrawLevelCaption(Image& image, Point strip, int n);

// The fixed pair lists in the order tried, keyed by title fingerprint.
const std::vector<std::pair<int, std::vector<FixedPair>>>& FixedRoutes();

// The two files as the generator writes them.
std::string FingerprintsFileText();
std::string PairsFileText();

} // namespace skin
