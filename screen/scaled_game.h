#pragma once
// Telling a game drawn at a browser device scale other than 100 %: the
// game frame's anchor, and the anchors of the game's screens, are sought in
// the window's capture scaled back down by each common scale. Only
// detection; nothing is played at a scaled size.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "screen/image/image.h"
#include "screen/image/template_pack.h"

// The device scales tried, in percent, in this order.
inline constexpr std::array<int, 3> kDeviceScalesPercent = {125, 150, 200};
// Tolerance of the anchor search in a scaled-down capture: the column where
// the frame's orange meets its yellow comes back as a blend of the two.
inline constexpr int kScaledAnchorTolerance = 64;
// The home icon's search there: its white-on-navy edges come back blended
// too, yet at a wrong scale a tenth of its pixels is far exceeded.
inline constexpr int kScaledHomeIconTolerance = 80;
inline constexpr int kScaledHomeIconPercent = 10;

// A template that marks one of the game's screens, with the per-channel
// tolerance it is searched with.
struct ScreenAnchor {
    int templateNumber = 0;
    int tolerance = 0;
};

// The device scale (125, 150 or 200) at which capture, once scaled down by
// it, shows the game frame's anchor on the frame and the home icon, or, once
// sampled back at that scale from any pixel phase, one of screenAnchors;
// nothing when the frame and icon are found at 100 %, nothing is found at
// any of the scales, or the capture is empty. Missing templates are not
// found.
std::optional<int> FindScaledGame(const Image& capture, TemplatePack& pack,
                                  std::span<const ScreenAnchor> screenAnchors = {});

// The status line for a game seen at percent:
// "Game drawn at <percent> %: set the browser's scale to 100 %".
std::string ScaledGameStatus(int percent);

// What to change in the browser of window class className (Chromium,
// Firefox, or both when the class names neither) so that it draws the page
// at 100 %, as one log line.
std::string ScaledGameFix(const std::string& className, int percent);
