#include "util/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    std::string filePath;
    std::size_t maxBytes = 1024 * 1024;
    std::FILE* file = nullptr;
    LogLevel minimum = LogLevel::Info;
    logging::Sink sink = nullptr;
    void* sinkUser = nullptr;
    ~LogState() {
        if (file) {
            std::fclose(file);
        }
    }
};

LogState& State() {
    static LogState state;
    return state;
}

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

} // namespace

void Logger::write(LogLevel level, std::string_view text) const {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) {
        return;
    }
    if (s.sink) {
        s.sink(level, tag_, text, s.sinkUser);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %.*s\n", tag_, LevelName(level), static_cast<int>(text.size()),
                 text.data());
    if (s.file) {
        // Start the file afresh instead of letting it grow without bound.
        long size = std::ftell(s.file);
        if (size >= 0 && static_cast<std::size_t>(size) > s.maxBytes) {
            std::fclose(s.file);
            s.file = std::fopen(s.filePath.c_str(), "w");
        }
    }
    if (s.file) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm tmNow{};
        localtime_r(&now, &tmNow);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tmNow);
        std::fprintf(s.file, "%s [%s] %s: %.*s\n", stamp, tag_, LevelName(level),
                     static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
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
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
    }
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
