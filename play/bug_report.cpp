/*
 * Puts a bug report together as plain text. ReadLogTail supplies the log's end for the facts,
 * DescribeFacts turns the facts into headed lines, and ComposeBugReport sets the description in
 * front of them. Missing pieces become visible notes, so a report always comes out.
 */
#include "play/bug_report.h"

#include "util/file_io.h"
#include "util/log.h"

namespace play {

namespace {

const Logger kLog("report");

// The log is size-capped far below this; a bigger file is not ours to read.
constexpr std::size_t kLogFileMaxBytes = 8u << 20;

} // namespace

std::string ReadLogTail(const std::string& path, std::size_t maxBytes) {
    FileRead log = ReadWholeFile(path, kLogFileMaxBytes);
    if (log.status != FileRead::Status::Read) {
        const std::string why = log.status == FileRead::Status::Missing ? "missing" : log.error;
        kLog.warning("the bug report has no log: " + path + " " + why);
        return "(no log: " + path + " " + why + ")\n";
    }
    std::string& bytes = log.bytes;
    if (bytes.size() <= maxBytes) {
        return bytes;
    }
    std::size_t start = bytes.size() - maxBytes;
    // A cut line would only confuse whoever reads the report.
    const std::size_t newline = bytes.find('\n', start == 0 ? 0 : start - 1);
    // The search starts one byte before the cut, so a tail that already begins a line loses
    // nothing: with "ab\ncd\n" and maxBytes 3, start is 3, the newline is found at 2 and start
    // stays 3. Without a later line to begin at, the cut stays in mid-line.
    if (newline != std::string::npos && newline + 1 < bytes.size()) {
        start = newline + 1;
    }
    return bytes.substr(start);
}

std::string DescribeFacts(const BugReportFacts& facts) {
    std::string text = "Source: " + facts.source + "\n";
    text += "Game window: " +
            (facts.gameWindow == kNoWindow ? std::string("none known")
                                           : std::to_string(facts.gameWindow)) +
            "\n";
    text += "Last signature: " + (facts.signature.empty() ? std::string("none") : facts.signature) +
            "\n";
    text += "\nEnd of the log:\n" + facts.logTail;
    // The headings above keep text from being empty, so back() is valid here.
    if (text.back() != '\n') {
        text += '\n';
    }
    return text;
}

std::string ComposeBugReport(const std::string& description, const BugReportFacts& facts) {
    std::string text = "Velmora bug report\n\nWhat happened:\n";
    text += description.empty() ? std::string("(no description given)") : description;
    if (text.back() != '\n') {
        text += '\n';
    }
    return text + "\n" + DescribeFacts(facts);
}

} // namespace play
