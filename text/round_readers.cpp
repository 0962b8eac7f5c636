// The end-of-round numbers: tokens and score, read from the results dialog
// next to the frame stripes, or from the dialog's centre when that reads 0.

#include <optional>

#include "screen/game_screen.h"
#include "screen/image/matching.h"
#include "text/round_number_fields.h"
#include "text/text_recog.h"

namespace {

constexpr int kDigitFont = kRoundDigitFont;
constexpr Colour kDigitInk = kRoundDigitInk;
constexpr Colour kPanelWhite = kRoundPanelWhite;
constexpr int kDigitTolerance = kRoundDigitTolerance;

std::optional<Point> FindStripes(Context& ctx, Point origin) {
    const Rect area = RoundStripesArea(origin);
    for (int number : kRoundStripesTemplates) {
        if (const Image* stripes = ctx.Templates.Get(number)) {
            if (auto hit =
                    FindTemplateInRect(ctx.WindowCapture, *stripes, area, ctx.MatchTolerance)) {
                return hit;
            }
        }
    }
    return std::nullopt;
}

// firstDy: top of the line beside the stripes; centreDy: the centre fallback.
int ReadRoundNumber(GameScreen& game, int firstDy, int centreDy) {
    Context& ctx = game.context();
    const Point origin{game.originX, game.originY};
    const std::optional<Point> stripes = FindStripes(ctx, origin);
    if (!stripes) {
        return 0;
    }
    TextRecog& recog = game.textRecog();
    recog.Init(game.gameWindow, origin.x, origin.y, kDigitFont);
    recog.SetSearchTolerance(ctx.MatchTolerance);
    auto read = [&](const Rect& rect) {
        return TextRecog::ParseNumber(
            recog.ReadText(rect, kDigitInk, kPanelWhite, kDigitTolerance, 1, true));
    };
    const Point f = *stripes;
    int n = read(RoundLineBesideStripes(f, firstDy));
    if (n == 0) {
        n = read(RoundLineInCentre(origin, centreDy));
    }
    return n;
}

} // namespace

TextRecog& GameScreen::textRecog() {
    // The pack folder may have moved since the last read; tables are cached per folder.
    const std::vector<int>& table = SharedLetterTable(ctx_.Templates.folder());
    if (!textRecog_) {
        textRecog_ = std::make_shared<TextRecog>(ctx_.WindowCapture, table);
    } else {
        textRecog_->SetTable(table);
    }
    return *textRecog_;
}

int GameScreen::ReadRoundTokens() {
    return ReadRoundNumber(*this, kTokensBesideStripesDy, kTokensCentreDy);
}

int GameScreen::ReadRoundScore() {
    return ReadRoundNumber(*this, kScoreBesideStripesDy, kScoreCentreDy);
}
