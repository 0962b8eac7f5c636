/*
 * Connects the desktop, screen and input of the platform to the recognition code through one
 * shared picture. RefreshWindowCapture fills WindowCapture, and later searches, counts, hashes and
 * crops read it in capture coordinates, so their answers are as old as the last refresh. The
 * desktop window is the exception and is captured live. Searches take their tolerance from
 * MatchTolerance in the Context, which the caller sets beforehand and puts back to 0 afterwards.
 */
#include "screen/game_screen.h"

#include "data/question_file.h"

#include <algorithm>
#include <string>

#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "util/executable.h"
#include "util/log.h"

namespace {
const Logger kLog("screen");

// Far more than a game page and its search margins ever need: a window
// stretched to the window system's limit would cost gigabytes a capture.
constexpr int kMaxWindowCaptureSidePx = 8192;
} // namespace

GameScreen::GameScreen(Context& ctx, platform::Desktop& desktop, platform::Screen& screen,
                       platform::Input& input, platform::Clock& clock)
    : dataFolder(ExecutableDirectory()), ctx_(ctx), desktop_(desktop), screen_(screen),
      input_(input), clock_(clock), mouse_(desktop, input, clock) {}

// Writes to the Context, which therefore has to outlive this object.
GameScreen::~GameScreen() {
    ctx_.WindowCapture = Image();
}

bool GameScreen::IsLocated() const {
    // Zero in either coordinate stands for "not located", so an origin of (0, 700) does not count
    // as found.
    return IsWindowKnown() && originX != 0 && originY != 0;
}

bool GameScreen::IsGameInFront() {
    if (!IsLocated() || desktop_.ForegroundWindow() != gameWindow) {
        return false;
    }
    // Some window managers leave the focus on a window they have minimised.
    const auto info = desktop_.Describe(gameWindow);
    return info && info->visible && !info->minimised;
}

bool GameScreen::BringGameToFront() {
    return desktop_.Activate(gameWindow);
}

bool GameScreen::IsPrimaryButtonDown() {
    // The leading :: reaches the free function; inside the class the bare name would find this
    // member instead. The other forwarding methods below do the same.
    return ::IsPrimaryButtonDown(input_);
}

std::optional<Point> GameScreen::GameWindowPointAt(Point screen) {
    if (!IsWindowKnown()) {
        return std::nullopt;
    }
    // The window under the point may be a child of the game window, so its top-level ancestor is
    // compared. A point where another program's window covers the game gives nothing.
    const WindowId under = desktop_.WindowAtPoint(screen);
    if (under == kNoWindow || desktop_.TopLevelAncestor(under) != gameWindow) {
        return std::nullopt;
    }
    const auto info = desktop_.Describe(gameWindow);
    if (!info) {
        return std::nullopt;
    }
    // With the window at (120, 80), the screen point (500, 300) becomes (380, 220).
    return Point{screen.x - info->origin.x, screen.y - info->origin.y};
}

void GameScreen::CaptureFocus(int x1, int y1, int x2, int y2) {
    ctx_.FocusRect = {x1, y1, x2, y2};
    ctx_.FocusSnapshot = CropBitmap(ctx_.WindowCapture, ctx_.FocusRect);
}

void GameScreen::CaptureCursorArea() {
    const auto cursor = input_.PointerPosition();
    // Without a pointer position the previous cursor picture stays in place.
    if (!cursor) {
        return;
    }
    // Taken live in screen coordinates, not from WindowCapture, so it also works outside the game.
    // Counting both edges it is 76 by 64 pixels.
    ctx_.CursorSnapshot =
        screen_.Capture({cursor->x - 38, cursor->y - 32, cursor->x + 37, cursor->y + 31});
}

void GameScreen::SnapshotPresentProbes(const std::string& signature) {
    const int n = std::min<int>(kProbeCount, static_cast<int>(signature.size()));
    for (int i = 0; i < n; ++i) {
        // A picture already held is kept, so the scan empties the slots it wants retaken
        // beforehand. The probes must have run first, as several move their rectangle onto the
        // element that is cropped here.
        if (signature[i] == kFound && ctx_.ProbeSnapshots[i].empty()) {
            ctx_.ProbeSnapshots[i] = CropBitmap(ctx_.WindowCapture, ProbeRects[i]);
        }
    }
}

void GameScreen::RefreshWindowCapture(WindowId window) {
    const auto info = desktop_.Describe(window);
    if (!info) {
        kLog.debug("the game window vanished before its capture");
        // An empty capture keeps later searches from matching the picture of a window that is
        // gone.
        ctx_.WindowCapture = Image();
        return;
    }
    // The outer rectangle's right and bottom edges are both taken, as the
    // window system reports them.
    const Rect outer = info->OuterRect();
    Rect wanted = outer;
    // Both edges count, hence the minus 1: from x1 = 100 the last column is 8291, which makes 8192
    // columns.
    wanted.x2 = std::min(wanted.x2, wanted.x1 + kMaxWindowCaptureSidePx - 1);
    wanted.y2 = std::min(wanted.y2, wanted.y1 + kMaxWindowCaptureSidePx - 1);
    const Point outerSize{outer.width(), outer.height()};
    // Compared by size alone, so moving an oversized window does not log again but resizing it
    // does.
    if (wanted != outer && cutCaptureLoggedFor_ != outerSize) {
        kLog.info("the game window is " + std::to_string(info->width) + "x" +
                  std::to_string(info->height) + " pixels: its capture is cut to the top-left " +
                  std::to_string(wanted.width()) + "x" + std::to_string(wanted.height()));
    }
    // Cleared once the window fits, so that growing to the same size later is logged again.
    cutCaptureLoggedFor_ = wanted != outer ? outerSize : Point{};
    NoteOffScreenPart(outer);
    screen_.CaptureWindowInto(window, wanted, ctx_.WindowCapture);
}

void GameScreen::NoteOffScreenPart(const Rect& outer) {
    // The outer rectangle's right and bottom edges lie one past its pixels.
    const Rect last{outer.x1, outer.y1, outer.x2 - 1, outer.y2 - 1};
    const std::vector<Rect> monitors = desktop_.Monitors();
    // The four corners stand for the whole window; they may lie on different monitors.
    const bool whollySeen = platform::OnSomeMonitor({last.x1, last.y1}, monitors) &&
                            platform::OnSomeMonitor({last.x2, last.y1}, monitors) &&
                            platform::OnSomeMonitor({last.x1, last.y2}, monitors) &&
                            platform::OnSomeMonitor({last.x2, last.y2}, monitors);
    if (whollySeen) {
        // Forgets the last place, so leaving the screen again at the same spot is logged anew.
        offScreenLoggedFor_.reset();
        return;
    }
    // Position and size both count here, so a window dragged along the edge is logged at each new
    // place.
    if (offScreenLoggedFor_ == outer) {
        return;
    }
    offScreenLoggedFor_ = outer;
    kLog.warning("the game window at " + std::to_string(outer.x1) + "," + std::to_string(outer.y1) +
                 " (" + std::to_string(outer.width()) + "x" + std::to_string(outer.height()) +
                 ") reaches beyond the screen's edge: only its part on a monitor is captured, "
                 "and nothing is pressed on the rest");
}

Image GameScreen::CaptureRegion(WindowId window, const Rect& rect) {
    // The handle only tells the desktop from the rest: for another window the crop comes from
    // WindowCapture, whichever window is passed.
    if (window == desktop_.DesktopWindow()) {
        return screen_.Capture(rect);
    }
    return CropBitmap(ctx_.WindowCapture, rect);
}

std::optional<Point> GameScreen::FoundWithPens(WindowId window, const Image& tmpl, const Rect& rect,
                                               std::optional<Point> found, bool drawMatch,
                                               bool drawRect) {
    if (drawRect) {
        screen_.DrawFrameOnWindow(window, rect, kFramePenColour);
    }
    if (drawMatch && found) {
        // A match is reported by its centre, so the frame reaches half the template's size each
        // way: a 40 by 20 template found at (100, 50) is framed from (80, 40) to (120, 60).
        const int hw = tmpl.width() / 2;
        const int hh = tmpl.height() / 2;
        screen_.DrawFrameOnWindow(
            window, {found->x - hw, found->y - hh, found->x + hw, found->y + hh}, kMatchPenColour);
    }
    return found;
}

std::optional<Point> GameScreen::FindBitmapInRegion(WindowId window, const Image& tmpl,
                                                    const Rect& rect, bool drawMatch,
                                                    bool drawRect) {
    // The game window's searches read the capture in place instead of copying the region.
    std::optional<Point> found;
    if (window == desktop_.DesktopWindow()) {
        found = FindTemplate(CaptureRegion(window, rect), tmpl, ctx_.MatchTolerance);
        if (found) {
            // The desktop search runs on a cut-out and answers relative to its corner: 15 in a
            // region starting at x = 200 means 215. The search in the other branch already answers
            // in capture coordinates.
            found->x += rect.x1;
            found->y += rect.y1;
        }
    } else {
        found = FindTemplateInRect(ctx_.WindowCapture, tmpl, rect, ctx_.MatchTolerance);
    }
    return FoundWithPens(window, tmpl, rect, found, drawMatch, drawRect);
}

std::optional<Point> GameScreen::FindTemplateInRegion(WindowId window, int number, const Rect& rect,
                                                      bool drawMatch, bool drawRect) {
    const Image* tmpl = ctx_.Templates.Get(number);
    // A template that is not there looks to the caller like one that was not found, and no frame
    // is drawn.
    if (!tmpl) {
        return std::nullopt;
    }
    return FindBitmapInRegion(window, *tmpl, rect, drawMatch, drawRect);
}

std::optional<Point> GameScreen::FindTemplateFuzzyInRegion(WindowId window, int number,
                                                           const Rect& rect, bool drawMatch,
                                                           bool drawRect, int percent) {
    const Image* tmpl = ctx_.Templates.Get(number);
    if (!tmpl) {
        return std::nullopt;
    }
    std::optional<Point> found;
    if (window == desktop_.DesktopWindow()) {
        found = FindTemplateFuzzy(CaptureRegion(window, rect), *tmpl, ctx_.MatchTolerance, percent);
        if (found) {
            found->x += rect.x1;
            found->y += rect.y1;
        }
    } else {
        // The cut-out serves only as the memo's key; the search itself reads WindowCapture.
        Image region = CropBitmap(ctx_.WindowCapture, rect);
        FuzzyMemo& m = fuzzyMemo_;
        // The memo holds one search and answers it again while template, tolerance, percentage,
        // rectangle and pixels are all unchanged. The template is compared as an image, not by
        // number, so a replaced template is searched afresh.
        if (m.tmpl == *tmpl && m.tolerance == ctx_.MatchTolerance && m.percent == percent &&
            m.rect == rect && m.region == region) {
            found = m.found;
        } else {
            found = FindTemplateFuzzyInRect(ctx_.WindowCapture, *tmpl, rect, ctx_.MatchTolerance,
                                            percent);
            // A search that found nothing is remembered as well. Searching for two templates in
            // turn overwrites the memo each time.
            m = {*tmpl, ctx_.MatchTolerance, percent, rect, std::move(region), found};
        }
    }
    return FoundWithPens(window, *tmpl, rect, found, drawMatch, drawRect);
}

int GameScreen::CountColour(WindowId window, Colour colour, const Rect& rect, int tolerance) {
    if (window == desktop_.DesktopWindow()) {
        return CountColourInBitmap(CaptureRegion(window, rect), colour, tolerance);
    }
    return CountColourInRect(ctx_.WindowCapture, colour, rect, tolerance);
}

std::uint32_t GameScreen::RegionHash(WindowId window, const Rect& rect, bool drawRect) {
    if (drawRect) {
        screen_.DrawFrameOnWindow(window, rect, kFramePenColour);
    }
    // For the game window the hash comes from the stored capture, so the frame just drawn on the
    // screen does not alter it.
    return BitmapHash(CaptureRegion(window, rect));
}

std::string GameScreen::RegionSceneId(const Rect& rect) {
    return ::RegionSceneId(ctx_.WindowCapture, rect);
}

std::string GameScreen::RegionFingerprint(const Rect& rect, Colour colour) {
    return ::RegionFingerprint(ctx_.WindowCapture, rect, colour);
}

std::string GameScreen::SliceColourCounts(const Rect& rect, Colour colour, int tolerance) {
    return ::SliceColourCounts(ctx_.WindowCapture, rect, colour, tolerance);
}

void GameScreen::DrawFrameOnWindow(WindowId window, const Rect& rect) {
    screen_.DrawFrameOnWindow(window, rect, kFramePenColour);
}

bool GameScreen::PointInWindow(WindowId window, int x, int y) {
    const auto info = desktop_.Describe(window);
    // The far edges are outside: in a window 800 wide, x runs from 0 to 799. A window that cannot
    // be described contains no point.
    return info && x >= 0 && y >= 0 && x < info->width && y < info->height;
}

bool GameScreen::LoadQuestions(const std::string& folder) {
    // Waits during loading go through clock_, so they follow whichever clock the object was built
    // with.
    return ::LoadQuestions(ctx_, folder, questionsLoaded,
                           [this](unsigned delayMs) { clock_.SleepMs(static_cast<int>(delayMs)); });
}
