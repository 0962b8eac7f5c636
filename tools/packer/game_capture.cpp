/*
 * Captures the game's window as a picture, or says in one line why it could not. CaptureGameNow
 * opens the real platform and hands its parts to CaptureGameFrom, which finds the window, makes
 * sure none of the packer's own lies over it, and captures it.
 */
#include "tools/packer/game_capture.h"

#include "platform/platform.h"
#include "screen/game_screen.h"

namespace {

// Whether one of the program's own windows lies over part of the game's:
// a capture of the screen there would hold the packer's pixels.
bool CoveredByOwnWindow(platform::Desktop& desktop, WindowId game, const Rect& gameRect) {
    // Relies on the windows being listed front to back: the walk stops at the game's window, and
    // whatever follows it counts as lying beneath.
    for (const platform::WindowInfo& w : desktop.TopLevelWindows()) {
        if (w.id == game) {
            return false;
        }
        const Rect r = w.OuterRect();
        // The comparisons are strict, so windows that only share an edge coordinate do not
        // overlap.
        const bool overlaps =
            r.x1 < gameRect.x2 && gameRect.x1 < r.x2 && r.y1 < gameRect.y2 && gameRect.y1 < r.y2;
        if (w.ownProcess && w.visible && !w.minimised && overlaps) {
            return true;
        }
    }
    return false;
}

} // namespace

GameCapture CaptureGameNow() {
    GameCapture capture;
    auto p = platform::OpenPlatform();
    if (!p->available()) {
        capture.error = "no desktop to capture: " + p->problem;
        return capture;
    }
    // The parts are passed by reference, so p has to live until the call returns.
    return CaptureGameFrom(*p->desktop, *p->screen, *p->input, *p->clock);
}

GameCapture CaptureGameFrom(platform::Desktop& desktop, platform::Screen& screen,
                            platform::Input& input, platform::Clock& clock) {
    GameCapture capture;
    Context ctx;
    GameScreen game(ctx, desktop, screen, input, clock);
    if (!game.FindGameWindow()) {
        capture.error = "no game window found: open the game in a browser first";
        return capture;
    }
    const auto info = desktop.Describe(game.gameWindow);
    if (info && CoveredByOwnWindow(desktop, game.gameWindow, info->OuterRect())) {
        capture.error = "the packer's window covers the game: move it aside and capture again";
        return capture;
    }
    game.RefreshWindowCapture(game.gameWindow);
    // The capture is left in the context, and an empty picture there is how a failure shows.
    if (ctx.WindowCapture.empty()) {
        capture.error = "the game window could not be captured";
        return capture;
    }
    capture.picture = std::move(ctx.WindowCapture);
    return capture;
}
