#pragma once
// Where the results dialog shows the end-of-round numbers, and the ink and
// font they are drawn in: shared by the reader and by the pack builder,
// which cuts the same glyphs to teach the letter table.

#include "util/geometry.h"

inline constexpr int kRoundDigitFont = 2003;
inline constexpr Colour kRoundDigitInk = 0x000000;
inline constexpr Colour kRoundPanelWhite = 0xFFFFFF;
inline constexpr int kRoundDigitTolerance = 5;

// The templates of the dialog's frame stripes, either of which places the
// numbers.
inline constexpr int kRoundStripesTemplates[] = {215, 216};

// The rectangle the stripes are sought in, for a game at origin.
inline Rect RoundStripesArea(Point origin) {
    return Rect{origin.x - 527, origin.y + 281, origin.x - 12, origin.y + 474};
}

// The line beside the stripes found at stripes: firstDy is the line's top
// relative to the stripes (kScoreBesideStripesDy or kTokensBesideStripesDy).
inline constexpr int kScoreBesideStripesDy = -111;
inline constexpr int kTokensBesideStripesDy = -86;
inline Rect RoundLineBesideStripes(Point stripes, int firstDy) {
    return Rect{stripes.x + 136, stripes.y + firstDy, stripes.x + 355, stripes.y + firstDy + 23};
}

// The centre line read when the line beside the stripes reads 0: centreDy is
// its top relative to the origin.
inline constexpr int kScoreCentreDy = 191;
inline constexpr int kTokensCentreDy = 216;
inline Rect RoundLineInCentre(Point origin, int centreDy) {
    return Rect{origin.x - 53, origin.y + centreDy, origin.x + 57, origin.y + centreDy + 21};
}
