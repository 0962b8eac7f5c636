#pragma once
// The settings file Korvalen.ini. Each call reads or rewrites the file whole;
// no file stays open between calls.

#include <cstddef>
#include <string>

// Far more than the few settings need; a bigger file is not read or rewritten.
constexpr std::size_t kSettingsFileMaxBytes = 512u << 10;

// The lock every writer of the settings file at iniPath takes, and the
// writers of the files that live beside it.
std::string SettingsLockPath(const std::string& iniPath);

class CConfig {
  public:
    // The settings file of the program's configuration folder.
    CConfig();
    explicit CConfig(std::string path);
    virtual ~CConfig() = default;

    const std::string& Path() const { return path_; }

    // The key's leading decimal integer (0 when it has no digits); the
    // default when the file, the section or the key is missing or empty, and
    // for every key of a file that is not single-byte text.
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    // The key's text, at most 32767 characters; the default when missing or
    // when the file is not single-byte text.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultText) const;
    // Writes or replaces the key, creating the file and the section when
    // needed. Other programs' writes wait on the lock file <path>.lock, so
    // none loses another's key. False, with a log line, when the file could
    // not be locked or written.
    bool WriteString(const std::string& section, const std::string& key, const std::string& text);
    void WriteInt(const std::string& section, const std::string& key, int value);

  private:
    std::string path_;
};
