#pragma once
// Small helpers shared by the unit tests: a throwaway folder and a log catcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "util/log.h"

// Built with the address or thread sanitizer: an impossible allocation ends
// the process instead of failing, and every step costs several times more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// Extends the file at path to sizeBytes without writing the hole, so it
// takes no disk space where the file system keeps sparse files; false when
// it could not.
bool ExtendSparse(const std::string& path, std::uint64_t sizeBytes);

// A fresh folder under the temporary directory, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        // A name nobody holds yet: create_directory says whether it made it.
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate = base / ("velmora-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) {
                path_ = candidate.generic_string();
            }
        }
        if (path_.empty()) {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing '/'.
    std::string Folder() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
    }
    // A file of sizeBytes that holds bytes at its start and a hole after
    // them, so even a huge one takes no disk space.
    void WriteSparse(const std::string& name, std::uint64_t sizeBytes,
                     const std::string& bytes = {}) const {
        Write(name, bytes);
        if (!ExtendSparse(File(name), sizeBytes)) {
            ADD_FAILURE() << "cannot extend " << name << " to " << sizeBytes << " bytes";
        }
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

// Collects the log lines written while it lives.
class LogCatcher {
  public:
    LogCatcher() { logging::SetSink(&LogCatcher::Take, this); }
    ~LogCatcher() { logging::SetSink(nullptr, nullptr); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    int CountContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines_) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

  private:
    static void Take(LogLevel, std::string_view tag, std::string_view text, void* user) {
        auto* self = static_cast<LogCatcher*>(user);
        self->lines_.push_back(std::string(tag) + ": " + std::string(text));
    }
    std::vector<std::string> lines_;
};
