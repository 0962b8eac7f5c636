/*
 * Reads a hidden-object scene from the current capture into the signature and the Context. Colour
 * counts decide whether the centre panel is open and the item bar is tinted, and together these
 * two flags later choose the search rectangle. The buttons are probed before the scene is
 * identified, while the item list and the focus picture follow only for a known scene. The
 * rectangles are offsets from the game's origin, which must therefore belong to the current
 * capture.
 */
#include "recognition/scene_phase.h"

#include <initializer_list>

#include "screen/game_screen.h"
#include "screen/image/matching.h"
#include "text/item_list.h"

namespace {

// minimumCount is in pixels of the centre rectangle, which holds about 72,000, so 750 asks for
// roughly one percent.
struct PanelColour {
    Colour colour;
    int minimumCount;
};

struct VariantPanel {
    int variant;
    std::initializer_list<PanelColour> colours; // any one suffices
};

// Variants 10, 12 and 13 have no centre panel.
const VariantPanel kPanels[] = {
    {1, {{0x42ADD4, 750}}},
    {2, {{0xA89D93, 80}}},
    {3, {{0x3AA6D0, 740}}},
    {4, {{0xACCDD7, 80}}},
    {5, {{0x608BAA, 120}}},
    {6, {{0x00051B, 950}}},
    {7, {{0x415C61, 50}}},
    {8, {{0x3EACD4, 750}}},
    {9, {{0x41B4DD, 750}, {0xADEBFF, 750}, {0x93EBFF, 675}}},
    {11, {{0x93EBFF, 500}}},
    {14, {{0x93EBFF, 500}}},
};
constexpr int kPanelTolerance = 1;

// After this many clicks in one scene the scan looks for the Menu button too.
constexpr int kClicksBeforeMenuCheck = 10;
// AutoPlay idle this long in a scene: look for the Menu button.
constexpr std::uint32_t kIdleBeforeMenuCheckMs = 7000;

// Negative y offsets lie above the origin. With the origin at (100, 700), the item bar 12, 4, 556,
// 48 becomes 112, 704, 656, 748.
Rect Offset(const GameScreen& game, int x1, int y1, int x2, int y2) {
    return {game.originX + x1, game.originY + y1, game.originX + x2, game.originY + y2};
}

} // namespace

bool CentrePanelVisible(GameScreen& game, int variant) {
    const Rect centre = Offset(game, 235, -395, 543, -162);
    // Counted in place: the panel is large and read on every scan.
    const Image& capture = game.context().WindowCapture;
    for (const VariantPanel& panel : kPanels) {
        if (panel.variant != variant) {
            continue;
        }
        for (const PanelColour& c : panel.colours) {
            if (CountColourInRect(capture, c.colour, centre, kPanelTolerance) >= c.minimumCount) {
                return true;
            }
        }
    }
    // A variant without a table entry ends here too, so its scenes are searched over the large
    // rectangle.
    return false;
}

bool ItemBarTinted(GameScreen& game, int variant) {
    const Rect bar = Offset(game, 12, 4, 556, 48);
    const Image& capture = game.context().WindowCapture;
    // Variant 7 has its own tint, matched exactly, and needs 3 pixels instead of 5.
    if (variant == 7) {
        return CountColourInRect(capture, 0xB18645, bar, 0) >= 3;
    }
    const int tolerance = variant == 11 ? 20 : 25;
    return CountColourInRect(capture, 0xA88048, bar, tolerance) >= 5;
}

bool ScanHiddenObjectScene(GameScreen& game, std::string& signature) {
    Context& ctx = game.context();
    ctx.CentrePanelSeen = CentrePanelVisible(game, ctx.SceneVariant);
    ctx.ListBarTinted = ItemBarTinted(game, ctx.SceneVariant);
    if (ctx.SceneClickCount >= kClicksBeforeMenuCheck) {
        signature[kPosMenuButton] = game.ProbeMenuButton();
    }
    // When both conditions hold, the Menu button is probed twice and the later answer stands.
    // Exactly 7000 ms of idling is not yet enough.
    if (ctx.AutoPlayOn && game.clock().TickMs() - ctx.LastActionTick > kIdleBeforeMenuCheckMs) {
        signature[kPosMenuButton] = game.ProbeMenuButton();
    }
    signature[kPosLetterO] = game.ProbeLetterO();
    signature[kPosOkButton] = game.ProbeOkButton();

    // An empty slot counts as an unknown scene. On false the caller blanks the signature, which
    // drops the probe results above, but a rectangle that ProbeOkButton moved stays moved.
    const std::string scene = game.slots.IdentifyScene ? game.slots.IdentifyScene() : "unknown";
    if (scene == "unknown") {
        return false;
    }
    // Both signs are needed to narrow the search to the centre panel; with one alone the large
    // rectangle is used.
    ctx.SceneSearchRect = ctx.CentrePanelSeen && ctx.ListBarTinted
                              ? Offset(game, 235, -395, 543, -162)
                              : Offset(game, -9, -510, 788, -27);
    game.ReadItemList();
    const Rect& r = ctx.SceneSearchRect;
    game.CaptureFocus(r.x1, r.y1, r.x2, r.y2);
    return true;
}
