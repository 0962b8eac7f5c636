// The title fingerprint of the screen: where the game writes the level's
// caption, and the strip that scene variant 2 draws lower.

#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"

namespace {

constexpr Rect kTitleStrip{276, -563, 337, -559};
constexpr int kShiftedTitleVariant = 2;
constexpr int kShiftedTitleDownPx = 14;

} // namespace

std::string TitleFingerprint(GameScreen& game, bool shifted) {
    const int down =
        shifted && game.context().SceneVariant == kShiftedTitleVariant ? kShiftedTitleDownPx : 0;
    const int x = game.originX;
    const int y = game.originY + down;
    return game.RegionFingerprint(
        {x + kTitleStrip.x1, y + kTitleStrip.y1, x + kTitleStrip.x2, y + kTitleStrip.y2},
        kTitleColour);
}
