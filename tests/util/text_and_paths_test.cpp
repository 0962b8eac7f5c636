/*
 * Checks how leading integers are read, how a program path is cut to its folder, and where
 * configuration, data and pack files are looked for. The folder tests build real temporary
 * folders, describe a process with FakeProcess and pass its setup to the folder functions.
 * ConfigFolder and DataFolder also copy installed files into the user's folders, so the tests
 * compare file contents after the calls as well as the returned paths.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "tests/util/test_support.h"
#include "util/executable.h"
#include "util/leading_integer.h"
#include "util/paths.h"

namespace {

TEST(LeadingInt, ReadsLikeAtoiWithoutOverflow) {
    struct Case {
        const char* text;
        int value;
    };
    // The cases around the int range show saturation: 2147483647 still fits, while 2147483648
    // gives INT_MAX instead of wrapping to a negative. A sign needs its digit right behind it, so
    // "- 5" gives 0, not -5.
    const Case cases[] = {
        {"120", 120},
        {"  \t-45,7", -45},
        {"+8x", 8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"99999999999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ExecutableDirectory, KeepsTheFinalSeparator) {
    // The path is kept up to and including its last '/', so a bare name gives an empty string and
    // not "./".
    EXPECT_EQ(DirectoryWithSeparator("/opt/velmora/velmora"), "/opt/velmora/");
    EXPECT_EQ(DirectoryWithSeparator("/velmora"), "/");
    EXPECT_EQ(DirectoryWithSeparator("velmora"), "");
    std::string own = ExecutableDirectory();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(std::filesystem::path(own).is_absolute()) << own;
    EXPECT_EQ(own.back(), '/');
}

// A fake process: its executable folder, environment and writable folders.
struct FakeProcess {
    std::string exeFolder;
    bool exeFolderWritable = false;
    std::map<std::string, std::string> env;

    // The environment lookup owns a copy of env, but isWritable reads this object through its
    // pointer, so the FakeProcess must outlive any FolderSetup made from it.
    FolderSetup Setup() const {
        FolderSetup setup;
        setup.executableFolder = exeFolder;
        setup.environment = [env = env](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) {
                return std::nullopt;
            }
            return it->second;
        };
        setup.isWritable = [this](const std::string& folder) {
            // The comparison is exact, trailing '/' included, and every folder but the
            // executable's counts as not writable.
            return folder == exeFolder && exeFolderWritable;
        };
        return setup;
    }
};

TEST(Folders, StayBesideAWritableExecutable) {
    TempFolder exe;
    FakeProcess process{exe.Folder(), true, {{"HOME", "/nonexistent-home"}}};
    EXPECT_EQ(ConfigFolder(process.Setup()), exe.Folder());
    EXPECT_EQ(DataFolder(process.Setup()), exe.Folder());
}

TEST(Folders, InstalledProgramUsesXdgFoldersSeededOnce) {
    TempFolder exe;
    TempFolder home;
    exe.Write("Korvalen.ini", "[SPEED]\nPlaySpeed:=4\n");
    exe.Write("questions.txt", "Hall:star\n(1,2)\n");
    // HOME names a folder that does not exist yet, so ConfigFolder and DataFolder have to create
    // the whole path before the files can be copied.
    FakeProcess process{exe.Folder(), false, {{"HOME", home.Folder() + "h"}}};

    const std::string config = ConfigFolder(process.Setup());
    const std::string data = DataFolder(process.Setup());
    EXPECT_EQ(config, home.Folder() + "h/.config/velmora/");
    EXPECT_EQ(data, home.Folder() + "h/.local/share/velmora/");
    EXPECT_EQ(home.Read("h/.config/velmora/Korvalen.ini"), "[SPEED]\nPlaySpeed:=4\n");
    EXPECT_EQ(home.Read("h/.local/share/velmora/questions.txt"), "Hall:star\n(1,2)\n");

    // The user's own copy is never overwritten by the installed one.
    home.Write("h/.config/velmora/Korvalen.ini", "[SPEED]\nPlaySpeed:=9\n");
    ConfigFolder(process.Setup());
    EXPECT_EQ(home.Read("h/.config/velmora/Korvalen.ini"), "[SPEED]\nPlaySpeed:=9\n");
}

// An empty user file is what a copy cut short leaves: it is seeded again.
TEST(Folders, EmptyUserFilesAreSeededAgain) {
    TempFolder exe;
    TempFolder home;
    exe.Write("Korvalen.ini", "[SPEED]\nPlaySpeed:=4\n");
    exe.Write("questions.txt", "Hall:star\n(1,2)\n");
    exe.Write("mps.txt", "Hall:0x00000001\n");
    // TempFolder::Write opens a file but makes no folders, so the user's folders must exist before
    // the files go in.
    std::filesystem::create_directories(home.File("h/.config/velmora"));
    std::filesystem::create_directories(home.File("h/.local/share/velmora"));
    home.Write("h/.config/velmora/Korvalen.ini", "");
    home.Write("h/.local/share/velmora/questions.txt", "");
    home.Write("h/.local/share/velmora/mps.txt", "Hall:0x00000002\n");
    FakeProcess process{exe.Folder(), false, {{"HOME", home.Folder() + "h"}}};

    ConfigFolder(process.Setup());
    DataFolder(process.Setup());
    EXPECT_EQ(home.Read("h/.config/velmora/Korvalen.ini"), "[SPEED]\nPlaySpeed:=4\n");
    EXPECT_EQ(home.Read("h/.local/share/velmora/questions.txt"), "Hall:star\n(1,2)\n");
    // The user's own non-empty file stays.
    EXPECT_EQ(home.Read("h/.local/share/velmora/mps.txt"), "Hall:0x00000002\n");
}

TEST(Folders, InstalledInBinFindsShareAndKeepsUserFilesOutOfBin) {
    TempFolder root;
    std::filesystem::create_directories(root.File("usr/bin"));
    std::filesystem::create_directories(root.File("usr/share/velmora/pack"));
    root.Write("usr/share/velmora/mps.txt", "Hall:0x00000001\n");
    const std::string bin = root.Folder() + "usr/bin/";
    // Writable, as it is for root: still an installed program.
    FakeProcess process{bin, true, {{"HOME", root.Folder() + "home"}}};
    FolderSetup setup = process.Setup();
    // Setup's own answer would be true for bin alone. With every folder writable, the expectations
    // below show that this is not enough to put data in bin.
    setup.isWritable = [](const std::string&) { return true; };
    setup.isFolder = [](const std::string& folder) {
        return std::filesystem::is_directory(folder);
    };

    EXPECT_EQ(InstalledFolder(setup), root.Folder() + "usr/share/velmora/");
    EXPECT_EQ(PackFolder(setup), root.Folder() + "usr/share/velmora/pack");
    EXPECT_EQ(DataFolder(setup), root.Folder() + "home/.local/share/velmora/");
    EXPECT_EQ(root.Read("home/.local/share/velmora/mps.txt"), "Hall:0x00000001\n");

    // A pack beside the program wins: a build tree or a portable unpack.
    std::filesystem::create_directories(root.File("usr/bin/pack"));
    // isFolder asks the file system at each call, so the same setup notices the new pack folder
    // and DataFolder switches from the user's folder to bin.
    EXPECT_EQ(PackFolder(setup), bin + "pack");
    EXPECT_EQ(DataFolder(setup), bin);
}

TEST(Folders, XdgVariablesWinWhenAbsolute) {
    TempFolder exe;
    TempFolder xdg;
    struct Case {
        std::string configHome;
        std::string expected;
    };
    // The first two cases differ only in the final '/', and both must give a single separator
    // before velmora.
    const Case cases[] = {
        {xdg.Folder() + "cfg", xdg.Folder() + "cfg/velmora/"},
        {xdg.Folder() + "cfg/", xdg.Folder() + "cfg/velmora/"},
        // Relative values do not count; HOME decides.
        {"relative/cfg", xdg.Folder() + "home/.config/velmora/"},
        {"", xdg.Folder() + "home/.config/velmora/"},
    };
    for (const Case& c : cases) {
        FakeProcess process{exe.Folder(),
                            false,
                            {{"HOME", xdg.Folder() + "home"}, {"XDG_CONFIG_HOME", c.configHome}}};
        EXPECT_EQ(ConfigFolder(process.Setup()), c.expected) << c.configHome;
    }
}

TEST(Folders, NoHomeFallsBackToTheExecutableFolder) {
    TempFolder exe;
    LogCatcher log;
    // With neither HOME nor XDG_CONFIG_HOME there is no user folder to build, so the executable's
    // folder is returned although it is not writable, and one line is logged. The catcher is set
    // up before the call to collect it.
    FakeProcess process{exe.Folder(), false, {}};
    EXPECT_EQ(ConfigFolder(process.Setup()), exe.Folder());
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
