#pragma once
// One log facility: lines go to stderr and to a size-capped file, where each
// begins with the local time to the millisecond. Each module owns one Logger
// whose tag starts every line it writes.

#include <cstddef>
#include <string>
#include <string_view>

enum class LogLevel { Debug = 1, Info, Warning, Error };

class Logger {
  public:
    explicit constexpr Logger(const char* tag) : tag_(tag) {}
    void debug(std::string_view text) const { write(LogLevel::Debug, text); }
    void info(std::string_view text) const { write(LogLevel::Info, text); }
    void warning(std::string_view text) const { write(LogLevel::Warning, text); }
    void error(std::string_view text) const { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text) const;

  private:
    const char* tag_;
};

namespace logging {
// Also append every line to this file, which is started afresh when it
// would grow past maxBytes. An empty path turns file logging off. A file
// that cannot be opened or written (or is no regular file) gives one
// warning, and lines go on to stderr only.
void SetLogFile(const std::string& path, std::size_t maxBytes = 1024 * 1024);
// Why the log file is not being written, for the program to show; empty
// while it is, or when no file is set.
std::string LogFileFailure();
// Lines below this level are dropped (default Info).
void SetMinimumLevel(LogLevel level);
// Tests capture lines here instead of stderr; null restores stderr.
using Sink = void (*)(LogLevel, std::string_view tag, std::string_view text, void* user);
void SetSink(Sink sink, void* user);
} // namespace logging
