/*
 * Checks that the token and score numbers of the end-of-round dialog are read correctly from
 * composed pictures. Each test composes a screen into the shared context's window capture, and the
 * fixture then sets the game's origin and calls the reader. The stripes anchor the search: the
 * number beside them is tried first, then the one in the centre, and without stripes the answer is
 * 0.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "tools/compose/screen_composer.h"

namespace {

// End-of-round dialogs drawn by the composer (phase 7, stripes at position 27).
class RoundNumbers : public ::testing::Test {
  protected:
    void SetUp() override { ctx_.Templates.SetFolder(VELMORA_PACK_DIR); }
    // The readers read WindowCapture at the game's origin.
    int Tokens(Point origin) {
        game_.originX = origin.x;
        game_.originY = origin.y;
        return game_.ReadRoundTokens();
    }
    int Score(Point origin) {
        game_.originX = origin.x;
        game_.originY = origin.y;
        return game_.ReadRoundScore();
    }
    // The context and the desktop are declared before the game screen because it is built from
    // them, and members are constructed in declaration order. The one fake desktop fills four of
    // its constructor's parameters.
    Context ctx_;
    platform::FakeDesktop desk_;
    GameScreen game_{ctx_, desk_, desk_, desk_, desk_};
};

struct RoundCase {
    const char* what;
    Point origin;
    Point shift;
    const char* tokens;
    const char* score;
    const char* tokensCentre;
    const char* scoreCentre;
    int gapPx;
    bool stripes;
    int expectedTokens;
    int expectedScore;
};

// A result of 0 beside the stripes sends the reader to the centre, even when a real 0 is drawn
// there: "0" beside and "42" in the centre give 42. An unreadable glyph is dropped without ending
// the number, so "1?5" gives 15.
TEST_F(RoundNumbers, ReadBesideTheStripesOrInTheCentre) {
    const std::vector<RoundCase> cases = {
        {"small values", {636, 200}, {0, 0}, "7", "0", "", "", 1, true, 7, 0},
        {"large values", {700, 230}, {6, -4}, "1250", "99999", "", "", 1, true, 1250, 99999},
        {"other offset", {513, 180}, {30, 5}, "99999", "1250", "", "", 2, true, 99999, 1250},
        {"comma is skipped", {640, 210}, {0, 0}, "1,250", "12,500", "", "", 1, true, 1250, 12500},
        {"unknown glyph in the middle", {640, 210}, {0, 0}, "1?5", "7?", "", "", 1, true, 15, 7},
        {"centre when beside is empty", {640, 210}, {0, 0}, "", "", "1250", "7", 1, true, 1250, 7},
        {"centre when beside shows 0",
         {620, 190},
         {3, 2},
         "0",
         "0",
         "42",
         "99999",
         1,
         true,
         42,
         99999},
        {"touching glyphs read unknown, then the centre",
         {640, 210},
         {0, 0},
         "12",
         "12",
         "7",
         "",
         0,
         true,
         7,
         0},
        {"no stripes, no number", {640, 210}, {0, 0}, "1250", "7", "1250", "7", 1, false, 0, 0},
    };
    for (const RoundCase& c : cases) {
        // A new spec for each case keeps position 27 from carrying over into the case without
        // stripes.
        ScreenSpec spec;
        spec.phase = 7;
        spec.origin = c.origin;
        spec.numberShift = c.shift;
        spec.tokens = c.tokens;
        spec.score = c.score;
        spec.tokensCentre = c.tokensCentre;
        spec.scoreCentre = c.scoreCentre;
        spec.digitGapPx = c.gapPx;
        if (c.stripes) {
            spec.present = {27};
        }
        ctx_.WindowCapture = ComposeScreen(ctx_.Templates, spec);
        EXPECT_EQ(Tokens(c.origin), c.expectedTokens) << c.what;
        EXPECT_EQ(Score(c.origin), c.expectedScore) << c.what;
    }
}

TEST_F(RoundNumbers, TheSecondStripeTemplateAlsoAnchors) {
    // Template 216 stands in for 215: the numbers are still found.
    ScreenSpec spec;
    spec.phase = 7;
    spec.origin = {640, 210};
    spec.tokens = "307";
    spec.score = "4120";
    ctx_.WindowCapture = ComposeScreen(ctx_.Templates, spec);
    const Image* stripes = ctx_.Templates.Get(216);
    ASSERT_NE(stripes, nullptr);
    // The offset leads to the centre of the stripes, so painting starts half a template to the
    // left and above it, with the halves rounded down.
    const Point f{spec.origin.x + kStripesOffset.x, spec.origin.y + kStripesOffset.y};
    for (int y = 0; y < stripes->height(); ++y) {
        for (int x = 0; x < stripes->width(); ++x) {
            ctx_.WindowCapture.setPixel(f.x - stripes->width() / 2 + x,
                                        f.y - stripes->height() / 2 + y, stripes->pixel(x, y));
        }
    }
    EXPECT_EQ(Tokens(spec.origin), 307);
    EXPECT_EQ(Score(spec.origin), 4120);
}

} // namespace
