// Screen pixels into the 0..65535 scale of a Windows absolute pointer move.

#include "platform/virtual_screen.h"

#include <algorithm>

namespace platform {
namespace {

// The absolute scale's span: 65536 steps across the axis, 0..65535.
constexpr long long kAbsoluteSpan = 65536;

// The coordinate of the centre of pixel `offset` on an axis `size` pixels
// long; aiming at the centre survives truncation of the system's scaling.
int AbsoluteOnAxis(int offset, int size) {
    if (size < 1) {
        return 0;
    }
    const long long pixel = std::clamp(offset, 0, size - 1);
    return static_cast<int>((2 * pixel + 1) * kAbsoluteSpan / (2LL * size));
}

} // namespace

Point VirtualScreenAbsolute(Point screen, const VirtualScreen& vs) {
    return {AbsoluteOnAxis(screen.x - vs.x, vs.width), AbsoluteOnAxis(screen.y - vs.y, vs.height)};
}

} // namespace platform
