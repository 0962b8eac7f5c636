/*
 * Checks the ini store, from reading a single key up to filling a whole Context. A CConfig is
 * given a path in a fresh TempFolder, and the tests judge it by the bytes left on disk, the values
 * read back and the lines a LogCatcher collects. A save that cannot be done has to return false
 * and leave what is there as it was. The LoadSettings table goes the other way: it writes an ini
 * text, loads it over stale values and compares the whole result at once. The remaining tests
 * cover joining file names to a folder and a set of stored inputs that go through a read, a write
 * and another read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "settings/config.h"
#include "settings/load_settings.h"
#include "state/context.h"
#include "tests/util/test_support.h"
#include "util/executable.h"

namespace {

TEST(CConfig, ReadsIntegersAndTexts) {
    TempFolder folder;
    folder.Write("Korvalen.ini", "[A]\nn=42abc\nneg=-7\nletters=abc\nempty=\ntext= hello \n"
                                 "long=" +
                                     std::string(40000, 'x') + "\n");
    CConfig config(folder.File("Korvalen.ini"));
    struct Case {
        const char* key;
        int value;
    };
    // A number is read up to the first character that does not fit, so "42abc" gives 42. Text
    // without leading digits gives 0, not the default; the default 99 is for an empty or missing
    // value.
    const Case cases[] = {{"n", 42}, {"neg", -7}, {"letters", 0}, {"empty", 99}, {"missing", 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetInt("A", c.key, 99), c.value) << c.key;
    }
    EXPECT_EQ(config.GetString("A", "text", "d"), "hello");
    EXPECT_EQ(config.GetString("A", "missing", "d"), "d");
    // An overlong value is cut rather than refused: of 40000 characters, 32767 come back.
    EXPECT_EQ(config.GetString("A", "long", "d").size(), 32767u);
    // A missing file reads like a missing key and gives the default.
    EXPECT_EQ(CConfig(folder.File("none.ini")).GetInt("A", "n", 5), 5);
}

TEST(CConfig, WriteKeepsCommentsOtherKeysAndCrLf) {
    TempFolder folder;
    const std::string before = "; Velmora\r\n[SPEED]\r\nPlaySpeed:=2\r\n\r\n[SOUND]\r\n"
                               "SoundFile:=Korvalen.wav\r\n";
    folder.Write("Korvalen.ini", before);
    CConfig config(folder.File("Korvalen.ini"));
    EXPECT_TRUE(config.WriteString("SPEED", "PlaySpeed:", "7"));
    config.WriteInt("GENERAL", "AlwaysHint:", 0);
    // The known key is changed in place, with the comment, the blank line and the other section
    // untouched. The new section goes to the end after a blank line, and its lines end in CR LF
    // like the rest of the file.
    EXPECT_EQ(folder.Read("Korvalen.ini"), "; Velmora\r\n[SPEED]\r\nPlaySpeed:=7\r\n\r\n[SOUND]\r\n"
                                           "SoundFile:=Korvalen.wav\r\n\r\n[GENERAL]\r\n"
                                           "AlwaysHint:=0\r\n");
    EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 2), 7);
    EXPECT_EQ(config.GetString("SOUND", "SoundFile:", ""), "Korvalen.wav");
    // No temporary file stays behind; the lock file does, for the next writer.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Korvalen.ini", "Korvalen.ini.lock"}));
}

TEST(CConfig, WriteCreatesAMissingFile) {
    TempFolder folder;
    CConfig config(folder.File("Korvalen.ini"));
    config.WriteInt("SPEED", "PlaySpeed:", -3);
    // A new file has no line ending to follow and gets plain LF, with no blank line before its
    // first section.
    EXPECT_EQ(folder.Read("Korvalen.ini"), "[SPEED]\nPlaySpeed:=-3\n");
}

TEST(CConfig, WriteIntoAMissingFolderFails) {
    TempFolder folder;
    LogCatcher log;
    CConfig config(folder.File("gone/Korvalen.ini"));
    EXPECT_FALSE(config.WriteString("SPEED", "PlaySpeed:", "3"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(CConfig, UnreadableFileIsNotOverwritten) {
    TempFolder folder;
    // A folder under the settings file's name exists but cannot be read as a file, whatever rights
    // the user has. The writer must tell this from a missing file, which it would create.
    std::filesystem::create_directory(folder.File("Korvalen.ini"));
    LogCatcher log;
    CConfig config(folder.File("Korvalen.ini"));
    EXPECT_FALSE(config.WriteString("SPEED", "PlaySpeed:", "3"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Korvalen.ini")));
}

// A 200 GB settings file (sparse: it costs no disk) is neither read nor
// replaced by a file holding just the new key.
TEST(CConfig, HugeFileIsRefusedAndKeptAsItIs) {
    TempFolder folder;
    // 200 * 2^30 is 214748364800, which needs the 64-bit literal: shifting a plain int that far
    // would overflow.
    const std::uint64_t hugeBytes = 200ull << 30;
    const std::string start = "[SPEED]\nPlaySpeed:=4\n";
    folder.WriteSparse("Korvalen.ini", hugeBytes, start);
    const std::string path = folder.File("Korvalen.ini");
    CConfig config(path);
    {
        LogCatcher log;
        EXPECT_FALSE(config.WriteString("SPEED", "PlaySpeed:", "3"));
        // The refusal is a single line that names both the path and the size.
        EXPECT_EQ(log.CountContaining(path), 1);
        EXPECT_EQ(log.CountContaining(std::to_string(hugeBytes) + " bytes"), 1);
    }
    EXPECT_EQ(std::filesystem::file_size(path), hugeBytes);
    std::ifstream in(path, std::ios::binary);
    // Reads back just the head, as comparing the whole file would mean reading 200 GB.
    std::string head(start.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, start);

    // The key does stand in the head of the file with the value 4, so getting the default 9 shows
    // that the contents were not used.
    EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 9), 9);
    // Created after the GetInt above so that it collects the lines of LoadSettings alone. One line
    // is expected for the whole load, although many settings are read.
    LogCatcher log;
    Context ctx;
    LoadSettings(ctx, path);
    EXPECT_EQ(ctx.PlaySpeed, 2);
    EXPECT_EQ(log.CountContaining(std::to_string(hugeBytes) + " bytes"), 1);
}

// Without the lock a save could undo another program's; it is not made.
TEST(CConfig, NoWriteWithoutTheLock) {
    TempFolder folder;
    const std::string before = "[SPEED]\nPlaySpeed:=2\n";
    folder.Write("Korvalen.ini", before);
    // A folder in the lock file's place keeps the lock from being opened for writing.
    std::filesystem::create_directory(folder.File("Korvalen.ini.lock"));
    CConfig config(folder.File("Korvalen.ini"));
    LogCatcher log;
    EXPECT_FALSE(config.WriteString("SPEED", "PlaySpeed:", "5"));
    EXPECT_EQ(log.CountContaining(folder.File("Korvalen.ini.lock")), 1);
    EXPECT_EQ(folder.Read("Korvalen.ini"), before);
}

// The settings compared after a load, gathered so that one == covers them all. From and the
// defaults below fill the members by position, so a new or moved member has to be changed in both;
// two swapped flags would still compile.
struct Loaded {
    int playSpeed;
    bool alwaysHint, minimizeToTray, alwaysOnTop, alwaysPlayAgain;
    int playTime;
    bool playSoundOnStart;
    std::string soundFile;
    bool hintOverlay;
    bool learnFromPlay;
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

Loaded From(const Context& ctx) {
    return {ctx.PlaySpeed,       ctx.AlwaysHint,   ctx.MinimizeToTray,   ctx.AlwaysOnTop,
            ctx.AlwaysPlayAgain, ctx.PlayTime,     ctx.PlaySoundOnStart, ctx.SoundFile,
            ctx.HintOverlay,     ctx.LearnFromPlay};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Loaded. Without it a failed comparison would print raw bytes.
void PrintTo(const Loaded& l, std::ostream* os) {
    *os << l.playSpeed << " " << l.alwaysHint << l.minimizeToTray << l.alwaysOnTop
        << l.alwaysPlayAgain << " " << l.playTime << " " << l.playSoundOnStart << " " << l.soundFile
        << " " << l.hintOverlay << " " << l.learnFromPlay;
}

TEST(LoadSettings, NormalisesWhatItReads) {
    const Loaded defaults{2, true, false, true, true, 6, false, "Korvalen.wav", false, false};
    // Applies a change to a copy of the defaults, so that each case states just what differs from
    // them.
    auto with = [&](auto change) {
        Loaded l = defaults;
        change(l);
        return l;
    };
    struct Case {
        const char* name;
        std::optional<std::string> file; // nothing: no file at all
        Loaded expected;
    };
    // A speed outside 1 to 10 becomes 2. With "play again" off, the times 3 and -1 turn it back
    // on, while 6 and 9 leave it off. The time itself is kept as read, even -1 and 9. A key counts
    // in its own section alone, so HintOverlay under [GENERAL] has no effect.
    const Case cases[] = {
        {"no file", std::nullopt, defaults},
        {"empty file", "", defaults},
        {"speed 0", "[SPEED]\nPlaySpeed:=0\n", defaults},
        {"speed 11", "[SPEED]\nPlaySpeed:=11\n", defaults},
        {"speed 10", "[SPEED]\nPlaySpeed:=10\n", with([](Loaded& l) { l.playSpeed = 10; })},
        {"again off, time 3: forced on", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=3\n",
         with([](Loaded& l) { l.playTime = 3; })},
        {"again off, time 6: stays off", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=6\n",
         with([](Loaded& l) { l.alwaysPlayAgain = false; })},
        {"again off, time 9: not forced", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=9\n",
         with([](Loaded& l) { l.alwaysPlayAgain = false, l.playTime = 9; })},
        {"again off, negative time: forced", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=-1\n",
         with([](Loaded& l) { l.playTime = -1; })},
        {"flags: 5 is on, letters are off",
         "[GENERAL]\nAlwaysHint:=abc\nMinimizeToTray:=5\nAlwaysOnTop:=0\n"
         "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=sounds/go.wav\n",
         with([](Loaded& l) {
             // "abc" reads as 0 and so turns off a flag whose default is on; a missing key would
             // have left it on. Any number other than 0, here 5, counts as on.
             l.alwaysHint = false, l.minimizeToTray = true, l.alwaysOnTop = false;
             l.playSoundOnStart = true, l.soundFile = "sounds/go.wav";
         })},
        {"hint overlay on", "[VELMORA]\nHintOverlay:=1\n",
         with([](Loaded& l) { l.hintOverlay = true; })},
        {"hint overlay 0", "[VELMORA]\nHintOverlay:=0\n", defaults},
        {"hint overlay not a number: off", "[VELMORA]\nHintOverlay:=yes\n", defaults},
        {"hint overlay in another section: off", "[GENERAL]\nHintOverlay:=1\n", defaults},
        {"learning on", "[VELMORA]\nLearnFromPlay:=1\n",
         with([](Loaded& l) { l.learnFromPlay = true; })},
        {"learning not a number: off", "[VELMORA]\nLearnFromPlay:=on\n", defaults},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // An empty string still creates a file of zero bytes; nullopt leaves the folder without
        // one. Both have to load as the defaults.
        if (c.file) {
            folder.Write("Korvalen.ini", *c.file);
        }
        Context ctx;
        ctx.PlaySpeed = 99; // stale values must all be replaced
        ctx.SoundFile = "stale";
        ctx.HintOverlay = true;
        ctx.LearnFromPlay = true;
        LoadSettings(ctx, folder.File("Korvalen.ini"));
        EXPECT_EQ(From(ctx), c.expected) << c.name;
        // Loading never writes the file.
        EXPECT_EQ(std::filesystem::exists(folder.File("Korvalen.ini")), c.file.has_value())
            << c.name;
        if (c.file) {
            EXPECT_EQ(folder.Read("Korvalen.ini"), *c.file) << c.name;
        }
    }
}

TEST(ResolveInFolder, JoinsRelativeNamesAndKeepsAbsoluteOnes) {
    struct Case {
        const char* folder;
        const char* name;
        const char* resolved;
    };
    // Doubled and closing slashes of the folder are collapsed before joining. An empty folder puts
    // the name under the root, and an empty name gives the folder with a closing slash. Absolute
    // names come back unchanged, backslashes included.
    const Case cases[] = {
        {"/opt/velmora", "Korvalen.wav", "/opt/velmora/Korvalen.wav"},
        {"/opt/velmora/", "Korvalen.wav", "/opt/velmora/Korvalen.wav"},
        {"/opt//velmora//", "sounds/go.wav", "/opt/velmora/sounds/go.wav"},
        {"/opt/velmora", "/home/u/go.wav", "/home/u/go.wav"},
        {"", "Korvalen.wav", "/Korvalen.wav"},
        {"/opt/velmora", "", "/opt/velmora/"},
        // Windows names: a drive or a root is absolute, a drive-relative "C:x" is not.
        {"C:/Velmora", "D:\\sounds\\go.wav", "D:\\sounds\\go.wav"},
        {"C:/Velmora", "c:/go.wav", "c:/go.wav"},
        {"C:/Velmora", "\\\\host\\go.wav", "\\\\host\\go.wav"},
        {"C:/Velmora", "C:go.wav", "C:/Velmora/C:go.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveInFolder(c.folder, c.name), c.resolved) << c.folder << " + " << c.name;
    }
}

// Inputs that once broke the ini reader or writer.
TEST(CConfig, RegressionsStillReadAndWrite) {
    const std::filesystem::path folder = std::string(VELMORA_TEST_DATA) + "/regressions";
    // Each file in the folder is a case of its own, so a new input needs no change here.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        TempFolder work;
        // Works on a copy, since the write below would change the stored input and leave a lock
        // file beside it.
        std::filesystem::copy_file(entry.path(), work.File("Korvalen.ini"));
        CConfig config(work.File("Korvalen.ini"));
        // The value does not matter, as it differs from file to file; the read just has to return.
        config.GetString("SPEED", "PlaySpeed:", "");
        EXPECT_TRUE(config.WriteString("SPEED", "PlaySpeed:", "4")) << entry.path();
        EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 0), 4) << entry.path();
    }
}

} // namespace
