// The home icon search on a capture.

#include "screen/home_icon.h"

#include "screen/image/matching.h"

// Fetches the icon's template from the pack and fuzzy-searches only the strip along the capture's
// right edge; a missing template gives an empty answer.
std::optional<Point> FindHomeIcon(const Image& capture, TemplatePack& pack, int tolerance,
                                  int percent) {
    const Image* tmpl = pack.Get(kHomeIconTemplate);
    if (!tmpl) {
        return std::nullopt;
    }
    return FindTemplateFuzzyInRect(capture, *tmpl, HomeIconRect(capture.width()), tolerance,
                                   percent);
}
