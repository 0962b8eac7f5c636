#pragma once
// The action codes the engine hands to action execution. Codes 0 to 36 press
// the element the scan found at that signature position.

#include <cstdint>
#include <vector>

#include "state/signature.h"

using ActionList = std::vector<std::int32_t>;

// Left-click FirstTarget (every non-empty target in phase 14).
constexpr std::int32_t ActionClickTargets = 37;
// Move from FirstTarget to SecondTarget: a drag or two clicks by phase.
constexpr std::int32_t ActionMove = 38;
// The Menu button's signature position, pressed by the stuck and idle rules.
constexpr std::int32_t kMenuButtonPosition = kPosMenuButton;
