#pragma once
// Where the user left velmora's window, kept in Korvalen.ini under
// [VELMORA] as WindowX:, WindowY: (the outer window's top-left corner in
// screen pixels) and Collapsed: (1 when collapsed), so a restart opens it
// there again.

#include <optional>
#include <string>

#include "util/geometry.h"

namespace play {

struct SavedPlacement {
    // Nullopt when either coordinate was never written: a first start.
    std::optional<Point> corner;
    bool collapsed = false;
};

// The placement kept in the settings file at `iniPath`; a missing file or
// key gives a first start, expanded.
SavedPlacement LoadPlacement(const std::string& iniPath);

// Writes `placement` to the settings file at `iniPath`, its corner only when
// it has one. False, with a log line, when the file cannot be written.
bool SavePlacement(const std::string& iniPath, const SavedPlacement& placement);

} // namespace play
