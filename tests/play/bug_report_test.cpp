/*
 * Checks both halves of a bug report: cutting the tail of a log file and composing the report's
 * text. The log half writes files to a temporary folder and compares the returned strings. The
 * composing half takes its tail as a plain string and compares the full text, so a changed label
 * or blank line fails it.
 */
#include <gtest/gtest.h>

#include "play/bug_report.h"
#include "tests/util/test_support.h"

namespace {

TEST(BugReport, LogTailStartsAtALineAndAMissingLogIsNoted) {
    TempFolder folder;
    folder.Write("short.log", "one\ntwo\n");
    folder.Write("long.log", "first line\nsecond line\nthird\n");
    struct Case {
        const char* file;
        std::size_t maxBytes;
        const char* tail;
    };
    // long.log holds 11 + 12 + 6 = 29 bytes, so its last 18 begin right after a newline, while its
    // last 10 begin at byte 19, inside a line.
    const Case cases[] = {
        {"short.log", 100, "one\ntwo\n"},
        // The last 10 bytes start inside "second line": the tail skips to "third".
        {"long.log", 10, "third\n"},
        // Exactly at a line's start: nothing is skipped.
        {"long.log", 18, "second line\nthird\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::ReadLogTail(folder.File(c.file), c.maxBytes), c.tail) << c.file;
    }

    // A missing file still yields text for the report, and exactly one log line as well.
    LogCatcher log;
    const std::string missing = play::ReadLogTail(folder.File("none.log"));
    EXPECT_EQ(missing, "(no log: " + folder.File("none.log") + " missing)\n");
    EXPECT_EQ(log.CountContaining("the bug report has no log"), 1);
}

TEST(BugReport, CarriesTheDescriptionAndEveryFact) {
    play::BugReportFacts facts;
    facts.source = "hlpmenu";
    // The report prints the window in decimal: 0x3a00007 is 60817415.
    facts.gameWindow = 0x3a00007;
    facts.signature = "X......................................";
    facts.logTail = "app: status: Monitoring game...";
    EXPECT_EQ(play::ComposeBugReport("The hint missed.", facts),
              "Velmora bug report\n\n"
              "What happened:\nThe hint missed.\n\n"
              "Source: hlpmenu\n"
              "Game window: 60817415\n"
              "Last signature: X......................................\n\n"
              "End of the log:\napp: status: Monitoring game...\n");

    // Empty facts must read as stated absences, not as blank fields.
    const std::string bare = play::ComposeBugReport("", play::BugReportFacts{});
    EXPECT_NE(bare.find("(no description given)"), std::string::npos);
    EXPECT_NE(bare.find("Game window: none known"), std::string::npos);
    EXPECT_NE(bare.find("Last signature: none"), std::string::npos);
}

} // namespace
