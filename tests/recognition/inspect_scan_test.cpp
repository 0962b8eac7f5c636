// velmora-inspect scan on composed captures written to a file.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"
#include "tests/recognition/scan_fixture.h"
#include "tests/util/run_program.h"
#include "tests/util/test_support.h"

namespace {

// The scan's own lines come first; the tests check those and ignore what
// other answers print after them.
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the velmora-inspect program as a child process on composed screens saved as bitmaps and
// compares its exit status and printed text with expectations. A scan test builds a ScreenSpec,
// stores it through the fixture's Save and hands the returned path, with any options, to Inspect.
// The expected opening lines are put together by Lines and OriginLine in the order the program
// prints them, while later lines are looked for one at a time. The checkpack test calls RunProgram
// directly, because Inspect puts the word scan first.
struct InspectRun {
    int status = -1;
    std::string out;
};

// arguments: words parted by single spaces (the temporary paths hold none).
InspectRun Inspect(const std::string& arguments) {
    std::vector<std::string> words{"scan"};
    // The search gives npos for the last word, so min clamps the end to the string's size and the
    // next start lands past it, ending the loop. "a.bmp --autoplay" gives "a.bmp" (0 to 5) and
    // "--autoplay" (6 to 16), then start is 17. An empty string adds no word, so the program gets
    // scan alone.
    for (std::size_t start = 0; start < arguments.size();) {
        const std::size_t end = std::min(arguments.find(' ', start), arguments.size());
        words.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    const ProgramRun ran = RunProgram(ExecutableDirectory() + "velmora-inspect", words);
    return {ran.status, ran.out};
}

// Every line, the last one too, ends in a newline, so a prefix check cannot pass on a longer
// value, such as "phase 1" against "phase 16".
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

std::string OriginLine(Point o) {
    return "origin " + std::to_string(o.x) + " " + std::to_string(o.y);
}

class InspectScanTest : public ScanTest {
  protected:
    // Each call writes to the same file name, so a capture has to be scanned before a different
    // one is saved.
    std::string Save(const ScreenSpec& spec) {
        const std::string path = temp.File("capture.bmp");
        EXPECT_TRUE(SaveBitmapFile(ComposeScreen(ctx.Templates, spec), path));
        return path;
    }
    TempFolder temp;
};

TEST_F(InspectScanTest, SceneAnswersItsNameAndItems) {
    ScreenSpec spec = Composed(6, {35});
    // Moved off the default place, so the expected origin line holds only if the origin is found
    // in the picture.
    spec.origin = Plus(DefaultOrigin(6), {-40, -20});
    const std::string path = Save(spec);

    // The same capture through the program's own scan, for the names.
    ShowPicture(ComposeScreen(ctx.Templates, spec));
    ScanUntilLocated();
    std::string names;
    for (const std::string& n : ctx.ObjectNames) {
        names += (names.empty() ? "" : ";") + n;
    }
    // With no names the expected line would be "names " with nothing after it, and the comparison
    // would prove little.
    ASSERT_FALSE(names.empty());

    // The flag carries its own leading space, which makes Inspect split it off as a separate word;
    // both runs must open with the same lines.
    for (const char* flag : {"", " --autoplay"}) {
        SCOPED_TRACE(flag);
        const InspectRun run = Inspect(path + flag);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.out, StartsWith(Lines({"phase 6", "variant 1", OriginLine(spec.origin),
                                               "signature " + Signature({35}),
                                               "scene " + skin::PracticeScenes()[0].name,
                                               "names " + names})));
    }
}

TEST_F(InspectScanTest, EndOfRoundAddsTokensAndScore) {
    ScreenSpec spec = Composed(16, {17, 15, 27});
    spec.tokens = "7";
    spec.score = "1250";
    const InspectRun run = Inspect(Save(spec));
    EXPECT_EQ(run.status, 0);
    // The marks were given as 17, 15, 27 and are named here in ascending order, so the signature
    // must not depend on the order they were listed in. With no names to print, the key stands
    // alone without a trailing space.
    EXPECT_THAT(run.out, StartsWith(Lines({"phase 16", "variant 0", OriginLine(DefaultOrigin(16)),
                                           "signature " + Signature({15, 17, 27}), "scene unknown",
                                           "names", "tokens 7", "score 1250"})));
}

TEST_F(InspectScanTest, WithoutGameOrQuestionsTheAnswerIsBlank) {
    const std::string noGame = Lines({"phase 0", "variant 0", "origin 0 0",
                                      "signature " + BlankSignature, "scene unknown", "names"});
    EXPECT_THAT(Inspect(Save(Composed(0))).out, StartsWith(noGame));
    // An empty data folder: no question file, so nothing is recognised.
    EXPECT_THAT(Inspect(Save(Composed(4, {25})) + " --data " + temp.Folder()).out,
                StartsWith(noGame));
}

// The keys of the mini-game lines; a capture without a mini-game prints none.
bool HasMiniGameLine(const std::string& out) {
    // The leading newline ties each key to the start of a line, so the same word inside another
    // line does not count.
    for (const char* key : {"\ncircuit", "\npairs", "\ngrid", "\ncellpair", "\npicture", "\ntiles",
                            "\ncontinue", "\nexhausted"}) {
        if (out.find(key) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(InspectScanTest, MiniGamesPrintTheBoardTheyRead) {
    ScreenSpec circuit = Composed(17);
    circuit.boardEmblem = 287;
    circuit.circuitColour1 = 0x959595;
    circuit.circuitColour2 = 0x6659D1;
    std::string codes;
    for (int i = 0; i < 45; ++i) {
        // Odd tiles get 1010, even ones 0201, and multiples of six 0000: tiles 0 to 6 run 0000,
        // 1010, 0201, 1010, 0201, 1010, 0000.
        const std::string code = i % 2 ? "1010" : (i % 3 ? "0201" : "0000");
        circuit.circuitTiles.push_back(code);
        // A 2 draws a side in the second stub colour, but the reader reports only whether a side
        // is present, so 0201 is printed as 0101.
        codes += " " + (code == "0201" ? std::string("0101") : code);
    }
    const InspectRun board = Inspect(Save(circuit));
    EXPECT_EQ(board.status, 0);
    // Composed as phase 17, the screen is reported as 19 because emblem 287 decides which
    // mini-game it is.
    EXPECT_THAT(board.out, StartsWith("phase 19\n"));
    EXPECT_THAT(board.out, HasSubstr("\ncircuit" + codes + "\n"));
    EXPECT_THAT(board.out, Not(HasSubstr("\npairs")));

    // The matching-pieces level played by its fixed route: its first move.
    ScreenSpec route = Composed(17, {28});
    route.levelTitle = 40;
    const Point o = DefaultOrigin(17);
    const InspectRun pairs = Inspect(Save(route));
    EXPECT_THAT(pairs.out, StartsWith("phase 18\n"));
    // Source and destination are offsets from the origin, parted by a semicolon. Each run is a new
    // process, so it starts at the route's first pair.
    EXPECT_THAT(pairs.out, HasSubstr("\npairs " + std::to_string(o.x + 70) + "," +
                                     std::to_string(o.y - 509) + ";" + std::to_string(o.x + 180) +
                                     "," + std::to_string(o.y - 259) + "\n"));

    // A recognised picture without its board: no move, and the matcher's
    // fruitless pass over the pieces says the board is done.
    ScreenSpec puzzle = Composed(17);
    puzzle.boardEmblem = 288;
    // Together with emblem 288, this title selects picture 28 with 24 pieces, the two numbers
    // printed below.
    puzzle.levelTitle = 89;
    const InspectRun picture = Inspect(Save(puzzle));
    EXPECT_THAT(picture.out, StartsWith("phase 10\n"));
    EXPECT_THAT(picture.out, HasSubstr("\npicture 28 24\nexhausted\n"));
    EXPECT_THAT(picture.out, Not(HasSubstr("\npairs")));

    // The last of these is a mini-game screen without emblem or title, which must print no board
    // line either.
    for (const ScreenSpec& other : {Composed(6, {35}), Composed(16, {17, 15, 27}), Composed(17)}) {
        EXPECT_FALSE(HasMiniGameLine(Inspect(Save(other)).out)) << other.phase;
    }
}

TEST_F(InspectScanTest, TileBoardsAndContinueButtonsPrintTheirTargets) {
    ScreenSpec tiles = Composed(2);
    tiles.tiles = {{300, 100}, {350, 250}};
    const Point t = DefaultOrigin(2);
    EXPECT_THAT(Inspect(Save(tiles)).out,
                HasSubstr("\ntiles " + std::to_string(t.x + 300) + "," + std::to_string(t.y + 100) +
                          ";" + std::to_string(t.x + 350) + "," + std::to_string(t.y + 250) +
                          "\n"));

    ScreenSpec buttons = Composed(5);
    buttons.continueButtons = {{297, {0, -150}}};
    const Point c = DefaultOrigin(5);
    const InspectRun run = Inspect(Save(buttons));
    // The button was placed at (0, -150) from the origin; the printed target lies 40 pixels right
    // and 5 down of that.
    EXPECT_THAT(run.out, HasSubstr("\ncontinue " + std::to_string(c.x + 40) + "," +
                                   std::to_string(c.y - 145) + "\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("\ntiles")));
}

TEST_F(InspectScanTest, BadInputExitsWithUsageError) {
    temp.Write("garbage.bmp", "BM not a picture");
    // In turn: no such file, a file with only the bitmap's first two letters right, no path at
    // all, an option lacking its value, and an option that is refused. Both Save calls run before
    // the loop and share one file, which works because they store the same screen.
    for (const std::string& arguments :
         {temp.File("missing.bmp"), temp.File("garbage.bmp"), std::string(""),
          Save(Composed(4)) + " --data", Save(Composed(4)) + " --speed 3"}) {
        SCOPED_TRACE(arguments);
        const InspectRun run = Inspect(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace

namespace {

// checkpack: a screenshot of another kind than given, a template no
// screenshot shows, one that matches twice where it is sought, and a
// template the pack lacks are each named.
TEST_F(InspectScanTest, CheckPackNamesWrongKindsUnseenAmbiguousAndMissing) {
    // The template is removed from a copy, so the default pack stays whole for other tests.
    const std::string pack = temp.File("pack");
    std::filesystem::copy(DefaultPackFolder(), pack, std::filesystem::copy_options::recursive);
    std::filesystem::remove(pack + "/templates/433.bmp");

    ScreenSpec scene = Composed(6, {35});
    // A second letter O beside the first: the crop matches in two places.
    scene.templatesAt[265] = {162 + 14, -542};
    // Both screenshots must exist during the one run, so they get separate names instead of going
    // through Save.
    const std::string scenePath = temp.File("scene.bmp");
    ASSERT_TRUE(SaveBitmapFile(ComposeScreen(ctx.Templates, scene), scenePath));
    const std::string dialogPath = temp.File("dialog.bmp");
    ASSERT_TRUE(SaveBitmapFile(ComposeScreen(ctx.Templates, Composed(23, {24})), dialogPath));

    // Each screenshot is passed as expected phase, equals sign, path. The dialog is composed as
    // phase 23 but announced as 20 to bring about the wrongkind line.
    const ProgramRun ran = RunProgram(ExecutableDirectory() + "velmora-inspect",
                                      {"checkpack", pack, "6=" + scenePath, "20=" + dialogPath});
    // Findings are reported in the output only; the exit status stays 0.
    EXPECT_EQ(ran.status, 0);
    EXPECT_THAT(ran.out, HasSubstr("screen " + scenePath + " phase 6\n"));
    EXPECT_THAT(ran.out, Not(HasSubstr("wrongkind " + scenePath)));
    EXPECT_THAT(ran.out, HasSubstr("wrongkind " + dialogPath + " phase 23 expected 20\n"));
    EXPECT_THAT(ran.out, HasSubstr("ambiguous 265 " + scenePath + "\n"));
    EXPECT_THAT(ran.out, Not(HasSubstr("neverfound 301 ")));
    EXPECT_THAT(ran.out, HasSubstr("neverfound 175 (the anchor of a screen with a Main button)"));
    EXPECT_THAT(ran.out, HasSubstr("missing templates/433.bmp\n"));
    // A template absent from the pack is listed as missing and must not be counted as never found
    // as well.
    EXPECT_THAT(ran.out, Not(HasSubstr("neverfound 433")));
}

} // namespace
