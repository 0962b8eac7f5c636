#pragma once
// The game frame's anchor: the slices of its orange edge the locate step
// searches first, and the test that a match sits on the frame itself.

#include <initializer_list>

#include "screen/image/image.h"

// Tried in this order; the first found is the one tested.
inline constexpr std::initializer_list<int> kFrameAnchorTemplates = {998, 997, 996};
// The per-channel tolerance the slices are searched with.
inline constexpr int kFrameAnchorTolerance = 35;

// True when a slice matched at anchor (centre, capture coordinates) lies on
// the frame: a dark band beside it and the orange edge above or below it,
// the orange counted within tolerance. Parts outside the capture count as
// black.
bool FrameAnchorTest(const Image& capture, Point anchor, int tolerance);
