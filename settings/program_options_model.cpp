/*
 * Moves option values between the running Context, the dialog's two pages and the settings file.
 * The first page is filled from memory by FromContext, kept consistent by the two play rules while
 * the user works, and written whole by SaveOptions. The second page is filled from the file by
 * LoadMoreOptions. SaveMoreOptions checks nothing itself, so CheckMoreOptions has to pass first,
 * and it needs the values as loaded to find what changed. Neither save updates Context.
 */
#include "settings/program_options_model.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "settings/config.h"
#include "state/context.h"
#include "util/executable.h"

namespace options {

std::string SpeedCaption(int speed) {
    // The fixed text takes 20 characters and an int at most 11, so 64 bytes hold any speed.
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
    // Unlike the speed, an out-of-range PlayTime is not corrected in ctx: 7 stays 7 there and
    // becomes -1 here, which SaveOptions writes as it stands unless a rule replaces it.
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
    // Only the change from checked to clear counts; a box that was already clear, or is being
    // checked, leaves the play time alone.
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
    // The results are joined with &= and not &&, so one failed write does not keep the later keys
    // from being written.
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

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank-only text must end here, because substr throws when its start is npos.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A backward search from position 0 can match only at the very start, so the rest of text is
    // not searched.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

MoreValues LoadMoreOptions(const CConfig& config) {
    MoreValues values;
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        const FlagRow& row = kFlagRows[i];
        // Any non-zero number reads as on, so 2 in the file shows a checked box.
        values.flags[i] = config.GetInt(row.section, row.key, row.defaultOn ? 1 : 0) != 0;
    }
    values.updateServer = config.GetString(keys::kUpdateSection, keys::kUpdateServerKey, "");
    values.stopKey =
        config.GetString(keys::kVelmoraSection, keys::kStopKeyKey, platform::kDefaultStopKey);
    values.packFolder = config.GetString(keys::kVelmoraSection, keys::kPackKey, "");
    return values;
}

MoreValues DefaultMoreOptions() {
    MoreValues values;
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        values.flags[i] = kFlagRows[i].defaultOn;
    }
    return values;
}

bool CheckMoreOptions(const MoreValues& values, const std::string& configFolder,
                      std::string* error) {
    // Each check returns at its first refusal, so the user sees one reason at a time: stop key,
    // then server, then pack.
    const auto refuse = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    std::string why;
    if (!platform::ParseKeyChord(values.stopKey, &why)) {
        return refuse("The " + why + ". Write it like Ctrl+Alt+S, or none for no stop key.");
    }
    const std::string server = Trimmed(values.updateServer);
    // A blank inside the address is refused too, with the same message; an empty or blank-only
    // server passes.
    if (!server.empty() && (!(StartsWith(server, "http://") || StartsWith(server, "https://")) ||
                            server.find_first_of(" \t") != std::string::npos)) {
        return refuse("The update server \"" + values.updateServer +
                      "\" is not an address: it begins with http:// or https://.");
    }
    const std::string pack = Trimmed(values.packFolder);
    if (!pack.empty()) {
        const std::string folder = ResolveInFolder(configFolder, pack);
        std::error_code ec;
        // With the error code passed in, a folder that cannot be examined counts as no pack
        // instead of throwing.
        if (!std::filesystem::is_directory(std::filesystem::path(folder) / "templates", ec)) {
            return refuse("The folder \"" + folder +
                          "\" is no pack: it holds no templates folder.");
        }
    }
    return true;
}

bool SaveMoreOptions(const MoreValues& values, const MoreValues& loaded, CConfig& config) {
    bool saved = true;
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        if (values.flags[i] != loaded.flags[i]) {
            saved &= config.WriteString(kFlagRows[i].section, kFlagRows[i].key,
                                        values.flags[i] ? "1" : "0");
        }
    }
    // The comparison uses the text as typed, so an added blank alone causes a write, but the text
    // written is trimmed.
    if (values.updateServer != loaded.updateServer) {
        saved &= config.WriteString(keys::kUpdateSection, keys::kUpdateServerKey,
                                    Trimmed(values.updateServer));
    }
    if (values.stopKey != loaded.stopKey) {
        saved &=
            config.WriteString(keys::kVelmoraSection, keys::kStopKeyKey, Trimmed(values.stopKey));
    }
    if (values.packFolder != loaded.packFolder) {
        saved &=
            config.WriteString(keys::kVelmoraSection, keys::kPackKey, Trimmed(values.packFolder));
    }
    return saved;
}

} // namespace options
