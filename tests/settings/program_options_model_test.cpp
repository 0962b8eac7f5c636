/*
 * Checks the values behind the two options pages: how they are taken from a Context or an ini
 * file, how the two linked play controls change each other, what is refused, and what a save
 * leaves for the loaders. The save tests make a round trip: values go through a CConfig into an
 * ini file in a TempFolder, then LoadSettings, LoadPackFolder or LoadMoreOptions reads the same
 * file back. A key spelled differently by saver and loader therefore shows up as a failed
 * comparison. Each test builds its own values and folder, so the order of the tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/config.h"
#include "settings/load_settings.h"
#include "settings/program_options_model.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

using options::OptionsValues;

// The number goes in without padding, so the blanks before and after it stay the same and the
// caption for 10 is one character longer than the one for 7.
TEST(OptionsModel, SpeedCaptionKeepsItsBlanks) {
    EXPECT_EQ(options::SpeedCaption(7), "Play Speed        7  ");
    EXPECT_EQ(options::SpeedCaption(10), "Play Speed        10  ");
}

TEST(OptionsModel, FromContextMendsSpeedAndUnlistedPlayTime) {
    struct Case {
        int speed;
        int playTime;
        int shownSpeed;
        int shownPlayTime;
    };
    // Speeds 1 and 10 are the accepted ends; 0 and 11 just outside them become 2. Play times 0 and
    // 6 pass, while 7 and -1 are shown as -1, which stands for no listed choice.
    const Case cases[] = {{1, 0, 1, 0}, {10, 6, 10, 6}, {0, 7, 2, -1}, {11, -1, 2, -1}};
    for (const Case& c : cases) {
        Context ctx;
        ctx.PlaySpeed = c.speed;
        ctx.PlayTime = c.playTime;
        const OptionsValues values = options::FromContext(ctx);
        EXPECT_EQ(values.playSpeed, c.shownSpeed) << c.speed;
        EXPECT_EQ(ctx.PlaySpeed, c.shownSpeed) << "the speed is mended in memory too";
        EXPECT_EQ(values.playTime, c.shownPlayTime) << c.playTime;
    }
}

TEST(OptionsModel, PlayAgainAndPlayTimeRules) {
    OptionsValues values;
    values.playTime = 2;
    values.alwaysPlayAgain = false;
    // The new state of the box is put into values before the call, and the second argument is its
    // opposite. The rule then adjusts the play time: 2 becomes kPlayTimeNeverStop.
    options::PlayAgainRule(values, true);
    EXPECT_EQ(values.playTime, options::kPlayTimeNeverStop) << "unchecking shows Never Stop";

    values.alwaysPlayAgain = true;
    options::PlayAgainRule(values, false);
    EXPECT_EQ(values.playTime, options::kPlayTimeNeverStop) << "checking again keeps it";

    values.alwaysPlayAgain = false;
    // The play time in values is still kPlayTimeNeverStop at this point. The rule takes the new
    // choice as its argument, stores it, and turns the box on again.
    options::PlayTimeRule(values, 2);
    EXPECT_TRUE(values.alwaysPlayAgain) << "choosing 4 hour checks Always play again";
    EXPECT_EQ(values.playTime, 2);
}

TEST(OptionsModel, DefaultsSavedLoadBackAsTheDefaults) {
    TempFolder folder;
    const std::string ini = folder.File("Korvalen.ini");
    Context changed;
    changed.PlaySpeed = 9;
    changed.AlwaysHint = false;
    changed.SoundFile = "other.wav";
    CConfig config(ini);
    // Saves non-default values first, so that the second save has something to overwrite. A save
    // that skipped defaults would otherwise pass on an empty file.
    ASSERT_TRUE(options::SaveOptions(options::FromContext(changed), config));
    ASSERT_TRUE(options::SaveOptions(options::DefaultOptions(), config));
    Context loaded;
    // Neither the default 2 nor the 9 saved first, so the 2 checked below has to come from
    // loading.
    loaded.PlaySpeed = 5;
    LoadSettings(loaded, ini);
    const Context defaults;
    EXPECT_EQ(loaded.PlaySpeed, 2);
    EXPECT_EQ(loaded.AlwaysHint, defaults.AlwaysHint);
    EXPECT_EQ(loaded.MinimizeToTray, defaults.MinimizeToTray);
    EXPECT_EQ(loaded.AlwaysOnTop, defaults.AlwaysOnTop);
    EXPECT_EQ(loaded.AlwaysPlayAgain, defaults.AlwaysPlayAgain);
    EXPECT_EQ(loaded.PlayTime, 6);
    EXPECT_FALSE(loaded.PlaySoundOnStart);
    EXPECT_EQ(loaded.SoundFile, "Korvalen.wav");
    // The file keeps the keys' own spelling, colon and all.
    EXPECT_NE(folder.Read("Korvalen.ini").find("PlaySoundOnStart2:=0"), std::string::npos);
}

// The second page: what it saves is what the loader and the program read.
TEST(OptionsModel, MorePageSavesWhatTheProgramReadsAndOnlyWhatChanged) {
    TempFolder folder;
    folder.Write("Korvalen.ini", "[VELMORA]\nStopKey:=Ctrl+Alt+K\n");
    const std::string ini = folder.File("Korvalen.ini");
    CConfig config(ini);
    // Keys absent from the file come back as empty texts and flags that are off. This result also
    // serves as the baseline that SaveMoreOptions compares the edited page with.
    const options::MoreValues loaded = options::LoadMoreOptions(config);
    EXPECT_EQ(loaded.stopKey, "Ctrl+Alt+K");
    EXPECT_EQ(loaded.updateServer, "");
    EXPECT_EQ(loaded.packFolder, "");
    EXPECT_FALSE(loaded.flags[0]);

    // A page left alone writes nothing.
    ASSERT_TRUE(options::SaveMoreOptions(loaded, loaded, config));
    EXPECT_EQ(folder.Read("Korvalen.ini"), "[VELMORA]\nStopKey:=Ctrl+Alt+K\n");

    options::MoreValues changed = loaded;
    // Row 0 of the flags has to be the hint overlay: it is checked through ctx.HintOverlay after
    // loading, so reordering the rows breaks this test.
    changed.flags[0] = true;
    // The blanks around the key are to be gone by the time it is read back as "Shift+F9".
    changed.stopKey = " Shift+F9 ";
    changed.updateServer = "https://data.example.org/";
    changed.packFolder = "mypack/";
    ASSERT_TRUE(options::SaveMoreOptions(changed, loaded, config));
    Context ctx;
    LoadSettings(ctx, ini);
    EXPECT_TRUE(ctx.HintOverlay);
    EXPECT_EQ(ctx.StopKey, "Shift+F9");
    EXPECT_EQ(config.GetString("UPDATE", "Server:", ""), "https://data.example.org/");
    // A relative name is taken in the settings file's folder, and the closing slash of "mypack/"
    // is dropped.
    EXPECT_EQ(LoadPackFolder(ini), folder.File("mypack"));
    EXPECT_EQ(options::LoadMoreOptions(config).stopKey, "Shift+F9");
}

TEST(OptionsModel, PackFolderSettingIsTakenInTheSettingsFolder) {
    struct Case {
        const char* ini;
        std::string want; // <dir>/ stands for the settings file's folder
    };
    // A missing, empty or blank value means no pack folder. An absolute path is kept apart from
    // its closing slash, and a relative one is joined to the settings file's folder.
    const Case cases[] = {
        {"", ""},
        {"[VELMORA]\nPack:=\n", ""},
        {"[VELMORA]\nPack:=   \n", ""},
        {"[VELMORA]\nPack:=/srv/pack/\n", "/srv/pack"},
        {"[VELMORA]\nPack:=packs/new\n", "<dir>/packs/new"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("Korvalen.ini", c.ini);
        std::string want = c.want;
        if (want.rfind("<dir>/", 0) == 0) {
            // Cuts the six characters of "<dir>/", slash included, so Folder() has to end in a
            // slash itself.
            want = folder.Folder() + want.substr(6);
        }
        EXPECT_EQ(LoadPackFolder(folder.File("Korvalen.ini")), want) << c.ini;
    }
}

TEST(OptionsModel, MorePageRefusesWhatTheProgramCouldNotUse) {
    TempFolder folder;
    // "good" passes because it has a templates folder inside. The cases name it once relative to
    // the settings folder and once by its full path.
    std::filesystem::create_directories(folder.File("good/templates"));
    const std::string goodPack = folder.File("good");
    struct Case {
        const char* stopKey;
        const char* server;
        const char* pack;
        const char* refusal; // null: accepted
    };
    // Each refused row has one bad field, which ties the refusal to that field. An empty stop key
    // and "none" are both accepted. The refusal needs to be just a part of the message, so one row
    // spells out the full wording and the others a telling piece.
    const Case cases[] = {
        {"Ctrl+Alt+S", "", "", nullptr},
        {"", "http://127.0.0.1:8080", "good", nullptr},
        {"none", "https://data.example.org/", goodPack.c_str(), nullptr},
        {"Ctrl+Q+Z", "", "",
         "The stop key \"Ctrl+Q+Z\": \"Q\" is not Ctrl, Alt or Shift. Write "
         "it like Ctrl+Alt+S, or none for no stop key."},
        {"S", "", "", "a letter or digit needs Ctrl or Alt"},
        {"Ctrl+Alt+S", "data.example.org", "", "is not an address"},
        {"Ctrl+Alt+S", "http://a b", "", "is not an address"},
        {"Ctrl+Alt+S", "", "missing", "holds no templates folder"},
    };
    for (const Case& c : cases) {
        options::MoreValues values;
        values.stopKey = c.stopKey;
        values.updateServer = c.server;
        values.packFolder = c.pack;
        // A marker that shows an accepted page leaves the caller's error text alone.
        std::string error = "untouched";
        const bool accepted = options::CheckMoreOptions(values, folder.Folder(), &error);
        EXPECT_EQ(accepted, c.refusal == nullptr) << c.stopKey << " " << c.server << " " << c.pack;
        if (c.refusal) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "untouched");
        }
    }
}

TEST(OptionsModel, MorePageDefaults) {
    const options::MoreValues defaults = options::DefaultMoreOptions();
    EXPECT_EQ(defaults.stopKey, "Ctrl+Alt+S");
    EXPECT_EQ(defaults.updateServer, "");
    EXPECT_EQ(defaults.packFolder, "");
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        EXPECT_EQ(defaults.flags[row], options::kFlagRows[row].defaultOn);
    }
    // Defaults read back from an empty file.
    TempFolder folder;
    // No file was written to this folder, so each value is what LoadMoreOptions gives for a
    // missing key. Those fallbacks and DefaultMoreOptions have to be changed together.
    EXPECT_EQ(options::LoadMoreOptions(CConfig(folder.File("Korvalen.ini"))), defaults);
}

} // namespace
