// The element probes: is this button or marker visible where the screen puts
// it? Several move their own rectangle onto what they found, so that a later
// click or snapshot uses the element's real place.

#include <initializer_list>
#include <optional>

#include "screen/game_screen.h"

namespace {

// Sets the search tolerance for the probe's life and leaves it at 0 on every
// path out, as every search caller must.
class ToleranceScope {
  public:
    ToleranceScope(Context& ctx, int tolerance) : ctx_(ctx) { ctx_.MatchTolerance = tolerance; }
    ~ToleranceScope() { ctx_.MatchTolerance = 0; }
    ToleranceScope(const ToleranceScope&) = delete;
    ToleranceScope& operator=(const ToleranceScope&) = delete;
    void Set(int tolerance) { ctx_.MatchTolerance = tolerance; }

  private:
    Context& ctx_;
};

// The first template of the list found in rect, tried in order.
std::optional<Point> FirstFound(GameScreen& game, std::initializer_list<int> numbers,
                                const Rect& rect) {
    for (const int number : numbers) {
        if (auto m = game.FindTemplateInRegion(game.gameWindow, number, rect)) {
            return m;
        }
    }
    return std::nullopt;
}

Rect Around(Point m, int left, int top, int right, int bottom) {
    return {m.x + left, m.y + top, m.x + right, m.y + bottom};
}

// The skin variants of one button, in the order they are tried.
constexpr std::initializer_list<int> kConfirmWords = {273, 279};
constexpr std::initializer_list<int> kYesVariants = {281, 316, 317, 318, 319, 324,
                                                     343, 361, 372, 379, 398, 440};
constexpr std::initializer_list<int> kMainVariants = {279, 312, 313,  314, 315, 323,
                                                      342, 360, 1042, 380, 438, 442};
constexpr std::initializer_list<int> kMenuVariants = {237, 344, 345, 346, 347, 348,
                                                      349, 362, 374, 381, 439};
constexpr std::initializer_list<int> kMiniGameMarks = {285, 338, 352, 365, 385, 401, 407, 415};
constexpr int kMiniGameMarkVariant13 = 425;
constexpr int kMiniGameVariantWithExtraMark = 13;
constexpr std::initializer_list<int> kFrameEdgeSlices = {215, 216};
constexpr std::initializer_list<int> kFrameAnchors = {998, 997, 996};
constexpr int kOkWord = 273;

} // namespace

char GameScreen::ProbeMarker() {
    ToleranceScope tolerance(ctx_, 25);
    const auto m = FirstFound(*this, {434}, ProbeRects[kPosMarkerRect]);
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosMarkerRect] = Around(*m, -20, -13, 101, 12);
    return kFound;
}

char GameScreen::ProbeTile() {
    ToleranceScope tolerance(ctx_, 25);
    return FirstFound(*this, {293}, ProbeRects[kPosTile]) ? kFound : kAbsent;
}

char GameScreen::ProbeConfirmButton() {
    ToleranceScope tolerance(ctx_, 50);
    auto m = FirstFound(*this, kConfirmWords, ProbeRects[kPosConfirmButton]);
    if (!m) {
        tolerance.Set(60);
        m = FirstFound(*this, kYesVariants, ProbeRects[kPosConfirmButton]);
    }
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosConfirmButton] = Around(*m, -37, -10, 37, 10);
    return kFound;
}

char GameScreen::ProbeMainButton() {
    ToleranceScope tolerance(ctx_, 60);
    const auto m = FirstFound(*this, kMainVariants, ProbeRects[kPosMainButton]);
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosMainButton] = Around(*m, -50, -13, 70, 13);
    return kFound;
}

char GameScreen::ProbeOkButton() {
    ToleranceScope tolerance(ctx_, 40);
    const int x = originX;
    const int y = originY;
    // Where the OK button sits on the dialogs that do not use its usual place.
    const Rect fallbacks[] = {
        {x + 532, y - 271, x + 693, y - 196},
        {x + 518, y - 176, x + 676, y - 112},
        {x + 98, y - 275, x + 248, y - 205},
        {x + 452, y - 354, x + 631, y - 283},
    };
    auto m = FirstFound(*this, {kOkWord}, ProbeRects[kPosOkButton]);
    for (const Rect& place : fallbacks) {
        if (m) {
            break;
        }
        ProbeRects[kPosOkButton] = place;
        m = FirstFound(*this, {kOkWord}, place);
    }
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosOkButton] = Around(*m, -34, -8, 34, 8);
    return kFound;
}

char GameScreen::ProbeBlueStrip() {
    ctx_.MenuLatch = false;
    ToleranceScope tolerance(ctx_, 25);
    const auto m = FirstFound(*this, {219, 220}, ProbeRects[kPosBlueStrip]);
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosBlueStrip] = Around(*m, 13, -8, 69, 10);
    return kFound;
}

char GameScreen::ProbeDialogOk() {
    ToleranceScope tolerance(ctx_, 50);
    const auto m = FirstFound(*this, {173, 332, 390}, ProbeRects[kPosDialogOk]);
    if (!m) {
        return kAbsent;
    }
    ProbeRects[kPosDialogOk] = Around(*m, -31, -12, 31, 12);
    return kFound;
}

char GameScreen::ProbeContinueButton() {
    ctx_.MenuLatch = false;
    ToleranceScope tolerance(ctx_, 25);
    return FirstFound(*this, {171}, ProbeRects[kPosContinueButton]) ? kFound : kAbsent;
}

char GameScreen::ProbeFrameEdgeFrom23() {
    ctx_.MenuLatch = false;
    ToleranceScope tolerance(ctx_, 25);
    if (const auto m = FirstFound(*this, kFrameEdgeSlices, ProbeRects[kPosFrameEdgeRect])) {
        ProbeRects[kPosFrameEdge] = Around(*m, 23, -8, 85, 9);
        return kFound;
    }
    // The edge slice is gone: look for the game frame's anchor near the origin.
    tolerance.Set(35);
    ProbeRects[kPosFrameEdge] = {originX - 82, originY - 66, originX + 216, originY + 86};
    const auto m = FirstFound(*this, kFrameAnchors, ProbeRects[kPosFrameEdge]);
    if (!m || !AnchorTest(m->x, m->y)) {
        return kAbsent;
    }
    ProbeRects[kPosFrameEdge] = Around(*m, 30, -12, 152, 15);
    return kFound;
}

char GameScreen::ProbeMiniGameMark() {
    ToleranceScope tolerance(ctx_, 25);
    if (FirstFound(*this, kMiniGameMarks, ProbeRects[kPosMiniGameMark])) {
        return kFound;
    }
    if (ctx_.SceneVariant == kMiniGameVariantWithExtraMark &&
        FirstFound(*this, {kMiniGameMarkVariant13}, ProbeRects[kPosMiniGameMark])) {
        return kFound;
    }
    return kAbsent;
}

char GameScreen::ProbeMenuButton() {
    // The Menu button only matters to a player who plays on his own.
    if (!ctx_.AutoPlayOn) {
        ctx_.MenuIdleCount = 0;
        ctx_.MatchTolerance = 0;
        return kAbsent;
    }
    ToleranceScope tolerance(ctx_, 50);
    const auto m = FirstFound(*this, kMenuVariants, ProbeRects[kPosMenuButton]);
    if (!m) {
        ctx_.MenuIdleCount = 0;
        return kAbsent;
    }
    ProbeRects[kPosMenuButton] = Around(*m, -28, -7, 28, 7);
    return kFound;
}

char GameScreen::ProbeLetterO() {
    ToleranceScope tolerance(ctx_, 25);
    return FirstFound(*this, {265}, ProbeRects[kPosLetterO]) ? kFound : kAbsent;
}
