#pragma once
// A ring drawn over the game where the next click will land, so the user sees
// the hint on the game itself. It never takes a click, and the program's own
// captures and window lookups look straight through it.

#include "util/geometry.h"

namespace platform {

// The ring's size limits; a radius outside them is clamped with a log line.
constexpr int kHintRingMinRadiusPx = 6;
constexpr int kHintRingMaxRadiusPx = 256;
// Bright yellow between two dark one-pixel edges reads on light and dark games.
constexpr Colour kHintRingFill = MakeColour(255, 230, 0);
constexpr Colour kHintRingEdge = MakeColour(24, 24, 24);

enum class RingPart { Outside = 1, Edge, Fill };

// What the ring of `radiusPx` draws at offset (dx, dy) from its centre: a
// band 4 px thick inside the radius, its outer and inner pixel Edge, the two
// between Fill; the centre and everything beyond the radius are Outside.
constexpr RingPart RingPartAt(int dx, int dy, int radiusPx) {
    // Twice the distance, squared, against twice the band's bounds, squared,
    // keeps the half-pixel bounds in integers.
    const long long twiceSq =
        4LL * (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy);
    auto within = [&](int twiceInner, int twiceOuter) {
        return twiceSq > static_cast<long long>(twiceInner) * twiceInner &&
               twiceSq <= static_cast<long long>(twiceOuter) * twiceOuter;
    };
    if (!within(2 * radiusPx - 7, 2 * radiusPx + 1)) {
        return RingPart::Outside;
    }
    return within(2 * radiusPx - 5, 2 * radiusPx - 1) ? RingPart::Fill : RingPart::Edge;
}

class HintOverlay {
  public:
    virtual ~HintOverlay() = default;
    // Shows the ring centred on a screen point, `radiusPx` from the centre to
    // its outer edge, above every other window; moves it when already shown.
    // A centre off the screen shows whatever part of the ring is on it.
    virtual void ShowRing(Point screenCentre, int radiusPx) = 0;
    // Removes the ring; nothing happens when it is not shown.
    virtual void Hide() = 0;
    // True while the ring is on the screen.
    virtual bool Visible() const = 0;
};

} // namespace platform
