/*
 * Captures the button area once and searches that copy through FindAllMarked, whose callback tries
 * the skins' templates in order. The callback reads the context's MatchTolerance and keeps a set
 * of templates it has given up on, so later rounds have fewer to try. Finds are relative to the
 * capture and become window coordinates at the end.
 */
#include "engine/collect/continue_buttons.h"

#include <set>

#include "engine/collect/marked_search.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"

namespace {

constexpr int kContinueTolerance = 60;
constexpr int kMarkHalfPx = 1;
// From the word beginning to the middle of its button.
constexpr Point kButtonMiddleOffset{40, 5};

} // namespace

const std::vector<int>& ContinueButtonTemplates() {
    static const std::vector<int> numbers = {176, 297, 298, 300, 299, 320, 339, 357, 378, 435, 441};
    return numbers;
}

void CollectContinueButtons(GameScreen& game) {
    Context& ctx = game.context();
    ctx.ContinueTargets.clear();
    const int x = game.originX;
    const int y = game.originY;
    const Rect area{x - 302, y - 408, x + 339, y + 32};
    Image capture = game.CaptureRegion(game.gameWindow, area);
    ctx.MatchTolerance = kContinueTolerance;
    // A template that failed once fails again after more frames unless some
    // pixel of it is within reach of the pen: only those are tried again.
    std::set<int> goneForGood;
    const auto finds = FindAllMarked(
        capture, kMarkHalfPx,
        [&ctx, &goneForGood](const Image& image) -> std::optional<Point> {
            for (const int number : ContinueButtonTemplates()) {
                if (goneForGood.count(number)) {
                    continue;
                }
                if (auto p =
                        FindTemplateInBitmap(image, ctx.Templates, number, ctx.MatchTolerance)) {
                    return p;
                }
                // A missing template is dropped at once. One that holds the pen colour stays in
                // play, because a frame drawn over another find could complete a match.
                const Image* tmpl = ctx.Templates.Get(number);
                if (!tmpl || CountColourInBitmap(*tmpl, kFramePenColour, ctx.MatchTolerance) == 0) {
                    goneForGood.insert(number);
                }
            }
            // No template matched, which ends the loop in FindAllMarked.
            return std::nullopt;
        },
        "a Continue button");
    for (const Point& p : finds) {
        // A find at (100, 50) gives (x - 302 + 100 + 40, y - 408 + 50 + 5) = (x - 162, y - 353).
        ctx.ContinueTargets.push_back(
            {area.x1 + p.x + kButtonMiddleOffset.x, area.y1 + p.y + kButtonMiddleOffset.y});
    }
    ctx.MatchTolerance = 0;
}
