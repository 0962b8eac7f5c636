#include <gtest/gtest.h>

#include "settings/config.h"
#include "settings/load_settings.h"
#include "settings/program_options_model.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

using options::OptionsValues;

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
    options::PlayAgainRule(values, true);
    EXPECT_EQ(values.playTime, options::kPlayTimeNeverStop) << "unchecking shows Never Stop";

    values.alwaysPlayAgain = true;
    options::PlayAgainRule(values, false);
    EXPECT_EQ(values.playTime, options::kPlayTimeNeverStop) << "checking again keeps it";

    values.alwaysPlayAgain = false;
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
    ASSERT_TRUE(options::SaveOptions(options::FromContext(changed), config));
    ASSERT_TRUE(options::SaveOptions(options::DefaultOptions(), config));
    Context loaded;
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

} // namespace
