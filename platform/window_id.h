#pragma once
// The window system's handle of a top-level window, as the core sees it.

#include <cstdint>

using WindowId = std::uint64_t;
constexpr WindowId kNoWindow = 0;
