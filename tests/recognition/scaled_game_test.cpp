#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "screen/image/downscale.h"
#include "screen/image/matching.h"
#include "screen/image/template_catalogue.h"
#include "screen/image/template_pack.h"
#include "screen/scaled_game.h"
#include "state/game_phase.h"
#include "tests/recognition/scan_fixture.h"
#include "tests/util/test_support.h"
#include "tools/compose/screen_composer.h"

namespace {

// The picture drawn factor times larger with bilinear filtering, as a
// browser draws a page at a device scale.
Image UpscaleBilinear(const Image& source, double factor) {
    const int w = static_cast<int>(std::lround(source.width() * factor));
    const int h = static_cast<int>(std::lround(source.height() * factor));
    Image out(w, h);
    const auto clampTo = [](int v, int hi) { return std::clamp(v, 0, hi - 1); };
    for (int y = 0; y < h; ++y) {
        const double sy = (y + 0.5) / factor - 0.5;
        const int y0 = static_cast<int>(std::floor(sy));
        const double fy = sy - y0;
        const std::uint8_t* r0 = source.row(clampTo(y0, source.height()));
        const std::uint8_t* r1 = source.row(clampTo(y0 + 1, source.height()));
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < w; ++x) {
            const double sx = (x + 0.5) / factor - 0.5;
            const int x0 = static_cast<int>(std::floor(sx));
            const double fx = sx - x0;
            const int a = clampTo(x0, source.width()) * 3;
            const int b = clampTo(x0 + 1, source.width()) * 3;
            for (int c = 0; c < 3; ++c) {
                const double top = r0[a + c] * (1 - fx) + r0[b + c] * fx;
                const double bottom = r1[a + c] * (1 - fx) + r1[b + c] * fx;
                o[x * 3 + c] = static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

// The picture drawn factor times larger pixelated, as a browser draws an
// image with image-rendering: pixelated: each pixel shows the source pixel
// under its middle.
Image UpscalePixelated(const Image& source, double factor) {
    constexpr double kMiddle = 0.5;
    const int w = static_cast<int>(std::ceil(source.width() * factor));
    const int h = static_cast<int>(std::ceil(source.height() * factor));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(source.height() - 1, static_cast<int>((y + kMiddle) / factor));
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(source.width() - 1, static_cast<int>((x + kMiddle) / factor));
            std::copy_n(source.row(sy) + sx * 3, 3, out.row(y) + x * 3);
        }
    }
    return out;
}

class ScaledGameTest : public ::testing::Test {
  protected:
    Image Compose(int phase) {
        ScreenSpec spec;
        spec.phase = phase;
        return ComposeScreen(pack_, spec);
    }
    TemplatePack pack_{VELMORA_PACK_DIR};
};

// The frame shown at each browser scale is told by that scale; the game at
// 100 % and a page without it are told by none.
TEST_F(ScaledGameTest, TellsTheScaleTheGameIsDrawnAt) {
    struct Case {
        int phase;
        double factor;
        std::optional<int> percent;
    };
    const Case cases[] = {
        {kPhaseFrame, 1.0, std::nullopt}, {kPhaseFrame, 1.25, 125}, {kPhaseFrame, 1.5, 150},
        {kPhaseFrame, 2.0, 200},          {0, 1.0, std::nullopt},   {0, 1.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " at " + std::to_string(c.factor));
        const Image window = Compose(c.phase);
        const Image shown = c.factor == 1.0 ? window : UpscaleBilinear(window, c.factor);
        EXPECT_EQ(FindScaledGame(shown, pack_), c.percent);
    }
    EXPECT_EQ(FindScaledGame(Image{}, pack_), std::nullopt);
}

using ScaledGameLocateTest = ScanTest;

// The locate step tells the scale while the game is lost, logs the fix once
// however many ticks see it, and forgets the scale once the game is found.
TEST_F(ScaledGameLocateTest, LocateStepTellsTheScaleOnce) {
    LogCatcher log;
    const Image window = ComposeScreen(ctx.Templates, Composed(kPhaseFrame));
    ShowPicture(UpscaleBilinear(window, 1.5));
    for (int tick = 0; tick < 8; ++tick) {
        desk.AdvanceMs(500);
        EXPECT_FALSE(game.LocateGameArea());
        EXPECT_EQ(game.DetectedScalePercent(), 150) << "tick " << tick;
    }
    EXPECT_EQ(log.CountContaining("drawn at 150 %"), 1);
    EXPECT_EQ(log.CountContaining("--force-device-scale-factor"), 1);
    EXPECT_EQ(log.CountContaining("layout.css.devPixelsPerPx to 1.0"), 1);

    ShowPicture(window);
    ScanUntilLocated();
    EXPECT_TRUE(ctx.GameLocated);
    EXPECT_EQ(game.DetectedScalePercent(), 0);
}

TEST(ScaledGameTexts, StatusAndFixes) {
    EXPECT_EQ(ScaledGameStatus(150), "Game drawn at 150 %: set the browser's scale to 100 %");
    const std::string chromium = ScaledGameFix("chromium", 150);
    EXPECT_NE(chromium.find("--force-device-scale-factor"), std::string::npos);
    EXPECT_NE(chromium.find("67 %"), std::string::npos);
    EXPECT_EQ(chromium.find("devPixelsPerPx"), std::string::npos);
    const std::string firefox = ScaledGameFix("MozillaWindowClass", 125);
    EXPECT_NE(firefox.find("layout.css.devPixelsPerPx to 1.0"), std::string::npos);
    EXPECT_EQ(firefox.find("--force-device-scale-factor"), std::string::npos);
    const std::string other = ScaledGameFix("Navigator", 200);
    EXPECT_NE(other.find("--force-device-scale-factor"), std::string::npos);
    EXPECT_NE(other.find("devPixelsPerPx"), std::string::npos);
}

// Not a check: prints, for each scale, whether the detector tells it and
// how many of the screens' anchor templates and of all templates a composed
// screen shows are still found once it is drawn larger and scaled back: a
// smooth (bilinear) drawing scaled back by area average and by sampling,
// and a pixelated drawing sampled back.
// Run with --gtest_also_run_disabled_tests.
TEST_F(ScaledGameTest, DISABLED_SurveyOfTemplatesAfterScalingBack) {
    struct Screen {
        int phase;
        int tolerance; // the locate step's for the phase's anchor
    };
    const Screen screens[] = {{1, 25}, {23, 25}, {2, 25}, {20, 25}, {4, 15},
                              {5, 60}, {6, 50},  {7, 35}, {8, 15},  {16, 25}};
    enum class Way { SmoothArea, SmoothSampled, PixelatedSampled };
    const char* const wayNames[] = {"smooth, area average", "smooth, sampled",
                                    "pixelated, sampled"};
    constexpr int kSurveyTolerance = 25;
    for (const double factor : {1.25, 1.5, 2.0}) {
        for (const Way way : {Way::SmoothArea, Way::SmoothSampled, Way::PixelatedSampled}) {
            int anchors = 0;
            int anchorsBack = 0;
            int shown = 0;
            int shownBack = 0;
            for (const Screen& screen : screens) {
                const Image window = Compose(screen.phase);
                Image back;
                if (way == Way::SmoothArea) {
                    back = DownscaleByArea(UpscaleBilinear(window, factor), factor);
                } else if (way == Way::SmoothSampled) {
                    back = DownscaleBySampling(UpscaleBilinear(window, factor), factor, {0, 0});
                } else {
                    back = DownscaleBySampling(UpscalePixelated(window, factor), factor, {0, 0});
                }
                const Image* anchor = pack_.Get(AnchorTemplateFor(screen.phase, 0));
                if (anchor && FindTemplate(window, *anchor, screen.tolerance)) {
                    ++anchors;
                    anchorsBack += FindTemplate(back, *anchor, screen.tolerance) ? 1 : 0;
                }
                for (const TemplateInfo& known : KnownTemplates()) {
                    const Image* tmpl = pack_.Get(known.number);
                    if (tmpl && tmpl->width() * tmpl->height() > 1 &&
                        FindTemplate(window, *tmpl, kSurveyTolerance)) {
                        ++shown;
                        shownBack += FindTemplate(back, *tmpl, kSurveyTolerance) ? 1 : 0;
                    }
                }
            }
            std::printf("scale %3d %%, %s: screen anchors found after scaling back %d of %d; "
                        "templates %d of %d\n",
                        static_cast<int>(std::lround(factor * 100)),
                        wayNames[static_cast<int>(way)], anchorsBack, anchors, shownBack, shown);
        }
    }
}

} // namespace
