// The scaled-down searches of the frame anchor and the texts that tell the user.

#include "screen/scaled_game.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "screen/frame_anchor.h"
#include "screen/home_icon.h"
#include "screen/image/downscale.h"
#include "screen/image/matching.h"

namespace {

constexpr double kPercentPerUnit = 100.0;
// A page zoom of 100 %, and the zoom that undoes a scale: 100 % of 100 % / scale.
constexpr int kZoomWhole = 100;

// The first slice found anywhere in picture that passes the frame test.
bool HasFrameAnchor(const Image& picture, TemplatePack& pack, int tolerance) {
    for (const int number : kFrameAnchorTemplates) {
        const Image* tmpl = pack.Get(number);
        if (!tmpl) {
            continue;
        }
        const auto found = FindTemplate(picture, *tmpl, tolerance);
        if (found) {
            return FrameAnchorTest(picture, *found, tolerance);
        }
    }
    return false;
}

// The frame's edge looks alike at every scale; the icon's shape does not.
bool HasHomeIcon(const Image& picture, TemplatePack& pack) {
    return FindHomeIcon(picture, pack, kScaledHomeIconTolerance, kScaledHomeIconPercent)
        .has_value();
}

// Device pixels after which the pixel grid of a page drawn at percent
// repeats: 5 at 125 % (4 page pixels), 3 at 150 %, 2 at 200 %.
int PeriodPx(int percent) {
    return percent / std::gcd(percent, static_cast<int>(kPercentPerUnit));
}

bool HasScreenAnchor(const Image& picture, TemplatePack& pack,
                     std::span<const ScreenAnchor> anchors) {
    for (const ScreenAnchor& anchor : anchors) {
        const Image* tmpl = pack.Get(anchor.templateNumber);
        if (tmpl && FindTemplate(picture, *tmpl, anchor.tolerance)) {
            return true;
        }
    }
    return false;
}

// A pixelated page sampled back from a phase one pixel off its own still
// comes back whole, so every other phase of the grid is enough.
constexpr int kPhaseStepPx = 2;

// The page's pixels begin where the browser's own bar ends, at any phase of
// the scale's grid.
bool HasSampledScreenAnchor(const Image& capture, TemplatePack& pack, int percent,
                            std::span<const ScreenAnchor> anchors) {
    const int period = PeriodPx(percent);
    for (int y = 0; y < period; y += kPhaseStepPx) {
        for (int x = 0; x < period; x += kPhaseStepPx) {
            const Image back = DownscaleBySampling(capture, percent / kPercentPerUnit, {x, y});
            if (HasScreenAnchor(back, pack, anchors)) {
                return true;
            }
        }
    }
    return false;
}

bool Contains(std::string text, const std::string& part) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(part) != std::string::npos;
}

// Ctrl+0, which velmora sends a newly found browser, returns to the default
// zoom: a zoom-out must be made the default to last.
std::string ChromiumFix(int percent) {
    return "Chromium: start it without --force-device-scale-factor, or set the desktop's "
           "display scale to 100 %, or set its default page zoom (Settings, Appearance) to " +
           std::to_string((kZoomWhole * kZoomWhole + percent / 2) / percent) + " %";
}

const char* const kFirefoxFix = "Firefox: set layout.css.devPixelsPerPx to 1.0 in about:config";

} // namespace

std::optional<int> FindScaledGame(const Image& capture, TemplatePack& pack,
                                  std::span<const ScreenAnchor> screenAnchors) {
    // At 100 % the frame's edge alone would also match a larger frame.
    if (capture.empty() ||
        (HasFrameAnchor(capture, pack, kFrameAnchorTolerance) && HasHomeIcon(capture, pack))) {
        return std::nullopt;
    }
    for (const int percent : kDeviceScalesPercent) {
        const Image down = DownscaleByArea(capture, percent / kPercentPerUnit);
        if (HasFrameAnchor(down, pack, kScaledAnchorTolerance) && HasHomeIcon(down, pack)) {
            return percent;
        }
        if (!screenAnchors.empty() &&
            HasSampledScreenAnchor(capture, pack, percent, screenAnchors)) {
            return percent;
        }
    }
    return std::nullopt;
}

std::string ScaledGameStatus(int percent) {
    return "Game drawn at " + std::to_string(percent) + " %: set the browser's scale to 100 %";
}

std::string ScaledGameFix(const std::string& className, int percent) {
    const std::string head = "the game is drawn at " + std::to_string(percent) +
                             " % of its size, where velmora finds nothing; ";
    if (Contains(className, "firefox") || Contains(className, "mozilla")) {
        return head + kFirefoxFix;
    }
    if (Contains(className, "chrom")) {
        return head + ChromiumFix(percent);
    }
    return head + ChromiumFix(percent) + "; " + kFirefoxFix;
}
