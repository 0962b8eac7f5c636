#include "tools/packer/game_capture.h"

#include "platform/platform.h"
#include "screen/game_screen.h"

GameCapture CaptureGameNow() {
    GameCapture capture;
    auto p = platform::OpenPlatform();
    if (!p->available()) {
        capture.error = "no desktop to capture: " + p->problem;
        return capture;
    }
    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    if (!game.FindGameWindow()) {
        capture.error = "no game window found: open the game in a browser first";
        return capture;
    }
    game.RefreshWindowCapture(game.gameWindow);
    if (ctx.WindowCapture.empty()) {
        capture.error = "the game window could not be captured";
        return capture;
    }
    capture.picture = std::move(ctx.WindowCapture);
    return capture;
}
