/*
 * Sends log lines to a sink or to stderr, and to a file when no sink is set. Settings, the open
 * file and its failure text live in one LogState behind one mutex, which the public functions take
 * and the functions ending in Locked expect to be held. A file that fails is closed, announced
 * once and left off until SetLogFile is called again.
 */
#include "util/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "util/file_io.h"

namespace {

struct LogState {
    std::mutex mutex;
    std::string filePath;
    std::size_t maxBytes = 1024 * 1024;
    std::FILE* file = nullptr;
    // Why the file is not being written; empty while it is (or none is set).
    std::string fileFailure;
    LogLevel minimum = LogLevel::Info;
    logging::Sink sink = nullptr;
    void* sinkUser = nullptr;
    ~LogState() {
        if (file) {
            std::fclose(file);
        }
    }
};

// Built on first use, so a Logger can write during static initialisation whatever the order of
// source files.
LogState& State() {
    static LogState state;
    return state;
}

constexpr const char* kOwnTag = "log";

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

// A line to the sink or stderr only; the caller holds the mutex.
void EmitLocked(LogState& s, LogLevel level, std::string_view tag, std::string_view text) {
    // The sink runs with the mutex held, so it must not log or call the logging functions, or it
    // would deadlock.
    if (s.sink) {
        s.sink(level, tag, text, s.sinkUser);
        return;
    }
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "[%.*s] %s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 LevelName(level), static_cast<int>(text.size()), text.data());
}

// Gives up on the file with one notice; later lines go to stderr only.
void FileFailedLocked(LogState& s, const std::string& why) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // The stored reason doubles as the "already announced" flag. The notice goes through
    // EmitLocked, as Logger::write would lock the mutex a second time.
    if (!s.fileFailure.empty()) {
        return;
    }
    s.fileFailure = "cannot write the log file " + s.filePath + ": " + why;
    EmitLocked(s, LogLevel::Warning, kOwnTag, s.fileFailure);
}

// Local time to the millisecond: "2026-12-16 09:14:03.127".
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: 1765876443127 gives 127.
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + length, sizeof text - length, ".%03lld", ms < 0 ? ms + 1000 : ms);
    return text;
}

} // namespace

void Logger::write(LogLevel level, std::string_view text) const {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) {
        return;
    }
    EmitLocked(s, level, tag_, text);
    if (s.sink) {
        return;
    }
    if (s.file) {
        // Start the file afresh instead of letting it grow without bound.
        long size = std::ftell(s.file);
        // The size is taken before the new line is added, so the file can pass maxBytes by its
        // last line before it is emptied.
        if (size >= 0 && static_cast<std::size_t>(size) > s.maxBytes) {
            std::fclose(s.file);
            std::string why;
            s.file = OpenAppendFile(s.filePath, true, &why);
            if (!s.file) {
                FileFailedLocked(s, why);
            }
        }
    }
    if (s.file) {
        const int written =
            std::fprintf(s.file, "%s [%s] %s: %.*s\n", Stamp().c_str(), tag_, LevelName(level),
                         static_cast<int>(text.size()), text.data());
        // Flushing every line makes a full disk show up at once and keeps earlier lines if the
        // program crashes.
        if (written < 0 || std::fflush(s.file) != 0) {
            FileFailedLocked(s, "a line could not be written");
        }
    }
}

namespace logging {

void SetLogFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
    }
    s.file = nullptr;
    s.filePath = path;
    s.maxBytes = maxBytes;
    // Forgetting the old failure lets the new file announce its own.
    s.fileFailure.clear();
    if (!path.empty()) {
        std::string why;
        s.file = OpenAppendFile(path, false, &why);
        if (!s.file) {
            FileFailedLocked(s, why);
        }
    }
}

std::string LogFileFailure() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.fileFailure;
}

void SetMinimumLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void SetSink(Sink sink, void* user) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = sink;
    s.sinkUser = user;
}

} // namespace logging
