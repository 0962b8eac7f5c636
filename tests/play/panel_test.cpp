/*
 * Checks what the main dialog shows: the small panel, the statistics, the text lines and the
 * button faces. For the panel, a signature and a hint go into NerrowDisplay, Paint turns them into
 * a plain description, and RenderPanel draws that from the pictures and the context's snapshots.
 * Tests look at the description first and then at single pixels. Paint also ages the hint markers,
 * so the number and order of paints matter in these tests. The statistics tests feed a scripted
 * game through a sequence of screens and read the totals and the lines they write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/button_faces.h"
#include "play/nerrow_display.h"
#include "play/statistics.h"
#include "play/text_lines.h"
#include "screen/image/bitmap_ops.h"
#include "tests/play/play_fakes.h"
#include "tests/util/test_support.h"

namespace {

using namespace play;

// Each picture gets a flat colour of its own, so a single sampled pixel tells which one was drawn
// there. Red sits in the lowest byte, hence 0x0000FF for red.
constexpr Colour kSkin = 0x203040;
constexpr Colour kSkinCorner = 0x010203; // the skin pixel at the panel's origin
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kContinue = 0xAA5500;
constexpr Colour kWhite = 0xFFFFFF;

Image Filled(int width, int height, Colour colour) {
    Image image(width, height);
    image.fill(colour);
    return image;
}

// Both ends of the rectangle are included, so {0, 0, 1, 1} fills four pixels.
void FillArea(Image& image, const Rect& r, Colour colour) {
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

// The position becomes one colour channel, which gives every icon a different colour and shows at
// once when the wrong snapshot is drawn.
Colour SnapshotColour(int position) {
    return MakeColour(static_cast<std::uint8_t>(position), 100, 200);
}

// Sets up pictures and snapshots that can be told apart by colour. The panel is built on ctx, so
// ctx must stay declared before it; tests change ctx afterwards and expect the next paint to
// follow.
class PanelTest : public ::testing::Test {
  protected:
    PanelTest() {
        pictures.skin = Filled(227, 328, kSkin);
        pictures.skin.setPixel(kPanelSkinOrigin.x, kPanelSkinOrigin.y, kSkinCorner);
        // Markers with a white (see-through) top-left pixel.
        pictures.triangle = Filled(23, 23, kRed);
        pictures.triangle.setPixel(0, 0, kWhite);
        pictures.dot = Filled(23, 23, kGreen);
        pictures.dot.setPixel(0, 0, kWhite);
        pictures.continueButton = Filled(85, 21, kContinue);
        for (int i = 0; i < kSignatureLength; ++i) {
            ctx.ProbeSnapshots[static_cast<std::size_t>(i)] = Filled(30, 30, SnapshotColour(i));
        }
        // The rectangle includes its ends, so 0 to 99 by 0 to 49 matches the 100 x 50 snapshot.
        // Tests that change one for drawing change the other with it.
        ctx.FocusRect = {0, 0, 99, 49};
        ctx.FocusSnapshot = Filled(100, 50, 0x777777);
    }

    // Clears the old targets first, so a shorter list leaves none of the previous ones behind. The
    // copy is unchecked: the points must fit into TargetPoints.
    void SetTargets(const std::vector<Point>& points) {
        ctx.TargetPoints.fill(kNoPoint);
        std::copy(points.begin(), points.end(), ctx.TargetPoints.begin());
    }

    LogCatcher log;
    Context ctx;
    NerrowDisplay panel{ctx};
    PanelPictures pictures;
};

// The first twelve places form a grid of four columns, 16 pixels apart, starting at (16, 8):
// position 5 is column 1 of row 1, so (32, 24). From 12 on, the places checked here are shared by
// large icons at about (60, 60) or (60, 80). Positions outside the table give kNoPoint.
TEST_F(PanelTest, PositionTable) {
    const std::vector<std::pair<int, Point>> cases = {
        {0, {16, 8}},   {3, {64, 8}},   {5, {32, 24}},  {11, {64, 40}}, {12, {60, 60}},
        {13, {60, 80}}, {26, {60, 80}}, {27, {60, 60}}, {28, {60, 80}}, {29, {61, 60}},
        {38, {60, 80}}, {39, kNoPoint}, {-1, kNoPoint},
    };
    for (const auto& [k, at] : cases) {
        EXPECT_EQ(PanelPosition(k), at) << k;
    }
}

TEST_F(PanelTest, OneIconOrTheThumbnail) {
    struct Case {
        const char* name;
        std::initializer_list<int> found;
        int hint; // element action hinted, -1: none
        int icon; // -1: the thumbnail
    };
    // The lowest found position from 12 upwards wins, so {15, 25} shows 15. The Menu button is
    // shown only while it is hinted itself; a hint for another button leaves the thumbnail.
    const Case cases[] = {
        {"first from 12 upwards", {15, 25}, -1, 15},
        {"Continue draws the button picture", {25}, -1, 25},
        {"the home element", {27}, -1, 27},
        {"the Menu button when hinted", {29}, kPosMenuButton, 29},
        {"the Menu button without its hint", {29}, kPosOkButton, -1},
        {"the mini-game mark when hinted", {28}, kPosMiniGameMark, 28},
        {"below 12 is no icon", {5}, -1, -1},
        {"nothing found", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.SetSignature(SignatureWith(c.found));
        panel.ShowHintMarkers(c.hint < 0 ? ActionList{} : ActionList{c.hint});
        const PanelPaint paint = panel.Paint();
        EXPECT_EQ(paint.iconPosition, c.icon);
        EXPECT_EQ(paint.thumbnail, c.icon < 0);
        const Image image = RenderPanel(paint, pictures, ctx);
        ASSERT_EQ(image.width(), kPanelWidth);
        ASSERT_EQ(image.height(), kPanelHeight);
        // The panel's background is cut from the skin at kPanelSkinOrigin, so the marked skin
        // pixel must land at the panel's (0, 0).
        EXPECT_EQ(image.pixel(0, 0), kSkinCorner) << "the skin's DISPLAY area";
        if (c.icon < 0) {
            // The thumbnail's top left corner is (1, 6), and the focus snapshot's grey must be
            // there.
            EXPECT_EQ(image.pixel(1, 6), 0x777777u);
            continue;
        }
        const Point at = PanelPosition(c.icon);
        const Colour expected = c.icon == kPosContinueButton ? kContinue : SnapshotColour(c.icon);
        // An offset of 20 lies inside a 30 x 30 snapshot and also inside the 85 x 21 button
        // picture, where it is the last row.
        EXPECT_EQ(image.pixel(at.x + 20, at.y + 20), expected);
        EXPECT_EQ(image.pixel(at.x - 1, at.y + 20), kSkin);
        EXPECT_EQ(image.pixel(1, 6), kSkin) << "an icon suppresses the thumbnail";
    }
}

// A marker is centred on the hinted place: its corner is (61 - 12, 60 - 12) = (49, 48). Pixel (49,
// 48) is therefore the marker's see-through corner, (60, 59) its pixel (11, 11), and (90, 89) the
// icon's last pixel, beyond the marker's 23 x 23 area.
TEST_F(PanelTest, MenuIconWithItsHintMarker) {
    panel.SetSignature(SignatureWith({kPosMenuButton}));
    panel.ShowHintMarkers({kPosMenuButton});
    const PanelPaint paint = panel.Paint();
    EXPECT_EQ(paint.iconAt, (Point{61, 60}));
    ASSERT_EQ(paint.markerCorners, (std::vector<Point>{{49, 48}}));
    const Image image = RenderPanel(paint, pictures, ctx);
    EXPECT_EQ(image.pixel(49, 48), kSkin) << "white marker pixels let the panel show";
    EXPECT_EQ(image.pixel(60, 59), kRed) << "the triangle is drawn over the icon";
    EXPECT_EQ(image.pixel(61 + 29, 60 + 29), SnapshotColour(kPosMenuButton));
}

TEST_F(PanelTest, TargetsLandOnTheThumbnail) {
    struct Case {
        const char* name;
        Rect focus;
        Point target;
        Point marker;
        Rect thumbnail;
    };
    // Width and height shrink separately, to at most 210 x 160, and the thumbnail starts at (1,
    // 6). Target (200, 110) is (100, 60) into the focus area, halved to (50, 30), and so lands on
    // (51, 36). In the last case only y is halved: 20 becomes 10, plus 6 gives 16.
    const Case cases[] = {
        {"420 x 320 is halved", {100, 50, 519, 369}, {200, 110}, {51, 36}, {1, 6, 210, 165}},
        {"the far corner", {100, 50, 519, 369}, {519, 369}, {210, 165}, {1, 6, 210, 165}},
        {"100 x 50 is shown as it is", {0, 0, 99, 49}, {10, 20}, {11, 26}, {1, 6, 100, 55}},
        {"only the height shrinks", {0, 0, 99, 319}, {10, 20}, {11, 16}, {1, 6, 100, 165}},
    };
    // A blank signature has no icon, so the thumbnail is shown.
    panel.SetSignature(BlankSignature);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.FocusRect = c.focus;
        SetTargets({c.target});
        panel.ShowHintMarkers({ActionClickTargets});
        EXPECT_EQ(panel.markers()[0], c.marker);
        const PanelPaint paint = panel.Paint();
        EXPECT_EQ(paint.thumbnailRect, c.thumbnail);
        // The marker point is the triangle's centre and the corner lies 12 pixels up and left of
        // it.
        EXPECT_EQ(paint.markerCorners, (std::vector<Point>{{c.marker.x - 12, c.marker.y - 12}}));
    }

    // The picture: a 420 x 320 capture, left half A and right half B, halved.
    ctx.FocusRect = {100, 50, 519, 369};
    // Halved, source columns 0 to 209 fill panel columns 1 to 105 and the rest fill 106 to 210.
    // The samples sit on both sides of that seam and just past the right and bottom edges.
    ctx.FocusSnapshot = Filled(420, 320, 0x0000AA);
    FillArea(ctx.FocusSnapshot, {210, 0, 419, 319}, 0x00BB00);
    // An empty hint removes the markers, which would otherwise cover some of the sampled pixels.
    panel.ShowHintMarkers({});
    Image image = panel.PaintImage(pictures);
    EXPECT_EQ(image.pixel(1, 6), 0x0000AAu);
    EXPECT_EQ(image.pixel(105, 100), 0x0000AAu);
    EXPECT_EQ(image.pixel(106, 100), 0x00BB00u);
    EXPECT_EQ(image.pixel(210, 165), 0x00BB00u);
    EXPECT_EQ(image.pixel(211, 100), kSkin);
    EXPECT_EQ(image.pixel(100, 166), kSkin);
    // A new capture of the same size is scaled again, not the last one shown.
    FillArea(ctx.FocusSnapshot, {0, 0, 1, 1}, 0x00CC00);
    // The recoloured 2 x 2 block is exactly the part that shrinks into the thumbnail's first
    // pixel.
    EXPECT_EQ(panel.PaintImage(pictures).pixel(1, 6), 0x00CC00u);

    // 100 x 50: pixel for pixel, white pixels see-through.
    ctx.FocusRect = {0, 0, 99, 49};
    // Every pixel differs from the others, so a shift or swapped axes would show. The middle
    // channel is always 7, which keeps white out of the picture except where it is set on purpose.
    ctx.FocusSnapshot = Image(100, 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            ctx.FocusSnapshot.setPixel(
                x, y, MakeColour(static_cast<std::uint8_t>(x), 7, static_cast<std::uint8_t>(y)));
        }
    }
    ctx.FocusSnapshot.setPixel(3, 4, kWhite);
    image = panel.PaintImage(pictures);
    Image expected = ctx.FocusSnapshot;
    expected.setPixel(3, 4, kSkin);
    // The crop begins at (1, 6) and so leaves out the marked skin corner at (0, 0).
    EXPECT_EQ(CropBitmap(image, {1, 6, 100, 55}), expected);
}

// Twelve targets are still triangles, and one more turns them all into dots. The first target (12,
// 30) lands on (13, 36); its corner lies 12 pixels back for a triangle but 10 for a dot. Adding 11
// to the corner samples the middle of the 23 x 23 picture, away from its white pixel.
TEST_F(PanelTest, ThirteenTargetsAreDots) {
    panel.SetSignature(BlankSignature);
    ctx.FocusRect = {0, 0, 99, 49};
    for (const int count : {12, 13}) {
        std::vector<Point> targets;
        for (int i = 0; i < count; ++i) {
            targets.push_back({5 * i + 12, 30});
        }
        SetTargets(targets);
        panel.ShowHintMarkers({ActionClickTargets});
        const PanelPaint paint = panel.Paint();
        const bool dots = count > kMaxTriangleMarkers;
        EXPECT_EQ(paint.markerStyle, dots ? kMarkerDot : kMarkerTriangle) << count;
        ASSERT_EQ(paint.markerCorners.size(), static_cast<std::size_t>(count));
        const int offset = dots ? 10 : 12;
        EXPECT_EQ(paint.markerCorners[0], (Point{13 - offset, 36 - offset}));
        const Image image = RenderPanel(paint, pictures, ctx);
        EXPECT_EQ(image.pixel(13 - offset + 11, 36 - offset + 11), dots ? kGreen : kRed);
    }
}

// A marker's life is counted in paints. With AlwaysHint it is drawn at paints 1, 3, 5 and 7 and
// then cleared; without it, it is gone after the first. The magnifier hides the marker but does
// not stop its ageing.
TEST_F(PanelTest, MarkersBlinkAndAge) {
    struct Case {
        const char* name;
        bool alwaysHint;
        bool magnifier;
        std::vector<int> drawn; // markers drawn at each of eight paints
        int clearedAtPaint;     // the paint after which the marker is gone
    };
    const Case cases[] = {
        {"always hint: blinks for seven paints", true, false, {1, 0, 1, 0, 1, 0, 1, 0}, 7},
        {"without always hint: one paint", false, false, {1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"magnifier: none drawn, ageing as usual", false, true, {0, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A display of its own for each case, so no age or blink phase is carried over from the
        // case before.
        NerrowDisplay fresh(ctx);
        ctx.AlwaysHint = c.alwaysHint;
        ctx.CursorZoomActive = c.magnifier;
        fresh.SetSignature(BlankSignature);
        fresh.ShowHintMarkers({kPosOkButton});
        std::vector<int> drawn;
        int clearedAt = -1;
        for (int paint = 1; paint <= 8; ++paint) {
            drawn.push_back(static_cast<int>(fresh.Paint().markerCorners.size()));
            // Looked at after Paint, because it is Paint that clears a marker whose time is up.
            // Only the first such paint is kept.
            if (clearedAt < 0 && fresh.markers()[0] == kNoPoint) {
                clearedAt = paint;
            }
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(clearedAt, c.clearedAtPaint);
    }

    // A standing hint shown again keeps blinking; a new one is drawn at once.
    ctx.AlwaysHint = true;
    ctx.CursorZoomActive = false;
    panel.SetSignature(BlankSignature);
    // The blink phase belongs to the place, not to the action. The four paints give drawn, hidden,
    // drawn, drawn: the third simply follows the blink at the unchanged place, while the fourth
    // would have been hidden had the new place not restarted it.
    panel.ShowHintMarkers({kPosOkButton});
    EXPECT_EQ(panel.Paint().markerCorners.size(), 1u);
    panel.ShowHintMarkers({kPosOkButton});
    EXPECT_EQ(panel.Paint().markerCorners.size(), 0u) << "same hint, blink phase kept";
    panel.ShowHintMarkers({kPosDialogOk});
    EXPECT_EQ(panel.Paint().markerCorners.size(), 1u) << "same place (60, 80): blinks on";
    panel.ShowHintMarkers({0});
    EXPECT_EQ(panel.Paint().markerCorners.size(), 1u) << "a different place starts drawn";
}

// The cursor's picture fills the whole thumbnail area whatever its own size: 50 x 40 becomes 210 x
// 160, from (1, 6) to (210, 165). The pixel at x = 211 must still be skin.
TEST_F(PanelTest, MagnifierCoversTheThumbnail) {
    panel.SetSignature(BlankSignature);
    ctx.CursorZoomActive = true;
    ctx.CursorSnapshot = Filled(50, 40, 0x00CCCC);
    const PanelPaint paint = panel.Paint();
    EXPECT_TRUE(paint.magnifier);
    const Image image = RenderPanel(paint, pictures, ctx);
    EXPECT_EQ(image.pixel(1, 6), 0x00CCCCu);
    EXPECT_EQ(image.pixel(210, 165), 0x00CCCCu) << "stretched to 210 x 160";
    EXPECT_EQ(image.pixel(211, 165), kSkin);

    // An icon wins over both.
    panel.SetSignature(SignatureWith({kPosOkButton}));
    EXPECT_FALSE(panel.Paint().magnifier);
}

// Each bad input leaves one log line and a panel that can still be painted. A signature of the
// wrong length keeps the old one, while a hint without a usable place leaves no marker.
TEST_F(PanelTest, BadInputIsRefusedWithALogLine) {
    panel.SetSignature(SignatureWith({kPosOkButton}));
    int repaints = 0;
    // Connected after the first signature is set, so that call is not in the count.
    panel.SetRepaint([&repaints] { ++repaints; });

    panel.SetSignature("X.X");
    EXPECT_EQ(panel.signature(), SignatureWith({kPosOkButton})) << "the previous one stays";
    EXPECT_EQ(log.CountContaining("a signature of 3 characters was not shown"), 1);

    panel.ShowHintMarkers({45});
    EXPECT_EQ(panel.markers()[0], kNoPoint);
    EXPECT_EQ(log.CountContaining("action 45 has no place on the panel"), 1);

    // The left edge 50 lies right of the right edge 40, so there is no width to scale the target
    // by.
    ctx.FocusRect = {50, 50, 40, 60};
    SetTargets({{45, 55}});
    panel.ShowHintMarkers({ActionMove});
    EXPECT_EQ(panel.markers()[0], kNoPoint);
    EXPECT_EQ(log.CountContaining("the focus rectangle has no pixels"), 1);
    EXPECT_EQ(repaints, 2) << "the hints still repaint; the bad signature does not";
    const Image image = panel.PaintImage(pictures);
    EXPECT_EQ(image.pixel(60 + 20, 80 + 20), SnapshotColour(kPosOkButton));
}

// An end screen is counted once and then ignored until another screen has been seen with the game
// in front; one seen while the game is behind does not re-arm it. With the anchor in the left
// third, the score and tokens count but the round does not: the total goes from 5 to 5 + 3 = 8 and
// rounds stay at 1.
TEST(Statistics, EachEndOfRoundCountsOnce) {
    struct Step {
        const char* name;
        bool endScreen;
        bool inFront;
        bool anchorLeft;
        int tokens;
        int score;
        int rounds, hiScore, total; // after the step
    };
    // The steps run on one Statistics object, so each expected row builds on those above it and
    // their order matters. The repeated screens carry larger numbers, 9 and 900, which would show
    // in the totals if they were counted by mistake.
    const Step steps[] = {
        {"first end screen", true, true, false, 5, 100, 1, 100, 5},
        {"the same screen again", true, true, false, 9, 900, 1, 100, 5},
        {"another screen, game behind", false, false, false, 0, 0, 1, 100, 5},
        {"end screen, not re-armed", true, true, false, 9, 900, 1, 100, 5},
        {"another screen in front", false, true, false, 0, 0, 1, 100, 5},
        {"anchor in the left third", true, true, true, 3, 250, 1, 250, 8},
        {"another screen in front", false, true, false, 0, 0, 1, 250, 8},
        {"unreadable numbers count 0", true, true, false, -1, -1, 2, 250, 8},
    };
    LogCatcher log;
    platform::FakeDesktop desk;
    ScriptedGame game(desk);
    TextLines lines;
    std::vector<int> redrawn;
    lines.SetRedraw([&redrawn](int line) { redrawn.push_back(line); });
    Statistics stats(game, lines);
    stats.ShowInitialLines();
    EXPECT_EQ(redrawn, (std::vector<int>{kRoundsLine, kHiScoreLine, kTokensLine}));
    EXPECT_EQ(lines.Text(kRoundsLine), "Rounds: 0");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        game.inFront = s.inFront;
        game.tokens = s.tokens;
        game.score = s.score;
        // The finding at kPosFrameEdge is what makes a signature an end screen here. The scripted
        // game's numbers must be set before this call.
        stats.UpdateStatistics(s.endScreen ? SignatureWith({kPosFrameEdge}) : BlankSignature,
                               s.anchorLeft);
        EXPECT_EQ(stats.Rounds(), s.rounds);
        EXPECT_EQ(stats.HiScore(), s.hiScore);
        EXPECT_EQ(stats.Tokens(), s.total);
    }
    EXPECT_EQ(lines.Text(kRoundsLine), "Rounds: 2");
    EXPECT_EQ(lines.Text(kHiScoreLine), "HiScore: 250");
    EXPECT_EQ(lines.Text(kTokensLine), "Tokens: 8");

    // A signature of the wrong length is logged and leaves the totals as they were.
    stats.UpdateStatistics("", false);
    EXPECT_EQ(log.CountContaining("a signature of 0 characters was not counted"), 1);
    EXPECT_EQ(stats.Rounds(), 2);
}

TEST(TextLines, FiveLinesAndTheirPlaces) {
    TextLines lines;
    std::vector<int> redrawn;
    lines.SetRedraw([&redrawn](int line) { redrawn.push_back(line); });
    // Runs one past each end: lines -1 and 5 are refused, read back as empty and cause no redraw.
    for (int line = -1; line <= 5; ++line) {
        const bool valid = line >= 0 && line < kTextLineCount;
        EXPECT_EQ(lines.SetTextLine(line, "text " + std::to_string(line), true), valid) << line;
        EXPECT_EQ(lines.Text(line), valid ? "text " + std::to_string(line) : "") << line;
    }
    EXPECT_EQ(redrawn, (std::vector<int>{0, 1, 2, 3, 4}));
    // The last argument asks for the redraw; with false the text is stored and the redraw count
    // stays at 5.
    EXPECT_TRUE(lines.SetTextLine(kStatusLine, "quiet", false));
    EXPECT_EQ(redrawn.size(), 5u);

    // On the 227 x 328 skin.
    EXPECT_EQ(TextLineRect(kStatusLine, 227, 328), (Rect{9, 309, 152, 326}));
    EXPECT_EQ(TextLineRect(kClockLine, 227, 328), (Rect{168, 309, 227, 324}));
    EXPECT_EQ(TextLineRect(kRoundsLine, 227, 328), (Rect{9, 196, 111, 209}));
    EXPECT_EQ(TextLineRect(kHiScoreLine, 227, 328), (Rect{112, 196, 222, 209}));
    EXPECT_EQ(TextLineRect(kTokensLine, 227, 328), (Rect{9, 207, 222, 222}));
    // An unknown line gets an empty rectangle.
    EXPECT_EQ(TextLineRect(5, 227, 328), Rect{});
}

// While auto play is on, both hint buttons are disabled; collapsing the dialog disables only Show
// Hint. The auto play button stays enabled in all four states, so that play can be stopped again.
TEST(ButtonFaces, FollowAutoPlayAndCollapse) {
    struct Case {
        bool on;
        bool expanded;
        int autoPlayNormal, autoPlayDisabled, collapseNormal;
        bool showHint, playHint;
    };
    for (const Case& c : {Case{false, true, 150, 164, 138, true, true},
                          Case{false, false, 150, 164, 141, false, true},
                          Case{true, true, 153, 159, 138, false, false},
                          Case{true, false, 153, 159, 141, false, false}}) {
        SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.expanded));
        const DialogButtons b = ButtonFacesFor(c.on, c.expanded);
        EXPECT_EQ(b.autoPlay.normal, c.autoPlayNormal);
        EXPECT_EQ(b.autoPlay.disabled, c.autoPlayDisabled);
        EXPECT_EQ(b.collapse.normal, c.collapseNormal);
        EXPECT_EQ(b.showHint.enabled, c.showHint);
        EXPECT_EQ(b.playHint.enabled, c.playHint);
        EXPECT_TRUE(b.autoPlay.enabled);
    }
}

// The state is decided in a fixed order: disabled first, then pressed, then hover. A button both
// pressed and hovered therefore shows Pressed, and once disabled it shows Disabled whatever the
// mouse does.
TEST(ButtonFaces, ADisabledButtonNeverShowsItsHoverFace) {
    struct Case {
        bool pressed, hover, enabled;
        FaceKind face;
    };
    for (const Case& c :
         {Case{false, false, true, FaceKind::Normal}, Case{false, true, true, FaceKind::Hover},
          Case{true, true, true, FaceKind::Pressed}, Case{false, true, false, FaceKind::Disabled},
          Case{true, true, false, FaceKind::Disabled},
          Case{false, false, false, FaceKind::Disabled}}) {
        SCOPED_TRACE(std::to_string(c.pressed) + std::to_string(c.hover) +
                     std::to_string(c.enabled));
        EXPECT_EQ(ChooseFace(c.pressed, c.hover, c.enabled), c.face);
    }
}

} // namespace
