// One locate step: find the game window, capture it, find the game frame or a
// screen's anchor template, set the game area's origin and the screen class.

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/window_rules.h"
#include "screen/frame_anchor.h"
#include "screen/game_screen.h"
#include "screen/home_icon.h"
#include "screen/page_area.h"
#include "screen/scaled_game.h"
#include "state/game_phase.h"
#include "util/log.h"

namespace {
const Logger kLog("screen");

// A browser must have been in front this long before it gets Ctrl+0, so that
// the keystroke reaches a page that has finished opening.
constexpr std::uint32_t kZoomResetDelayMs = 3000;

// The scaled searches cost a few hundred milliseconds: a lost game is looked
// for at other scales only this often, not at every monitor tick.
constexpr std::uint32_t kScaleCheckPeriodMs = 3000;
// A page that showed no game at any scale costs half a second a look: once
// a window has been watched this long, it is looked at only this often.
constexpr std::uint32_t kScaleCheckEagerMs = 30000;
constexpr std::uint32_t kScaleCheckIdlePeriodMs = 15000;

constexpr int kPageWidth = 848;
constexpr int kPageHeight = 600;

struct VariantOf {
    int templateNumber;
    int variant;
};

struct ClassificationRow {
    std::initializer_list<int> templates;
    int tolerance;
    Point offset;
    int phase;
    std::initializer_list<VariantOf> variants;
};

// Tried in order; inside a row the first template found decides.
const ClassificationRow kClassification[] = {
    {{433}, 25, {0, 0}, kPhaseBluePanel, {}},
    {{331, 332, 390}, 25, {0, 0}, kPhaseOkDialog, {}},
    {{157}, 25, {0, 0}, kPhaseTileBoard, {}},
    {{292}, 25, {0, 0}, kPhaseYesDialog, {}},
    {{170}, 15, {0, 0}, kPhaseContinue, {}},
    {{284, 296, 306, 325, 350, 363, 375, 382, 400, 409, 413, 422, 431},
     25,
     {0, 0},
     kPhaseMiniGame,
     {{306, 2}, {413, 3}, {363, 8}, {375, 9}, {382, 10}, {400, 11}, {409, 12}, {422, 13}}},
    {{307, 308, 309, 310, 311, 322, 341, 359, 370, 399, 427, 437},
     25,
     {-7, -558},
     kPhaseMainYesDialog,
     {}},
    {{175, 297, 298, 299, 300, 320, 339, 357, 373, 378, 435, 441},
     60,
     {0, 0},
     kPhaseMainButton,
     {}},
    {{302, 301, 303, 304, 305, 321, 340, 358, 369, 397, 436},
     50,
     {-700, -33},
     kPhaseScene,
     {{301, 1},
      {302, 2},
      {303, 3},
      {304, 4},
      {305, 5},
      {321, 6},
      {340, 7},
      {358, 8},
      {369, 9},
      {397, 11},
      {436, 14}}},
    {{214}, 25, {0, 0}, kPhaseFrame, {}},
    {{218, 217}, 15, {0, 0}, kPhaseLightBlueBar, {}},
};

// The screens whose marks the scaled-game search takes: the dialogs and
// boards a round opens and closes with. Each mark costs that search a
// look at every scale and phase, so the mini-games' many are left out.
constexpr int kScaledScreenPhases[] = {kPhaseBluePanel, kPhaseOkDialog, kPhaseTileBoard,
                                       kPhaseYesDialog, kPhaseContinue};

const std::vector<ScreenAnchor>& ScreenAnchors() {
    static const std::vector<ScreenAnchor> anchors = [] {
        std::vector<ScreenAnchor> taken;
        for (const auto& row : kClassification) {
            if (std::find(std::begin(kScaledScreenPhases), std::end(kScaledScreenPhases),
                          row.phase) == std::end(kScaledScreenPhases)) {
                continue;
            }
            for (const int number : row.templates) {
                taken.push_back({number, row.tolerance});
            }
        }
        return taken;
    }();
    return anchors;
}

struct ProbeOffset {
    int index;
    Rect offset; // added to (X, Y, X, Y)
};

const ProbeOffset kProbeOffsets[] = {
    {12, {-130, 324, -84, 365}},  {13, {90, 117, 310, 209}},      {14, {6, 85, 70, 132}},
    {15, {-598, 47, 57, 510}},    {16, {-50, -9, 50, 11}},        {17, {-71, 149, 60, 175}},
    {18, {-86, -36, 94, 36}},     {19, {255, -150, 371, -86}},    {20, {17, -1, 120, 21}},
    {21, {98, 84, 316, 223}},     {22, {-8, -18, 88, 17}},        {23, {-427, 296, -12, 474}},
    {24, {-208, -214, 192, 240}}, {25, {-57, -16, 101, 15}},      {26, {42, 124, 375, 216}},
    {27, {-130, 324, -84, 365}},  {28, {682, -14, 741, 9}},       {29, {648, -540, 746, -502}},
    {32, {-363, 439, -325, 471}}, {33, {-465, -549, -443, -527}}, {34, {-493, -552, -471, -530}},
    {35, {142, -551, 182, -533}}, {36, {-24, 18, -4, 38}},
};

constexpr Rect kUnusedProbeRect{0, 10, 0, 10};

} // namespace

void GameScreen::SetProbeRects() {
    ProbeRects.fill(kUnusedProbeRect);
    const int x = originX;
    const int y = originY;
    for (const auto& p : kProbeOffsets) {
        ProbeRects[p.index] = {x + p.offset.x1, y + p.offset.y1, x + p.offset.x2, y + p.offset.y2};
    }
    ctx_.SceneOrigin = {x, y};
}

bool GameScreen::AnchorTest(int ax, int ay) {
    return FrameAnchorTest(ctx_.WindowCapture, {ax, ay}, ctx_.MatchTolerance);
}

void GameScreen::NextSearchSector() {
    ctx_.SearchSector += 1;
    if (ctx_.SearchSector >= 7) {
        ctx_.SearchSector = 1;
    }
    if (ctx_.GameLocated) {
        ctx_.SearchSector = 7;
    }
}

Rect GameScreen::SectorRect(int w, int h) const {
    switch (ctx_.SearchSector) {
    case 1:
        return {0, 0, w / 2, h / 2};
    case 2:
        return {w / 2, 0, w, h / 2};
    case 3:
        return {0, h / 2, w / 2, h};
    case 4:
        return {w / 2, h / 2, w, h};
    case 5:
        return {w / 2 - 30, 0, w / 2 + 30, h};
    case 6:
        return {0, h / 2 - 30, w, h / 2 + 30};
    default: {
        const Point a = ctx_.AnchorPoint;
        return {a.x - 25, a.y - 25, a.x + 25, a.y + 25};
    }
    }
}

void GameScreen::ResetBrowserZoom() {
    ctx_.ZoomResetPending = false;
    const auto info = desktop_.Describe(gameWindow);
    if (!info || !platform::BrowserTraitsOf(*info, desktop_).zoomReset) {
        return;
    }
    kLog.info("zoom reset sent to " + info->className);
    input_.SetKey(platform::Key::Control, true);
    input_.SetKey(platform::Key::Digit0, true);
    input_.SetKey(platform::Key::Digit0, false);
    input_.SetKey(platform::Key::Control, false);
}

void GameScreen::CorrectBrowserSize() {
    const auto info = desktop_.Describe(gameWindow);
    if (!info || !platform::BrowserTraitsOf(*info, desktop_).sizeCorrection) {
        return;
    }
    // A browser with a page window of its own tells the page's size; else
    // the page is measured on the last capture, which must still show this
    // window at its present size.
    std::optional<PageArea> page;
    if (const auto view = platform::ContentViewOf(*info, desktop_)) {
        page = PageArea{view->rect, view->heightFromHomeIcon};
    } else {
        const Image& capture = ctx_.WindowCapture;
        if (capture.width() != info->width + 1 || capture.height() != info->height + 1) {
            return;
        }
        page = FindPageArea(*info, capture);
    }
    if (!page) {
        return;
    }
    const Rect outer = info->OuterRect();
    const int outerW = outer.x2 - outer.x1;
    const int outerH = outer.y2 - outer.y1;
    const int pageW = page->rect.x2 - page->rect.x1;
    const int pageH = page->rect.y2 - page->rect.y1;
    const int wantedH = page->heightFromHomeIcon
                            ? ctx_.HomeIconPoint.y + ctx_.CurrentWindowRect.y1 - page->rect.y1 + 520
                            : kPageHeight;
    const int newW = outerW - pageW + kPageWidth;
    if (pageH != wantedH) {
        kLog.info("page area " + std::to_string(pageW) + "x" + std::to_string(pageH) +
                  ": resizing the browser");
        desktop_.ResizeKeepingPosition(gameWindow, newW + 5, outerH - pageH + wantedH);
    } else if (pageW != kPageWidth) {
        kLog.info("page area " + std::to_string(pageW) + "x" + std::to_string(pageH) +
                  ": resizing the browser");
        desktop_.ResizeKeepingPosition(gameWindow, newW, outerH);
    }
}

bool GameScreen::ClassifyScreen(const Rect& searchRect) {
    for (const auto& row : kClassification) {
        ctx_.MatchTolerance = row.tolerance;
        for (const int number : row.templates) {
            const auto m = FindTemplateInRegion(gameWindow, number, searchRect);
            if (!m) {
                continue;
            }
            ctx_.AnchorPoint = *m;
            originX = m->x + row.offset.x;
            originY = m->y + row.offset.y;
            SetProbeRects();
            ctx_.GamePhase = row.phase;
            for (const auto& v : row.variants) {
                if (v.templateNumber == number) {
                    ctx_.SceneVariant = v.variant;
                }
            }
            return true;
        }
    }
    return false;
}

void GameScreen::LocateFailed() {
    ctx_.CurrentScene = "unknown";
    ctx_.GameLocated = false;
    originX = 0;
    originY = 0;
}

void GameScreen::CheckDeviceScale(std::uint32_t nowMs, const std::string& className,
                                  bool screenAnchors) {
    const bool idle =
        detectedScalePercent_ == 0 && nowMs - ctx_.WindowAcquiredTick >= kScaleCheckEagerMs;
    const std::uint32_t periodMs = idle ? kScaleCheckIdlePeriodMs : kScaleCheckPeriodMs;
    if (scaleChecked_ && nowMs - scaleCheckTickMs_ < periodMs) {
        return;
    }
    scaleChecked_ = true;
    scaleCheckTickMs_ = nowMs;
    const int percent =
        FindScaledGame(ctx_.WindowCapture, ctx_.Templates,
                       screenAnchors ? std::span<const ScreenAnchor>(ScreenAnchors())
                                     : std::span<const ScreenAnchor>())
            .value_or(0);
    if (percent != 0 && percent != detectedScalePercent_) {
        kLog.info(ScaledGameFix(className, percent));
    }
    detectedScalePercent_ = percent;
}

bool GameScreen::LocateGameArea() {
    ctx_.GamePhase = kPhaseNone;
    const std::uint32_t now = clock_.TickMs();
    if (!ctx_.WindowAcquiredTickSet) {
        ctx_.WindowAcquiredTick = now;
        ctx_.WindowAcquiredTickSet = true;
    }
    if (IsPrimaryButtonDown()) {
        return ctx_.GameLocated;
    }
    if (!FindGameWindow()) {
        LocateFailed();
        detectedScalePercent_ = 0;
        return false;
    }
    const auto info = desktop_.Describe(gameWindow);
    if (!info) {
        kLog.debug("the game window vanished during the locate step");
        LocateFailed();
        detectedScalePercent_ = 0;
        return false;
    }

    ctx_.CurrentWindowRect = info->OuterRect();
    const Rect& cur = ctx_.CurrentWindowRect;
    const Rect& prev = ctx_.PreviousWindowRect;
    if (cur.x2 - cur.x1 != prev.x2 - prev.x1 || cur.y2 - cur.y1 != prev.y2 - prev.y1) {
        ctx_.GameLocated = false;
    }
    ctx_.PreviousWindowRect = cur;

    if (gameWindow != ctx_.LastGameWindow) {
        ctx_.GameLocated = false;
        kLog.info("game window: " + info->className + " \"" + info->title + "\"");
        ctx_.ZoomResetPending = true;
        ctx_.WindowAcquiredTick = now;
        // A new window is looked at for a scaled game at once.
        scaleChecked_ = false;
    }

    if (ctx_.ZoomResetPending && desktop_.ForegroundWindow() == gameWindow &&
        now - ctx_.WindowAcquiredTick >= kZoomResetDelayMs) {
        ResetBrowserZoom();
    } else if (ctx_.HomeIconFound && desktop_.IsLive(gameWindow)) {
        CorrectBrowserSize();
    }
    ctx_.LastGameWindow = gameWindow;

    const int w = cur.x2 - cur.x1;
    const int h = cur.y2 - cur.y1;
    NextSearchSector();
    const Rect searchRect = SectorRect(w, h);

    RefreshWindowCapture(gameWindow);

    ctx_.MatchTolerance = kHomeIconTolerance;
    const auto home = FindTemplateFuzzyInRegion(gameWindow, kHomeIconTemplate, HomeIconRect(w),
                                                false, false, kHomeIconPercent);
    ctx_.HomeIconFound = home.has_value();
    if (home) {
        ctx_.HomeIconPoint = *home;
    }

    ctx_.MatchTolerance = kFrameAnchorTolerance;
    ctx_.AnchorInLeftThird = false;
    for (const int number : kFrameAnchorTemplates) {
        const auto anchor = FindTemplateInRegion(gameWindow, number, searchRect);
        if (!anchor) {
            continue;
        }
        ctx_.AnchorPoint = *anchor;
        if (AnchorTest(anchor->x, anchor->y)) {
            // The frame's edge matches at any scale: a larger game is not played.
            // Only the frame and its icon tell it here, lest a screen's mark
            // found in a sampled capture stop a game at 100 %.
            CheckDeviceScale(now, info->className, false);
            if (detectedScalePercent_ != 0) {
                LocateFailed();
                ctx_.MatchTolerance = 0;
                return false;
            }
            ctx_.AnchorInLeftThird = anchor->x < w / 3;
            originX = anchor->x;
            originY = anchor->y;
            SetProbeRects();
            ctx_.GamePhase = kPhaseFrame;
            ctx_.GameLocated = true;
            ctx_.MatchTolerance = 0;
            return true;
        }
        break;
    }

    if (!ClassifyScreen(searchRect)) {
        LocateFailed();
        ctx_.GamePhase = kPhaseNone;
        ctx_.MatchTolerance = 0;
        ctx_.LastActionTick = clock_.TickMs();
        CheckDeviceScale(now, info->className, true);
        return false;
    }
    ctx_.GameLocated = true;
    ctx_.MatchTolerance = 0;
    detectedScalePercent_ = 0;
    return true;
}
