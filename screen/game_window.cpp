// Choosing the browser window that shows the game among the desktop's
// top-level windows.

#include "platform/window_rules.h"
#include "screen/game_screen.h"
#include "util/log.h"

namespace {
const Logger kLog("screen");

// Smaller windows cannot hold the game; the limits themselves are too small.
constexpr int kMinimumWidthExclusive = 450;
constexpr int kMinimumHeightExclusive = 400;

// On the screen now, as the user sees it.
bool Shown(const platform::WindowInfo& window) {
    return window.visible && !window.minimised && !window.offDesktop;
}
} // namespace

std::vector<platform::WindowInfo> GameScreen::EnumerateCandidateWindows() {
    std::vector<platform::WindowInfo> candidates;
    for (auto& window : desktop_.TopLevelWindows()) {
        // An overlay that lets clicks through cannot be played, whatever it shows.
        if (!Shown(window) || window.clickThrough || window.title.empty()) {
            continue;
        }
        if (platform::IsExcludedWindow(window)) {
            continue;
        }
        if (window.width <= kMinimumWidthExclusive || window.height <= kMinimumHeightExclusive) {
            continue;
        }
        candidates.push_back(std::move(window));
    }
    return candidates;
}

bool GameScreen::FindGameWindow() {
    gameWindow = kNoWindow;
    const WindowId desktopWindow = desktop_.DesktopWindow();

    if (ctx_.ConfirmedGameWindow != kNoWindow && ctx_.ConfirmedGameWindow != desktopWindow) {
        const auto confirmed = desktop_.Describe(ctx_.ConfirmedGameWindow);
        if (confirmed && Shown(*confirmed)) {
            gameWindow = ctx_.ConfirmedGameWindow;
            return true;
        }
    }

    std::optional<platform::WindowInfo> candidate;
    for (auto& window : EnumerateCandidateWindows()) {
        if (window.id != ctx_.OwnDialogWindow && window.id != desktopWindow) {
            candidate = std::move(window);
            break;
        }
    }
    if (candidate) {
        gameWindow = candidate->id;
    }

    // A known origin ties the game to the window that really shows it there.
    if (OriginSet() && ctx_.ConfirmedGameWindow == kNoWindow && candidate) {
        const Point spot{candidate->origin.x + originX, candidate->origin.y + originY};
        const WindowId under = desktop_.WindowAtPoint(spot);
        if (under != kNoWindow && desktop_.TopLevelAncestor(under) == candidate->id) {
            ctx_.ConfirmedGameWindow = candidate->id;
            kLog.info("game window confirmed: " + candidate->className + " \"" + candidate->title +
                      "\"");
        }
    }
    if (OriginSet() && ctx_.ConfirmedGameWindow != gameWindow) {
        ctx_.ConfirmedGameWindow = kNoWindow;
        gameWindow = kNoWindow;
        return false;
    }
    return gameWindow != kNoWindow;
}
