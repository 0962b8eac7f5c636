#include "settings/program_options_model.h"

#include <cstdio>

#include "settings/config.h"
#include "state/context.h"

namespace options {

std::string SpeedCaption(int speed) {
    char text[64];
    std::snprintf(text, sizeof text, kSpeedCaptionFormat, speed);
    return text;
}

OptionsValues FromContext(Context& ctx) {
    if (ctx.PlaySpeed < kSpeedMin || ctx.PlaySpeed > kSpeedMax) {
        ctx.PlaySpeed = kDefaultSpeed;
    }
    OptionsValues values;
    values.alwaysOnTop = ctx.AlwaysOnTop;
    values.alwaysHint = ctx.AlwaysHint;
    values.minimizeToTray = ctx.MinimizeToTray;
    values.alwaysPlayAgain = ctx.AlwaysPlayAgain;
    values.playTime = ctx.PlayTime >= 0 && ctx.PlayTime < kPlayTimeCount ? ctx.PlayTime : -1;
    values.playSoundOnStart = ctx.PlaySoundOnStart;
    values.soundFile = ctx.SoundFile;
    values.playSpeed = ctx.PlaySpeed;
    return values;
}

OptionsValues DefaultOptions() {
    return OptionsValues{};
}

void PlayAgainRule(OptionsValues& values, bool wasChecked) {
    if (wasChecked && !values.alwaysPlayAgain) {
        values.playTime = kPlayTimeNeverStop;
    }
}

void PlayTimeRule(OptionsValues& values, int chosen) {
    values.playTime = chosen;
    values.alwaysPlayAgain = true;
}

bool SaveOptions(const OptionsValues& values, CConfig& config) {
    bool saved = config.WriteString("SPEED", "PlaySpeed:", std::to_string(values.playSpeed));
    saved &= config.WriteString("GENERAL", "AlwaysHint:", values.alwaysHint ? "1" : "0");
    saved &= config.WriteString("GENERAL", "MinimizeToTray:", values.minimizeToTray ? "1" : "0");
    saved &= config.WriteString("GENERAL", "AlwaysOnTop:", values.alwaysOnTop ? "1" : "0");
    saved &=
        config.WriteString("AUTO-PLAY", "AlwaysPlayAgain:", values.alwaysPlayAgain ? "1" : "0");
    saved &= config.WriteString("AUTO-PLAY", "PlayTime:", std::to_string(values.playTime));
    saved &= config.WriteString("SOUND", "PlaySoundOnStart2:", values.playSoundOnStart ? "1" : "0");
    saved &= config.WriteString("SOUND", "SoundFile:", values.soundFile);
    return saved;
}

} // namespace options
