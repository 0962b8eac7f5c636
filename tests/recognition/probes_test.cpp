// The probes on their own: moved rectangles, fallbacks, the variant-13 mark,
// the Menu button's AutoPlay rule, and the tolerance left at 0.

#include "tests/recognition/scan_fixture.h"

namespace {

class ProbeTest : public ScanTest {
  protected:
    // Shows the screen, locates it, and leaves the rectangles as the scan left them.
    void Locate(const ScreenSpec& spec) {
        Show(spec);
        ScanUntilLocated();
        ASSERT_TRUE(ctx.GameLocated);
        game.SetProbeRects();
    }
    Rect At(int x1, int y1, int x2, int y2) const {
        return {game.originX + x1, game.originY + y1, game.originX + x2, game.originY + y2};
    }
};

TEST_F(ProbeTest, MarkerMovesItsRectangleSoASecondCallMisses) {
    ScreenSpec spec = Composed(1, {12});
    spec.placeAt[12] = {200, 160};
    Locate(spec);
    ctx.MatchTolerance = 7;
    EXPECT_EQ(game.ProbeMarker(), 'X');
    EXPECT_EQ(game.ProbeRects[13], At(200 - 20, 160 - 13, 200 + 101, 160 + 12));
    EXPECT_EQ(ctx.MatchTolerance, 0);
    // 26 rows against the template's 28.
    EXPECT_EQ(game.ProbeMarker(), '.');
}

TEST_F(ProbeTest, OkButtonAbsentLeavesTheLastFallbackPlace) {
    Locate(Composed(6));
    EXPECT_EQ(game.ProbeOkButton(), '.');
    EXPECT_EQ(game.ProbeRects[19], At(452, -354, 631, -283));
    EXPECT_EQ(ctx.MatchTolerance, 0);
}

// The extra mark counts only in the mini-game variant that uses it.
TEST_F(ProbeTest, MiniGameMarkOfVariant13) {
    for (const auto& [variant, expected] : {std::pair{12, '.'}, std::pair{13, 'X'}}) {
        SCOPED_TRACE(variant);
        Image picture = ComposeScreen(ctx.Templates, Composed(17, {}, variant));
        ShowPicture(picture);
        ScanUntilLocated();
        ASSERT_EQ(ctx.SceneVariant, variant);
        const Point o = Origin();
        const Image* mark = ctx.Templates.Get(425);
        ASSERT_NE(mark, nullptr);
        for (int y = 0; y < mark->height(); ++y) {
            for (int x = 0; x < mark->width(); ++x) {
                picture.setPixel(o.x + 705 + x, o.y - 6 + y, mark->pixel(x, y));
            }
        }
        *desk.Pixels(window) = picture;
        game.ScanScreen();
        game.SetProbeRects();
        EXPECT_EQ(game.ProbeMiniGameMark(), expected);
    }
}

TEST_F(ProbeTest, MenuButtonOnlyWhileAutoPlaying) {
    Locate(Composed(6, {29}));
    for (const auto& [autoPlay, expected] : {std::pair{false, '.'}, std::pair{true, 'X'}}) {
        SCOPED_TRACE(autoPlay);
        game.SetProbeRects();
        ctx.AutoPlayOn = autoPlay;
        ctx.MenuIdleCount = 4;
        EXPECT_EQ(game.ProbeMenuButton(), expected);
        EXPECT_EQ(ctx.MenuIdleCount, autoPlay ? 4 : 0);
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

// Without the edge slice, the frame anchor counts only with the dark band
// beside it; the latch is dropped either way.
TEST_F(ProbeTest, FrameEdgeFallsBackOnTheAnchorWithItsBand) {
    Locate(Composed(7));
    for (const bool band : {true, false}) {
        SCOPED_TRACE(band);
        Image picture = ComposeScreen(ctx.Templates, Composed(7));
        const Point o = Origin();
        if (!band) {
            for (int y = o.y - 10; y <= o.y + 12; ++y) {
                for (int x = o.x + 34; x <= o.x + 146; ++x) {
                    picture.setPixel(x, y, 0x808080);
                }
            }
        }
        *desk.Pixels(window) = picture;
        game.ScanScreen();
        game.SetProbeRects();
        ctx.MenuLatch = true;
        EXPECT_EQ(game.ProbeFrameEdgeFrom23(), band ? 'X' : '.');
        EXPECT_EQ(game.ProbeRects[27], band ? At(30, -12, 152, 15) : At(-82, -66, 216, 86));
        EXPECT_FALSE(ctx.MenuLatch);
        EXPECT_EQ(ctx.MatchTolerance, 0);
    }
}

} // namespace
