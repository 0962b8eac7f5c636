#pragma once
// Where the play loop's hint meets the ring drawn over the game: the hint's
// target, in the game window's coordinates, becomes a ring on the screen when
// the user switched HintOverlay on. Every front end calls these.

#include "platform/platform.h"
#include "util/geometry.h"

struct Context;

// Radius of the hint ring, from its centre to its outer edge.
constexpr int kHintRingRadiusPx = 18;

// Shows the ring around `windowTarget`, a point relative to the top-left
// corner of the game window's outer rectangle (the frame the clicks count
// from), at that window's current place. True when the ring is shown. With
// HintOverlay off, or with no live game window (logged), any ring is hidden
// and the answer is false.
bool ShowHintRing(platform::Platform& platform, Context& ctx, Point windowTarget);

// Removes the ring; nothing happens when none is shown.
void HideHintRing(platform::Platform& platform);

// After a monitor tick or a hint: the ring follows the hint's first target
// while play is off and the game is located; otherwise it is hidden.
void UpdateHintRing(platform::Platform& platform, Context& ctx);
