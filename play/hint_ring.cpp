/*
 * Keeps the ring over the game in step with the hint. UpdateHintRing decides whether a ring is
 * due, and ShowHintRing looks up the game window's place afresh and moves the target onto the
 * screen.
 */
#include "play/hint_ring.h"

#include "state/context.h"
#include "util/log.h"

namespace {

const Logger kLog("play");

} // namespace

bool ShowHintRing(platform::Platform& platform, Context& ctx, Point windowTarget) {
    if (!ctx.HintOverlay) {
        // The setting may have been switched off while a ring was up.
        platform.overlay->Hide();
        return false;
    }
    const auto game = ctx.LastGameWindow == kNoWindow
                          ? std::nullopt
                          : platform.desktop->Describe(ctx.LastGameWindow);
    if (!game) {
        kLog.info("no game window to draw the hint ring on");
        platform.overlay->Hide();
        return false;
    }
    // Window coordinates become screen coordinates: a window at (100, 50) and a target of (20, 30)
    // put the centre at (120, 80).
    platform.overlay->ShowRing({game->origin.x + windowTarget.x, game->origin.y + windowTarget.y},
                               kHintRingRadiusPx);
    return platform.overlay->Visible();
}

void HideHintRing(platform::Platform& platform) {
    platform.overlay->Hide();
}

void UpdateHintRing(platform::Platform& platform, Context& ctx) {
    const Point target = ctx.FirstTarget();
    // A negative coordinate counts as no target.
    if (ctx.AutoPlayOn || !ctx.GameLocated || target.x < 0 || target.y < 0) {
        HideHintRing(platform);
        return;
    }
    ShowHintRing(platform, ctx, target);
}
