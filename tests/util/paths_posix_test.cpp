// The first start of an installed program on a full disk, shown with the
// POSIX file-size limit standing in for the disk.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "tests/util/test_support.h"
#include "util/paths.h"

namespace {

// Seeding cut short by a full disk leaves nothing, so the next start, with
// room again, seeds the files whole.
TEST(Folders, AFullDiskAtTheFirstStartDoesNotBreakTheNextStart) {
    TempFolder exe;
    TempFolder home;
    const std::string ini = "[SPEED]\nPlaySpeed:=4\n";
    exe.Write("Korvalen.ini", ini);
    FolderSetup setup;
    setup.executableFolder = exe.Folder();
    setup.environment = [&home](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") {
            return home.Folder() + "h";
        }
        return std::nullopt;
    };
    setup.isWritable = [](const std::string&) { return false; };
    const std::string config = home.Folder() + "h/.config/velmora/";

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full = old;
    full.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    {
        LogCatcher log;
        EXPECT_EQ(ConfigFolder(setup), config);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(log.CountContaining("cannot copy"), 1);
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(config)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << left.front();

    EXPECT_EQ(ConfigFolder(setup), config);
    EXPECT_EQ(home.Read("h/.config/velmora/Korvalen.ini"), ini);
}

} // namespace
