#pragma once
// What the program options dialog shows and writes, without its controls:
// the eight values, their defaults, the rules that keep them consistent
// while the user works, the speed caption, and the save; and the second
// page's values (velmora's own keys), their check and their save. Every
// front end's dialog exchanges these values with its own controls.

#include <array>
#include <cstddef>
#include <string>

#include "platform/stop_key.h"
#include "settings/own_keys.h"

class CConfig;
struct Context;

namespace options {

constexpr int kSpeedMin = 1;
constexpr int kSpeedMax = 10;
constexpr int kDefaultSpeed = 2;
// The play-time list, index 0 to 6 as PlayTime counts it.
constexpr int kPlayTimeCount = 7;
constexpr int kPlayTimeNeverStop = 6;
inline constexpr const char* kPlayTimes[kPlayTimeCount] = {
    "1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
inline constexpr const char* kDefaultSoundFile = "Korvalen.wav";
// The speed group's caption: eight blanks before the number, two after.
inline constexpr const char* kSpeedCaptionFormat = "Play Speed        %d  ";

struct OptionsValues {
    bool alwaysOnTop = true;
    bool alwaysHint = true;
    bool minimizeToTray = false;
    bool alwaysPlayAgain = true;
    // -1 when the list shows no selection.
    int playTime = kPlayTimeNeverStop;
    bool playSoundOnStart = false;
    std::string soundFile = kDefaultSoundFile;
    int playSpeed = kDefaultSpeed;
};

// The caption for slider position speed.
std::string SpeedCaption(int speed);

// The settings in memory as the dialog shows them. A PlaySpeed outside
// 1..10 becomes 2, in ctx too; a PlayTime that is no item shows none (-1).
OptionsValues FromContext(Context& ctx);

// What the Default button shows: hint on, tray off, on top, play again,
// "Never Stop", no sound, "Korvalen.wav", speed 2.
OptionsValues DefaultOptions();

// The play-time list may be chosen only while "Always play again" is
// checked. Unchecking it (wasChecked and now clear) shows "Never Stop".
void PlayAgainRule(OptionsValues& values, bool wasChecked);
// Choosing a play time checks "Always play again": a time only counts
// while the next game starts by itself.
void PlayTimeRule(OptionsValues& values, int chosen);

// Writes all eight settings to config, in the dialog's order. False when
// a write failed (each failure has its log line).
bool SaveOptions(const OptionsValues& values, CConfig& config);

// --- The second page: what velmora adds, read fresh from the file each time.

// A switch of the second page: one check box, one 0/1 key.
struct FlagRow {
    const char* label;
    const char* section;
    const char* key;
    bool defaultOn;
};
// The page's switches, top to bottom; a new switch is one more row here.
inline constexpr FlagRow kFlagRows[] = {
    {"Draw the hint's ring over the game", keys::kVelmoraSection, keys::kHintOverlayKey, false},
    {"Learn from my play", keys::kVelmoraSection, keys::kLearnFromPlayKey, false},
};
constexpr std::size_t kFlagCount = std::size(kFlagRows);

// The pages' tab titles and the line under the pack folder.
inline constexpr const char* kMorePageTitle = "More";
inline constexpr const char* kFirstPageTitle = "Options";
inline constexpr const char* kPackNextStartNote = "A new pack is used from the next start.";
// The caption of the box that refuses a value.
inline constexpr const char* kRefusedCaption = "Options not saved";

struct MoreValues {
    // One per kFlagRows row, in its order.
    std::array<bool, kFlagCount> flags{};
    // Empty: no update server.
    std::string updateServer;
    // A chord ParseKeyChord reads; empty or "none" for no stop key.
    std::string stopKey = platform::kDefaultStopKey;
    // Empty: the pack beside the program.
    std::string packFolder;

    bool operator==(const MoreValues&) const = default;
};

// The second page's values as the file at config holds them now; a missing
// key gives its default.
MoreValues LoadMoreOptions(const CConfig& config);
// What Default shows on the second page: every switch at its row's default,
// no update server, the stop key Ctrl+Alt+S, the pack beside the program.
MoreValues DefaultMoreOptions();
// Whether values may be saved. False, with a sentence for the user in
// *error, for a stop key ParseKeyChord refuses, an update server that is
// not an http:// or https:// address, or a pack folder (taken in
// configFolder when relative) that holds no templates folder.
bool CheckMoreOptions(const MoreValues& values, const std::string& configFolder,
                      std::string* error = nullptr);
// Writes the keys whose value differs from loaded, so a page left alone
// leaves the file as it was. False when a write failed (each has its log line).
bool SaveMoreOptions(const MoreValues& values, const MoreValues& loaded, CConfig& config);

} // namespace options
