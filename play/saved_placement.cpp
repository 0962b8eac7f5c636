/*
 * Stores the window placement as text values through CConfig, treating the two coordinates as a
 * pair and the collapsed flag separately.
 */
#include "play/saved_placement.h"

#include <cstdlib>

#include "settings/config.h"

namespace play {

namespace {

constexpr const char* kSection = "VELMORA";
constexpr const char* kXKey = "WindowX:";
constexpr const char* kYKey = "WindowY:";
constexpr const char* kCollapsedKey = "Collapsed:";

} // namespace

SavedPlacement LoadPlacement(const std::string& iniPath) {
    const CConfig config(iniPath);
    SavedPlacement placement;
    const std::string x = config.GetString(kSection, kXKey, "");
    const std::string y = config.GetString(kSection, kYKey, "");
    if (!x.empty() && !y.empty()) {
        // atoi accepts negative coordinates and turns text without a leading number into 0, so
        // "-8" and "abc" give the corner (-8, 0).
        placement.corner = Point{std::atoi(x.c_str()), std::atoi(y.c_str())};
    }
    placement.collapsed = config.GetInt(kSection, kCollapsedKey, 0) != 0;
    return placement;
}

bool SavePlacement(const std::string& iniPath, const SavedPlacement& placement) {
    CConfig config(iniPath);
    bool written = true;
    if (placement.corner) {
        // CConfig logs a failed write itself.
        written = config.WriteString(kSection, kXKey, std::to_string(placement.corner->x)) &&
                  config.WriteString(kSection, kYKey, std::to_string(placement.corner->y));
    }
    // This write stands before the && so that the flag is still saved after a failed corner write,
    // while the result stays false.
    return config.WriteString(kSection, kCollapsedKey, placement.collapsed ? "1" : "0") && written;
}

} // namespace play
