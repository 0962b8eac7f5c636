// Saving settings when the disk fills up and when two programs save at once,
// shown with POSIX resource limits and a forked second program; and the
// POSIX file modes and links a save keeps.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/config.h"
#include "tests/util/test_support.h"

namespace {

TEST(CConfig, FailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string before = "[SPEED]\nPlaySpeed:=2\n";
    folder.Write("Korvalen.ini", before);
    CConfig config(folder.File("Korvalen.ini"));

    // The disk fills up halfway: cap the file size below the new contents.
    // Root may write anywhere, so this stands in for an unwritable folder.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit capped = old;
    capped.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    bool written;
    {
        LogCatcher log;
        written = config.WriteString("SOUND", "SoundFile:", "a-long-file-name.wav");
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(log.CountContaining("settings not saved"), 1);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(folder.Read("Korvalen.ini"), before);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Korvalen.ini", "Korvalen.ini.lock"}));
}

// Two programs saving different keys at the same time. Only one program
// writes each key, so before every save the key must still hold that
// program's previous value, and at the end both keys their last one.
TEST(CConfig, TwoProgramsWritingAtOnceLoseNoKey) {
    TempFolder folder;
    const std::string path = folder.File("Korvalen.ini");
    constexpr int kWrites = 300;
    // The writes one program saw go missing or fail, at most 255.
    const auto writeMany = [&path](const char* key) {
        CConfig config(path);
        int lost = 0;
        for (int i = 1; i <= kWrites; ++i) {
            if (config.GetInt("SHARED", key, 0) != i - 1) {
                ++lost;
            }
            if (!config.WriteString("SHARED", key, std::to_string(i))) {
                ++lost;
            }
        }
        return std::min(lost, 255);
    };
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go = 0;
        const bool started = ::read(start[0], &go, 1) == 1;
        ::_exit(started ? writeMany("Second:") : 255);
    }
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    const int lostHere = writeMany("First:");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(start[0]);
    ::close(start[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(lostHere, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes the second program lost";
    CConfig config(path);
    EXPECT_EQ(config.GetInt("SHARED", "First:", 0), kWrites);
    EXPECT_EQ(config.GetInt("SHARED", "Second:", 0), kWrites);
}

TEST(CConfig, WriteKeepsTheFilesPermissions) {
    namespace fs = std::filesystem;
    TempFolder folder;
    folder.Write("Korvalen.ini", "[A]\nk=1\n");
    fs::permissions(folder.File("Korvalen.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(CConfig(folder.File("Korvalen.ini")).WriteString("A", "k", "2"));
    EXPECT_EQ(fs::status(folder.File("Korvalen.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(CConfig, WriteFollowsALinkToTheRealFile) {
    TempFolder folder;
    folder.Write("real.ini", "[A]\nk=1\n");
    std::filesystem::create_symlink(folder.File("real.ini"), folder.File("Korvalen.ini"));
    EXPECT_TRUE(CConfig(folder.File("Korvalen.ini")).WriteString("A", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("Korvalen.ini")));
    EXPECT_EQ(folder.Read("real.ini"), "[A]\nk=2\n");
}

// A settings file that is not ours to rewrite: it is left as it is, with a
// log line, and the save reports failure. The FIFO case runs in a child that
// an alarm ends, so a blocking open fails the test instead of hanging it.
TEST(CConfig, RefusesToRewriteAFileThatIsNotOurs) {
    namespace fs = std::filesystem;
    constexpr unsigned kHangSeconds = 10;
    struct Case {
        const char* what;
        void (*make)(const TempFolder&);
        const char* logged;
    };
    const Case cases[] = {
        {"read-only",
         [](const TempFolder& f) {
             f.Write("Korvalen.ini", "[A]\nk=1\n");
             fs::permissions(f.File("Korvalen.ini"), fs::perms::owner_read);
         },
         "is read-only"},
        {"FIFO", [](const TempFolder& f) { ::mkfifo(f.File("Korvalen.ini").c_str(), 0666); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(kHangSeconds);
            LogCatcher log;
            const bool written = CConfig(folder.File("Korvalen.ini")).WriteString("A", "k", "2");
            ::_exit(!written && log.CountContaining(c.logged) == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "it hung" : "saved, or no log line");
        if (fs::is_regular_file(folder.File("Korvalen.ini"))) {
            EXPECT_EQ(folder.Read("Korvalen.ini"), "[A]\nk=1\n");
        } else {
            EXPECT_TRUE(fs::is_fifo(folder.File("Korvalen.ini")));
        }
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Korvalen.ini", "Korvalen.ini.lock"}));
    }
}

} // namespace
