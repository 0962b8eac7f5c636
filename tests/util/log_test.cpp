/*
 * Checks the log file through a real logger: the stamp on each line, and the single notice and
 * stored reason when the file cannot be written.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/util/test_support.h"
#include "util/log.h"

namespace {

const Logger kLog("test");

// Turns file logging off again whatever the test did.
struct LogFileReset {
    ~LogFileReset() { logging::SetLogFile(""); }
};

TEST(LogFile, EveryLineStartsWithTheLocalTimeToTheMillisecond) {
    TempFolder folder;
    LogFileReset reset;
    // reset is declared after folder, so it is destroyed first and file logging is off before the
    // folder object goes, even when a check fails.
    logging::SetLogFile(folder.File("velmora.log"));
    EXPECT_EQ(logging::LogFileFailure(), "");
    kLog.info("first");
    kLog.warning("second");
    logging::SetLogFile("");
    std::istringstream lines(folder.Read("velmora.log"));
    // The final \w+ takes one word, so the messages logged above have to be single words.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[test\] \w+: \w+)");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }
    EXPECT_EQ(count, 2);
}

// A log file that cannot be written is said once, and the program can ask why.
TEST(LogFile, AnUnwritableFileGivesOneNoticeAndCanBeAskedFor) {
    TempFolder folder;
    LogFileReset reset;
    const std::string path = folder.File("no-such-folder/velmora.log");
    LogCatcher log;
    logging::SetLogFile(path);
    kLog.info("one");
    kLog.info("two");
    EXPECT_EQ(log.CountContaining("cannot write the log file " + path), 1);
    // Two messages and one notice make three lines: the second failed write must add nothing.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_NE(logging::LogFileFailure().find(path), std::string::npos);
    logging::SetLogFile("");
    EXPECT_EQ(logging::LogFileFailure(), "");
}

} // namespace
