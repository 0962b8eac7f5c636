// The live-desktop diagnostics: which windows the program would try as the
// game, and what it captures of the chosen one. They never click.

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"
#include "util/log.h"

namespace {

constexpr int kNoGameWindow = 1;

// The platform opened on the current display, or the reason it could not be.
std::unique_ptr<platform::Platform> OpenDesktop() {
    logging::SetMinimumLevel(LogLevel::Error); // the answer says what went wrong
    auto p = platform::OpenPlatform();
    if (!p->available()) {
        Fail(p->problem);
        return nullptr;
    }
    return p;
}

// The rectangle around every monitor, which starts left of or above 0,0
// when a monitor lies there; the screen's size from 0,0 when the system
// lists no monitors.
Rect DisplayRect(platform::Platform& p) {
    const std::vector<Rect> monitors = p.desktop->Monitors();
    if (monitors.empty()) {
        const platform::ScreenSize size = p.input->GetScreenSize();
        return {0, 0, size.width - 1, size.height - 1};
    }
    Rect whole = monitors.front();
    for (const Rect& m : monitors) {
        whole = {std::min(whole.x1, m.x1), std::min(whole.y1, m.y1), std::max(whole.x2, m.x2),
                 std::max(whole.y2, m.y2)};
    }
    return whole;
}

} // namespace

int RunWindows(CommandArgs args) {
    if (!args.empty()) {
        return Fail("windows takes no arguments");
    }
    auto p = OpenDesktop();
    if (!p) {
        return kUsageError;
    }
    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    const auto candidates = game.EnumerateCandidateWindows();
    game.FindGameWindow();
    for (const auto& w : candidates) {
        std::printf("%c%llu %d,%d %dx%d class=%s title=%s\n", w.id == game.gameWindow ? '*' : ' ',
                    static_cast<unsigned long long>(w.id), w.origin.x, w.origin.y, w.width,
                    w.height, w.className.c_str(), w.title.c_str());
    }
    return kAnswered;
}

int RunCapture(CommandArgs args) {
    if (args.size() != 1) {
        return Fail("capture takes one argument: the BMP file to write");
    }
    auto p = OpenDesktop();
    if (!p) {
        return kUsageError;
    }
    Context ctx;
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    if (!game.FindGameWindow()) {
        std::fprintf(stderr, "no game window\n");
        return kNoGameWindow;
    }
    const auto info = p->desktop->Describe(game.gameWindow);
    game.RefreshWindowCapture(game.gameWindow);
    if (!info || ctx.WindowCapture.empty()) {
        std::fprintf(stderr, "no game window\n");
        return kNoGameWindow;
    }
    if (!SaveBitmapFile(ctx.WindowCapture, args[0])) {
        Fail("cannot write " + args[0]);
        return kNoGameWindow;
    }
    std::printf("captured %dx%d at %d,%d\n", ctx.WindowCapture.width(), ctx.WindowCapture.height(),
                info->origin.x, info->origin.y);
    return kAnswered;
}

int RunScreen(CommandArgs args) {
    if (args.size() != 1) {
        return Fail("screen takes one argument: the BMP file to write");
    }
    auto p = OpenDesktop();
    if (!p) {
        return kUsageError;
    }
    const Rect whole = DisplayRect(*p);
    const Image picture = p->screen->Capture(whole);
    if (picture.empty()) {
        return Fail("the display gave no picture");
    }
    if (!SaveBitmapFile(picture, args[0])) {
        return Fail("cannot write " + args[0]);
    }
    std::printf("captured the display, %dx%d", picture.width(), picture.height());
    if (whole.x1 != 0 || whole.y1 != 0) {
        std::printf(" at %d,%d", whole.x1, whole.y1);
    }
    std::printf("\n");
    return kAnswered;
}
