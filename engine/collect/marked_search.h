#pragma once
// Finding every occurrence of something in one capture: each find is framed
// over in the capture, so the next search finds another occurrence.

#include <functional>
#include <optional>
#include <vector>

#include "screen/image/image.h"

// Calls find on capture until it fails, framing (p.x - half, p.y - half)-
// (p.x + half, p.y + half) over each find p; answers the finds in order. A
// find at a point already found (its pixels survived the frame) ends the
// search with one log line naming `what`, instead of finding it forever.
std::vector<Point> FindAllMarked(Image& capture, int half,
                                 const std::function<std::optional<Point>(const Image&)>& find,
                                 const char* what);
