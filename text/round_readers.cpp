#include "text/round_readers.h"

#include <optional>

#include "screen/matching.h"
#include "text/text_recog.h"

namespace {

constexpr int kDigitFont = 2003;
constexpr Colour kDigitInk = 0x000000;
constexpr Colour kPanelWhite = 0xFFFFFF;
constexpr int kDigitTolerance = 5;

std::string PackFolder(const Context& ctx) {
    return ctx.Templates.folder().empty() ? DefaultPackFolder() : ctx.Templates.folder();
}

std::optional<Point> FindStripes(Context& ctx, Point origin) {
    const Rect area{origin.x - 527, origin.y + 281, origin.x - 12, origin.y + 474};
    for (int number : {215, 216})
        if (const Image* stripes = ctx.Templates.Get(number))
            if (auto hit =
                    FindTemplateInRect(ctx.WindowCapture, *stripes, area, ctx.MatchTolerance))
                return hit;
    return std::nullopt;
}

// firstDy: top of the line beside the stripes; centreDy: the centre fallback.
int ReadRoundNumber(Context& ctx, Point origin, int firstDy, int centreDy) {
    const std::optional<Point> stripes = FindStripes(ctx, origin);
    if (!stripes)
        return 0;
    TextRecog recog(ctx.WindowCapture, SharedLetterTable(PackFolder(ctx)));
    recog.Init(kNoWindow, origin.x, origin.y, kDigitFont);
    recog.SetSearchTolerance(ctx.MatchTolerance);
    auto read = [&](const Rect& rect) {
        return TextRecog::ParseNumber(
            recog.ReadText(rect, kDigitInk, kPanelWhite, kDigitTolerance, 1, true));
    };
    const Point f = *stripes;
    int n = read(Rect{f.x + 136, f.y + firstDy, f.x + 355, f.y + firstDy + 23});
    if (n == 0)
        n = read(Rect{origin.x - 53, origin.y + centreDy, origin.x + 57, origin.y + centreDy + 21});
    return n;
}

} // namespace

int ReadRoundTokens(Context& ctx, Point origin) {
    return ReadRoundNumber(ctx, origin, -86, 216);
}

int ReadRoundScore(Context& ctx, Point origin) {
    return ReadRoundNumber(ctx, origin, -111, 191);
}
