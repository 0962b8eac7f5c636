#pragma once
// The practice skin's sample sheets of the two piece games: every 15 x 15
// sample a small block pattern of its own, so a piece, a slot and a place
// are told apart at any tolerance the matchers use. The composer cuts the
// boards' pieces and slots from the same sheets.

#include <vector>

#include "engine/collect/piece_matcher.h"
#include "screen/image/image.h"

namespace skin {

// The four sheets, in the order the generator writes them.
const std::vector<SampleSheet>& PieceSheets();
// The whole sheet, drawn the same way on every run.
Image DrawSampleSheet(const SampleSheet& sheet);

} // namespace skin
