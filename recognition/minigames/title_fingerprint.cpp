// The title fingerprint of the screen: where the game writes the level's
// caption, and the strip that scene variant 2 draws lower.

#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "screen/image/matching.h"

namespace {

constexpr Rect kTitleStrip{276, -563, 337, -559};
constexpr int kShiftedTitleVariant = 2;
constexpr int kShiftedTitleDownPx = 14;

} // namespace

std::string TitleFingerprintIn(const Image& capture, Point origin, int sceneVariant, bool shifted) {
    const int down = shifted && sceneVariant == kShiftedTitleVariant ? kShiftedTitleDownPx : 0;
    const int x = origin.x;
    const int y = origin.y + down;
    return RegionFingerprint(
        capture, {x + kTitleStrip.x1, y + kTitleStrip.y1, x + kTitleStrip.x2, y + kTitleStrip.y2},
        kTitleColour);
}

std::string TitleFingerprint(GameScreen& game, bool shifted) {
    return TitleFingerprintIn(game.context().WindowCapture, {game.originX, game.originY},
                              game.context().SceneVariant, shifted);
}
