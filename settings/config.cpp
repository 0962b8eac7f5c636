/*
 * Reads and changes single keys of the settings file, going to the disk on each call, so a getter
 * sees what was last saved. Both getters share one lookup that treats a file it cannot use as
 * having no keys, which makes them fall back to their defaults. A write holds the lock across its
 * whole read, edit and replace.
 */
#include "settings/config.h"

#include <optional>

#include "settings/ini_text.h"
#include "util/file_io.h"
#include "util/file_lock.h"
#include "util/leading_integer.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/plain_text.h"

namespace {

const Logger kLog("settings");

constexpr std::size_t kMaxStringChars = 32767;

std::optional<std::string> Lookup(const std::string& path, const std::string& section,
                                  const std::string& key) {
    FileRead file = ReadWholeFile(path, kSettingsFileMaxBytes);
    // A UTF-16 or binary file is not ours to guess at: every key is missing.
    if (file.status != FileRead::Status::Read || NotPlainText(file.bytes)) {
        return std::nullopt;
    }
    return IniLookup(file.bytes, section, key);
}

} // namespace

CConfig::CConfig() : path_(ConfigFolder() + "Korvalen.ini") {}

CConfig::CConfig(std::string path) : path_(std::move(path)) {}

int CConfig::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    std::optional<std::string> value = Lookup(path_, section, key);
    // A key with nothing after its '=' takes the default here, while GetString returns the empty
    // text for it.
    if (!value || value->empty()) {
        return defaultValue;
    }
    return LeadingInt(*value);
}

std::string CConfig::GetString(const std::string& section, const std::string& key,
                               const std::string& defaultText) const {
    std::optional<std::string> value = Lookup(path_, section, key);
    std::string text = value ? std::move(*value) : defaultText;
    // The cap holds for the default text as well as for a value from the file.
    if (text.size() > kMaxStringChars) {
        text.resize(kMaxStringChars);
    }
    return text;
}

// The lock is a file of its own because the settings file is itself replaced while the lock is
// held.
std::string SettingsLockPath(const std::string& iniPath) {
    return iniPath + ".lock";
}

bool CConfig::WriteString(const std::string& section, const std::string& key,
                          const std::string& text) {
    // Another program saving between our read and our rename would lose its key.
    const FileLock lock(SettingsLockPath(path_));
    if (!lock.Held()) {
        kLog.warning("settings not saved: " + lock.Error());
        return false;
    }
    FileRead file = ReadWholeFile(path_, kSettingsFileMaxBytes);
    // Only a failed read stops the write; a missing file goes on, so that the first save can
    // create it.
    if (file.status == FileRead::Status::Failed) {
        // Writing now would throw away whatever the unreadable file holds.
        kLog.warning("cannot read " + path_ + " to change " + key + ": " + file.error);
        return false;
    }
    // The edit happens in memory, so a refused name or value leaves the file untouched.
    std::optional<std::string> updated = IniWithValue(file.bytes, section, key, text);
    if (!updated) {
        kLog.warning("cannot store [" + section + "] " + key + " in " + path_ +
                     ": the name or value does not fit on one line");
        return false;
    }
    if (std::optional<std::string> failure = ReplaceFileContents(path_, *updated)) {
        kLog.warning("settings not saved: " + *failure);
        return false;
    }
    return true;
}

// The result of the write is dropped, so a failure shows only in the log.
void CConfig::WriteInt(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}
