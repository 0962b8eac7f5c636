#pragma once
// What the program options dialog shows and writes, without its controls:
// the eight values, their defaults, the rules that keep them consistent
// while the user works, the speed caption, and the save. Every front end's
// dialog exchanges these values with its own controls.

#include <string>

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

} // namespace options
