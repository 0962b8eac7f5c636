#pragma once
// The screen-edge rule every screen backend shares: a capture rectangle may
// reach beyond the screen, and what lies beyond reads black.

#include <algorithm>
#include <optional>
#include <string>

#include "screen/image/image.h"
#include "util/geometry.h"
#include "util/log.h"

namespace platform {

// Sizes `picture` to the inclusive rectangle `wanted`, blackened first when
// part of it lies beyond `screen` (the screen's inclusive bounds), and gives
// the part on the screen, which the caller then grabs. Nothing when no pixel
// is on the screen: the picture is then wholly black, or empty for a
// rectangle without pixels. Nothing either, the picture empty and one log
// line written, when the memory for the picture cannot be had.
inline std::optional<Rect> PrepareCapture(const Rect& wanted, const Rect& screen, Image& picture) {
    if (wanted.x2 < wanted.x1 || wanted.y2 < wanted.y1) {
        picture.Reshape(0, 0);
        return std::nullopt;
    }
    const Rect onScreen{std::max(wanted.x1, screen.x1), std::max(wanted.y1, screen.y1),
                        std::min(wanted.x2, screen.x2), std::min(wanted.y2, screen.y2)};
    if (!picture.TryReshape(wanted.width(), wanted.height())) {
        Logger("platform")
            .error("no memory for a capture of " + std::to_string(wanted.width()) + "x" +
                   std::to_string(wanted.height()) + " pixels");
        return std::nullopt;
    }
    // Wholly on the screen, the grab writes every pixel; otherwise what lies
    // beyond the screen stays black.
    if (onScreen.x1 != wanted.x1 || onScreen.y1 != wanted.y1 || onScreen.x2 != wanted.x2 ||
        onScreen.y2 != wanted.y2) {
        picture.fill(0);
    }
    if (onScreen.x2 < onScreen.x1 || onScreen.y2 < onScreen.y1) {
        return std::nullopt;
    }
    return onScreen;
}

} // namespace platform
