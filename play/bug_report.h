#pragma once
// The text of a bug report: what the user wrote, where the report was asked
// for, the game window, the last scan's signature and the end of the log.
// Every front end shows it for the user to copy or save; nothing is sent.

#include <cstddef>
#include <string>

#include "platform/window_id.h"

namespace play {

// How much of the log's end a report carries.
constexpr std::size_t kBugReportLogTailBytes = 16u << 10;

struct BugReportFacts {
    std::string source; // who asked for the report, e.g. "hlpmenu"
    WindowId gameWindow = kNoWindow;
    std::string signature; // the last scan's; empty when none was made
    std::string logTail;   // see ReadLogTail
};

// The last maxBytes of the log at path, starting at a line's beginning
// (the whole file when it is shorter). A missing or unreadable log gives a
// one-line note saying so, with a log line, so the report still goes out.
std::string ReadLogTail(const std::string& path, std::size_t maxBytes = kBugReportLogTailBytes);

// The facts part of a report: source, game window, signature and the log's
// end, each under its own heading.
std::string DescribeFacts(const BugReportFacts& facts);

// The report: the description (or a note that none was given), then the
// facts, each under its own heading. Plain text with '\n' line ends.
std::string ComposeBugReport(const std::string& description, const BugReportFacts& facts);

} // namespace play
