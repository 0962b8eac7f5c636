#pragma once
// Velmora's own keys in Korvalen.ini, beside the eight user settings: the
// loader, the options dialog's second page and the update read the same names.

namespace keys {

inline constexpr const char* kVelmoraSection = "VELMORA";
// 0 or 1: the hint's ring also drawn over the game. Off by default.
inline constexpr const char* kHintOverlayKey = "HintOverlay:";
// A key chord ("Ctrl+Alt+S"); empty or "none" turns the stop key off.
inline constexpr const char* kStopKeyKey = "StopKey:";
// The folder of the template pack; empty: the pack beside the program.
inline constexpr const char* kPackKey = "Pack:";
// 0 or 1: the player's own finds become question records. Off by default.
inline constexpr const char* kLearnFromPlayKey = "LearnFromPlay:";

inline constexpr const char* kUpdateSection = "UPDATE";
// The update server's base address; empty means no update server.
inline constexpr const char* kUpdateServerKey = "Server:";

} // namespace keys
