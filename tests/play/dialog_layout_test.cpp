// The main dialog's layout at a screen's factor: one factor for everything,
// so what touches at 96 dots per inch still touches and what lies apart
// (the statistics and the buttons) stays apart.

#include <gtest/gtest.h>

#include "play/dialog_layout.h"
#include "play/text_lines.h"

namespace play {
namespace {

TEST(DialogLayout, TheFactorIsTheDotsPerInchOver96AndNeverBelowOne) {
    EXPECT_EQ(SkinScale(72), 1.0);
    EXPECT_EQ(SkinScale(96), 1.0);
    EXPECT_EQ(SkinScale(120), 1.25);
    EXPECT_EQ(SkinScale(150), 1.5625);
    EXPECT_EQ(SkinScale(192), 2.0);
}

TEST(DialogLayout, ScaledPlacesKeepTheirNeighbours) {
    for (int dpi : {96, 120, 144, 150, 192}) {
        const double factor = SkinScale(dpi);
        const Rect rounds =
            ScaleRect(TextLineRect(kRoundsLine, kSkinWidthPx, kSkinHeightPx), factor);
        const Rect hiScore =
            ScaleRect(TextLineRect(kHiScoreLine, kSkinWidthPx, kSkinHeightPx), factor);
        const Rect tokens =
            ScaleRect(TextLineRect(kTokensLine, kSkinWidthPx, kSkinHeightPx), factor);
        // Side by side at 96, side by side scaled: no gap, no overlap.
        EXPECT_EQ(rounds.x2 + 1, hiScore.x1) << dpi;
        const Slot showHint = ScaleSlot(kShowHintSlot, factor);
        const Slot autoPlay = ScaleSlot(kAutoPlaySlot, factor);
        const Slot playHint = ScaleSlot(kPlayHintSlot, factor);
        EXPECT_LT(tokens.y2, showHint.y) << dpi;
        EXPECT_LT(hiScore.y2, autoPlay.y) << dpi;
        EXPECT_LE(showHint.x + showHint.width, autoPlay.x) << dpi;
        EXPECT_LE(showHint.y + showHint.height, playHint.y) << dpi;
        // The last slot ends where the scaled skin does, give or take nothing.
        const Slot skin = ScaleSlot({0, 0, kSkinWidthPx, kSkinHeightPx}, factor);
        EXPECT_EQ(skin.width, ScalePx(kSkinWidthPx, factor)) << dpi;
        EXPECT_EQ(UnscalePx(skin.height, factor), kSkinHeightPx) << dpi;
    }
}

} // namespace
} // namespace play
