// The pack builder's steps that write beside the templates: digits typed for
// a score's glyphs merged into letters.txt, a scene named in mps.txt, and the
// pack exported as a .zip; each refusal is a clear message and leaves the
// pack as it was.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/template_catalogue.h"
#include "screen/image/zip_archive.h"
#include "state/game_phase.h"
#include "tests/util/test_support.h"
#include "text/round_number_fields.h"
#include "tools/packer/digit_glyphs.h"
#include "tools/packer/game_capture.h"
#include "tools/packer/pack_export.h"
#include "tools/packer/packer_session.h"
#include "tools/packer/scene_name_list.h"
#include "tools/packer/title_fingerprint_list.h"
#include "tools/packgen/digit_font.h"

namespace {

using ::testing::HasSubstr;

// The digits start 6 pixels in and 5 down, so white panel lies to the left of and above the first
// glyph.
constexpr int kFieldWidthPx = 120;
constexpr int kFieldHeightPx = 24;
constexpr int kDigitsLeftPx = 6;
constexpr int kDigitsTopPx = 5;

// The glyphs of number drawn black on a white panel, as the results dialog shows it.
std::vector<CutGlyph> GlyphsOf(const std::string& number) {
    Image panel(kFieldWidthPx, kFieldHeightPx);
    panel.fill(kRoundPanelWhite);
    skin::DrawDigitText(panel, kDigitsLeftPx, kDigitsTopPx, number, kRoundDigitInk, 1);
    // The rectangle names its last pixel, not its size, so the whole 120 by 24 panel ends at 119,
    // 23.
    return CutDigitGlyphs(panel, Rect{0, 0, kFieldWidthPx - 1, kFieldHeightPx - 1});
}

// Reads the glyphs the way a score is read, loading the table from disk on each call. A check made
// after LearnDigits therefore tests what was written to the file, not something held in memory. A
// glyph without an entry reads as a dot.
std::string ReadAs(const std::vector<CutGlyph>& glyphs, const std::string& lettersPath) {
    std::string error;
    const std::vector<int> table = LoadLetterTable(lettersPath, &error);
    std::string read;
    for (const CutGlyph& glyph : glyphs) {
        read += MatchLetterCode(glyph.code, kRoundDigitFont, table);
    }
    return read;
}

TEST(PackerDigits, TypedDigitsTeachTheTableOnceAndKeepOtherSections) {
    TempFolder temp;
    const std::string letters = temp.File("letters.txt");
    // Another font's section, with one entry reading 'A'.
    temp.Write("letters.txt", "# my fonts\n2001 0 0\n2 0 -65\n2000\n");
    const std::vector<CutGlyph> glyphs = GlyphsOf("40717");
    // The later counts add up to 5 only if each digit was cut as a glyph of its own, so a bad cut
    // must stop the test here.
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(ReadAs(glyphs, letters), ".....");

    // The space is ignored when digits are counted: "40 717" still matches five glyphs.
    const DigitsLearnt first = LearnDigits(letters, glyphs, "40 717");
    EXPECT_EQ(first.error, "");
    // The second 7 is read by the entry the first one added.
    EXPECT_EQ(first.added, 4);
    EXPECT_EQ(first.known, 1);
    EXPECT_EQ(ReadAs(glyphs, letters), "40717");
    const std::string taught = temp.Read("letters.txt");
    // The new section goes after the text already there, comment line included. Only the start is
    // compared, because the entries that follow depend on the glyphs' shapes.
    EXPECT_THAT(taught, ::testing::StartsWith("# my fonts\n2001 0 0\n2 0 -65\n2000\n2003 8 1\n"));
    std::string error;
    // The other font's entry must still work as well as still be there: -65 in the file reads as
    // character 65, 'A'.
    EXPECT_EQ(MatchLetterCode({2, 0, -1}, 2001, LoadLetterTable(letters, &error)), 'A');

    // Teaching the same digits again finds all five known and must leave the file byte for byte
    // the same.
    const DigitsLearnt again = LearnDigits(letters, glyphs, "40717");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.known, 5);
    EXPECT_EQ(temp.Read("letters.txt"), taught);
}

TEST(PackerDigits, WrongTypingIsRefusedAndWritesNothing) {
    TempFolder temp;
    const std::vector<CutGlyph> glyphs = GlyphsOf("4120");
    struct Case {
        const char* typed;
        const char* message;
    };
    // One digit too few, one too many, and a letter l in place of the 1. The last has the right
    // length of four, so it gets past the count and is refused for the character itself.
    const Case cases[] = {
        {"412", "typed 3 digits, but the field shows 4 glyphs"},
        {"41200", "typed 5 digits, but the field shows 4 glyphs"},
        {"4l20", "'l' is not a digit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const DigitsLearnt learnt = LearnDigits(temp.File("letters.txt"), glyphs, c.typed);
        EXPECT_THAT(learnt.error, HasSubstr(c.message));
        EXPECT_EQ(learnt.added, 0);
        // The file never existed, so a refusal must not create it, not even empty.
        EXPECT_FALSE(std::filesystem::exists(temp.File("letters.txt")));
    }
}

TEST(PackerSceneNames, NameGoesBeforeTheIdAndBadNamesLeaveTheListAlone) {
    struct Case {
        const char* name;
        const char* before; // null: no list
        const char* typed;
        const char* after; // null: still no list
        const char* error; // empty: accepted
    };
    // Surrounding blanks are trimmed from the typed name. A rename applies to the whole line, so
    // 0x9, which shared the line with 0x1234abcd, becomes Cellar too. A blank name is accepted,
    // yet makes no list.
    const Case cases[] = {
        {"new list", nullptr, "Cellar", "Cellar:0x1234abcd\n", ""},
        {"added below", "Park:0x9\n", " Cellar ", "Park:0x9\nCellar:0x1234abcd\n", ""},
        {"renamed, other ids kept", "Old:0x9,0x1234abcd\n", "Cellar", "Cellar:0x9,0x1234abcd\n",
         ""},
        {"blank keeps the raw id", nullptr, "  ", nullptr, ""},
        {"colon refused", "Park:0x9\n", "Cel:lar", "Park:0x9\n", "cannot hold ':'"},
        {"control byte refused", nullptr, "Cel\tlar", nullptr, "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since some of them require that no list exists beforehand.
        TempFolder temp;
        if (c.before) {
            temp.Write("mps.txt", c.before);
        }
        const auto failed = NameScene(temp.File("mps.txt"), "0x1234abcd", c.typed);
        if (*c.error) {
            EXPECT_THAT(failed.value_or("(accepted)"), HasSubstr(c.error));
        } else {
            EXPECT_EQ(failed, std::nullopt);
        }
        // The file is checked after refusals as well, which is what proves that a bad name changes
        // nothing.
        if (c.after) {
            EXPECT_EQ(temp.Read("mps.txt"), c.after);
        } else {
            EXPECT_FALSE(std::filesystem::exists(temp.File("mps.txt")));
        }
    }
}

TEST(PackerExport, ArchiveHoldsEveryFileAndAPlaceItCannotGoLeavesThePackAlone) {
    TempFolder temp;
    std::filesystem::create_directories(temp.File("pack/templates"));
    temp.Write("pack/templates/988.bmp", "bmp");
    temp.Write("pack/mps.txt", "Cellar:0x9\n");
    temp.Write("blocker", "a file where a folder should be");

    struct Case {
        std::string path;
        const char* message;
    };
    // These run before the export that succeeds, because they check that pack.txt is absent and a
    // successful export writes it.
    const Case refused[] = {
        {temp.File("blocker") + "/pack.zip", "is no folder"},
        {temp.File("pack") + "/pack.zip", "inside the pack folder"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_THAT(ExportPackZip(temp.File("pack"), c.path).value_or(""), HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(temp.File("pack/pack.txt")));
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }

    ASSERT_EQ(ExportPackZip(temp.File("pack"), temp.File("pack.zip")), std::nullopt);
    std::string error;
    const auto entries = ReadZipArchive(temp.Read("pack.zip"), &error);
    ASSERT_TRUE(entries) << error;
    std::vector<std::string> names;
    for (const ZipEntry& entry : *entries) {
        names.push_back(entry.name);
    }
    // The test never wrote pack.txt, so its entry shows that the export made the manifest before
    // packing. Names are relative to the pack folder, use forward slashes and come in sorted
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"mps.txt", "pack.txt", "templates/988.bmp"}));
}

// A title fingerprint goes on its level's line, the others kept; a level or
// fingerprint that cannot be stored leaves the list alone.
TEST(PackerTitles, FingerprintGoesOnItsLevelsLineOrNowhere) {
    TempFolder temp;
    const std::string fingerprint(310, '1');
    const std::string other(310, '0');
    temp.Write("fingerprints.txt", other + "\r\n\n" + other + "\n");
    struct Case {
        int level;
        std::string fingerprint;
        const char* message;
    };
    // Levels 0 and 95 lie just outside the range. The other two fingerprints fail on form: one has
    // 309 characters instead of 310, the other has the right length but holds a digit other than 0
    // and 1.
    const Case refused[] = {
        {0, fingerprint, "the level must be 1 to 94"},
        {95, fingerprint, "the level must be 1 to 94"},
        {2, fingerprint.substr(1), "no title caption"},
        {2, std::string(310, '2'), "no title caption"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.level);
        EXPECT_THAT(NumberTitle(temp.File("fingerprints.txt"), c.level, c.fingerprint)
                        .value_or("(accepted)"),
                    HasSubstr(c.message));
        EXPECT_EQ(temp.Read("fingerprints.txt"), other + "\r\n\n" + other + "\n");
    }
    ASSERT_EQ(NumberTitle(temp.File("fingerprints.txt"), 2, fingerprint), std::nullopt);
    ASSERT_EQ(NumberTitle(temp.File("fingerprints.txt"), 5, fingerprint), std::nullopt);
    EXPECT_EQ(temp.Read("fingerprints.txt"),
              other + "\r\n" + fingerprint + "\n" + other + "\n\n" + fingerprint + "\n");
}

// Captures of the game are kept beside the pack under new names and
// selected; a place they cannot be kept is said so.
TEST(PackerCaptures, EachCaptureIsSavedUnderANewNameAndSelected) {
    TempFolder temp;
    temp.Write("blocker", "a file where a folder should be");
    PackerSession session(temp.File("pack"));
    Image picture(32, 24);
    picture.fill(0x336699);
    // The same picture is added twice, so the second name has to come from a count or a free name
    // and not from the content.
    for (const char* name : {"capture-1.bmp", "capture-2.bmp"}) {
        const StepResult added = session.AddCapture(picture, temp.File("captures"));
        EXPECT_EQ(added.error, "");
        EXPECT_EQ(session.Current()->path, temp.File("captures") + "/" + name);
        EXPECT_EQ(session.Current()->picture, picture);
    }
    const StepResult refused = session.AddCapture(picture, temp.File("blocker") + "/captures");
    EXPECT_THAT(refused.error, HasSubstr("cannot make the folder"));
    // The refused capture must not join the list, which still holds the two that were saved.
    EXPECT_EQ(session.shots().size(), 2u);
}

TEST(GameCapture, TakesTheBrowsersPictureNeverThePackersOwnAndPressesNothing) {
    platform::FakeDesktop desk;
    // One fake desktop fills all four parameters, so windows, pixels and any input sent are seen
    // in one place.
    const GameCapture none = CaptureGameFrom(desk, desk, desk, desk);
    EXPECT_TRUE(none.picture.empty());
    EXPECT_THAT(none.error, HasSubstr("no game window found"));

    platform::WindowInfo browser;
    browser.className = "Chromium";
    browser.title = "Practice game - Chromium";
    browser.origin = {10, 10};
    browser.width = 800;
    browser.height = 600;
    browser.visible = true;
    Image page(browser.width, browser.height);
    // A single coloured pixel shows that the picture is measured from the window's corner: on the
    // desktop it lies at 133, 55, because the window starts at 10, 10.
    page.setPixel(123, 45, 0x3366CC);
    desk.AddWindow(browser, page);
    // The packer's own window on top is never the game's, and over it no
    // picture is taken: it would hold the packer's pixels.
    platform::WindowInfo packer = browser;
    packer.title = "Velmora packer";
    packer.ownProcess = true;
    // The browser spans columns 10 to 809 and rows 10 to 609, so a window starting at 700, 300
    // overlaps its lower right part.
    packer.origin = {700, 300};
    const WindowId own = desk.AddWindow(packer, {}, 0xFFFFFF);
    const GameCapture covered = CaptureGameFrom(desk, desk, desk, desk);
    EXPECT_TRUE(covered.picture.empty());
    EXPECT_THAT(covered.error, HasSubstr("covers the game"));

    // Column 810 is the first one to the right of the browser (10 + 800), so the packer's window
    // now stands beside it and no longer covers it.
    desk.Info(own)->origin = {810, 300};
    const GameCapture taken = CaptureGameFrom(desk, desk, desk, desk);
    EXPECT_EQ(taken.error, "");
    // The window's pixels (a capture takes one more column and row, the
    // outer rectangle's far edges).
    ASSERT_GE(taken.picture.width(), page.width());
    ASSERT_GE(taken.picture.height(), page.height());
    EXPECT_EQ(taken.picture.pixel(123, 45), 0x3366CCu);
    EXPECT_EQ(taken.picture.pixel(0, 0), 0u);
    // Neither the refused captures nor the successful one may send input to the game.
    EXPECT_TRUE(desk.events().empty());
}

// A template no place names is picked by a person and centred where they
// click; a click that would put it off the screenshot, or a number the
// program does not search for, proposes nothing.
TEST(PackerNaming, APickedTemplateIsProposedWhereItsCentreIsClicked) {
    TempFolder temp;
    ASSERT_TRUE(SaveBitmapFile(Image(800, 700), temp.File("shot.bmp")));
    PackerSession session(temp.File("pack"));
    ASSERT_EQ(session.AddShot(temp.File("shot.bmp")).error, "");
    session.Select(0);
    EXPECT_TRUE(session.TemplatesToName().empty()) << "neither kind nor origin yet";
    // Kind and origin are both needed before any template can be offered for naming; the check
    // above shows the list empty without them.
    session.SetOrigin({400, 650});
    session.SetKind({kPhaseMainButton, 0});
    const std::vector<int> toName = session.TemplatesToName();
    ASSERT_FALSE(toName.empty());
    // The number is taken from the session's own list, so the test does not depend on which
    // templates the catalogue holds for this screen.
    const int number = toName.front();
    const TemplateInfo* info = FindKnownTemplate(number);
    ASSERT_NE(info, nullptr);

    EXPECT_THAT(session.ProposeNamed(9999, {400, 300}).error, HasSubstr("no template 9999"));
    // A template centred on 1, 1 would reach past the left and top edges of the screenshot.
    EXPECT_THAT(session.ProposeNamed(number, {1, 1}).error, HasSubstr("would leave"));
    ASSERT_EQ(session.ProposeNamed(number, {400, 300}).error, "");
    const CropProposal* proposed = session.CurrentProposal();
    ASSERT_NE(proposed, nullptr);
    EXPECT_EQ(proposed->templateNumber, number);
    EXPECT_EQ(proposed->crop.width(), info->widthPx);
    EXPECT_EQ(proposed->crop.height(), info->heightPx);
    // The half width is rounded down: a template 21 pixels wide, centred on column 400, would
    // start at 390 and end at 410.
    EXPECT_EQ(proposed->crop.x1 + info->widthPx / 2, 400);
    const std::vector<int> after = session.TemplatesToName();
    // A template with a proposal is no longer waiting for a name, so it leaves the list.
    EXPECT_EQ(std::count(after.begin(), after.end(), number), 0) << "proposed now";
}

} // namespace
