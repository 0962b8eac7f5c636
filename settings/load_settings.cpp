/*
 * Fills the context's settings from the settings file, each with its own default, then corrects
 * values that do not fit. The file is first probed just to report why defaults are in use; loading
 * goes on regardless, because each getter reads the file again and falls back by itself. The pack
 * folder is read separately and returned to the caller instead of being stored in the context.
 */
#include "settings/load_settings.h"

#include <filesystem>

#include "platform/stop_key.h"
#include "settings/config.h"
#include "settings/own_keys.h"
#include "state/context.h"
#include "util/executable.h"
#include "util/file_io.h"
#include "util/log.h"
#include "util/plain_text.h"

namespace {

const Logger kLog("settings");

void Load(Context& ctx, const CConfig& config, std::string* error) {
    FileRead probe = ReadWholeFile(config.Path(), kSettingsFileMaxBytes);
    const std::string name = std::filesystem::path(config.Path()).filename().string();
    // A missing file is only logged; error stays as it was, unlike in the two cases below.
    if (probe.status == FileRead::Status::Missing) {
        kLog.info("no settings file at " + config.Path() + "; using the defaults");
    } else if (probe.status == FileRead::Status::Failed) {
        kLog.warning("cannot read " + config.Path() + " (" + probe.error + "); using the defaults");
        if (error) {
            *error = name + " cannot be read; using the defaults";
        }
    } else if (auto why = NotPlainText(probe.bytes)) {
        // The readers below see no key in it, so every setting takes its default.
        kLog.warning(config.Path() + " is not plain text (" + *why +
                     "); not read, using the defaults");
        if (error) {
            *error = name + " is not plain text (" + *why + "); using the defaults";
        }
    }

    // The colon belongs to the key's name, so the line in the file reads "PlaySpeed:=3".
    ctx.PlaySpeed = config.GetInt("SPEED", "PlaySpeed:", 2);
    // Any number but 0 switches the option on; text without digits reads as 0 and switches it off,
    // while an empty value keeps the default.
    ctx.AlwaysHint = config.GetInt("GENERAL", "AlwaysHint:", 1) != 0;
    ctx.MinimizeToTray = config.GetInt("GENERAL", "MinimizeToTray:", 0) != 0;
    ctx.AlwaysOnTop = config.GetInt("GENERAL", "AlwaysOnTop:", 1) != 0;
    ctx.AlwaysPlayAgain = config.GetInt("AUTO-PLAY", "AlwaysPlayAgain:", 1) != 0;
    ctx.PlayTime = config.GetInt("AUTO-PLAY", "PlayTime:", 6);
    ctx.PlaySoundOnStart = config.GetInt("SOUND", "PlaySoundOnStart2:", 0) != 0;
    ctx.SoundFile = config.GetString("SOUND", "SoundFile:", "Korvalen.wav");
    ctx.HintOverlay = config.GetInt(keys::kVelmoraSection, keys::kHintOverlayKey, 0) != 0;
    ctx.LearnFromPlay = config.GetInt(keys::kVelmoraSection, keys::kLearnFromPlayKey, 0) != 0;
    ctx.StopKey =
        config.GetString(keys::kVelmoraSection, keys::kStopKeyKey, platform::kDefaultStopKey);

    // A speed out of range is not clamped to the nearest limit: 0 and 11 both become 2.
    if (ctx.PlaySpeed < 1 || ctx.PlaySpeed > 10) {
        ctx.PlaySpeed = 2;
    }
    // A limited play time only makes sense when the next game starts by itself.
    if (ctx.PlayTime < 6 && !ctx.AlwaysPlayAgain) {
        // PlayTime 3 with AlwaysPlayAgain 0 ends up with AlwaysPlayAgain on; PlayTime 6 leaves the
        // choice alone.
        ctx.AlwaysPlayAgain = true;
    }
}

} // namespace

void LoadSettings(Context& ctx, std::string* error) {
    Load(ctx, CConfig(), error);
}

void LoadSettings(Context& ctx, const std::string& iniPath, std::string* error) {
    Load(ctx, CConfig(iniPath), error);
}

std::string LoadPackFolder(const std::string& iniPath) {
    std::string folder = CConfig(iniPath).GetString(keys::kVelmoraSection, keys::kPackKey, "");
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t')) {
        folder.pop_back();
    }
    if (folder.empty()) {
        return {};
    }
    folder = ResolveInFolder(DirectoryWithSeparator(iniPath), folder);
    // Stopping at one character keeps a bare "/" whole, while "/a//" becomes "/a".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    kLog.info("the pack is taken from " + folder + " ([VELMORA] Pack:)");
    return folder;
}
