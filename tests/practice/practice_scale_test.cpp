// The practice game's page drawn at a browser scale, pixelated as Chromium
// draws its picture: sampled back, and told by the locate step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "practice/practice_game.h"
#include "screen/image/downscale.h"
#include "tests/recognition/scan_fixture.h"

namespace {

// A browser page drawn pixelated at factor, as Chromium draws the practice
// game's picture: the window is filled with the page colour, its bar is
// barPx device pixels high, and each device pixel from the bar down shows
// the page's pixel under its middle.
Image PixelatedPage(const Image& page, double factor, int barPx, int widthPx, int heightPx) {
    constexpr double kMiddle = 0.5;
    constexpr std::uint8_t kBar = 0xDE;
    constexpr std::uint8_t kBackground[3] = {0x9C, 0x8C, 0xBF};
    Image out(widthPx, heightPx);
    for (int y = 0; y < heightPx; ++y) {
        std::uint8_t* o = out.row(y);
        const int py = static_cast<int>(std::floor((y - barPx + kMiddle) / factor));
        for (int x = 0; x < widthPx; ++x) {
            const int px = static_cast<int>(std::floor((x + kMiddle) / factor));
            for (int c = 0; c < 3; ++c) {
                if (y < barPx) {
                    o[x * 3 + c] = kBar;
                } else if (px < page.width() && py < page.height()) {
                    o[x * 3 + c] = page.row(py)[px * 3 + c];
                } else {
                    o[x * 3 + c] = kBackground[c];
                }
            }
        }
    }
    return out;
}

// A picture drawn pixelated from any phase samples back pixel for pixel at
// the phase it was drawn from; the edges give nothing.
TEST(DownscaleBySampling, UndoesAPixelatedUpscale) {
    Image page(37, 23);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            page.row(y)[x * 3] = static_cast<std::uint8_t>(x * 7);
            page.row(y)[x * 3 + 1] = static_cast<std::uint8_t>(y * 11);
            page.row(y)[x * 3 + 2] = static_cast<std::uint8_t>(x * y);
        }
    }
    struct Case {
        double factor;
        int barPx;
    };
    for (const Case c : {Case{1.25, 0}, Case{1.25, 3}, Case{1.5, 2}, Case{2.0, 1}}) {
        SCOPED_TRACE(std::to_string(c.factor) + " from " + std::to_string(c.barPx));
        const int w = static_cast<int>(std::ceil(page.width() * c.factor));
        const int h = c.barPx + static_cast<int>(std::ceil(page.height() * c.factor));
        const Image shown = PixelatedPage(page, c.factor, c.barPx, w, h);
        const Image back = DownscaleBySampling(shown, c.factor, {0, c.barPx});
        ASSERT_EQ(back.width(), page.width());
        ASSERT_EQ(back.height(), page.height());
        for (int y = 0; y < page.height(); ++y) {
            ASSERT_TRUE(std::equal(back.row(y), back.row(y) + page.width() * 3, page.row(y)))
                << "row " << y;
        }
    }
    EXPECT_TRUE(DownscaleBySampling(page, 1.0, {0, 0}).empty());
    EXPECT_TRUE(DownscaleBySampling(page, 1.5, {-1, 0}).empty());
    EXPECT_TRUE(DownscaleBySampling(page, 1.5, {page.width(), 0}).empty());
    EXPECT_TRUE(DownscaleBySampling(Image{}, 1.5, {0, 0}).empty());
}

using PracticeScaleTest = ScanTest;

// The practice game's page shows no frame: its screens' own anchors tell the
// scale, whatever the height of the browser's bar above the page, and at
// 100 % the game is found and no scale told.
TEST_F(PracticeScaleTest, PracticePageToldByItsScreenAnchor) {
    practice::PracticeGame practice(ctx.Templates);
    const Image page = practice.Render();
    struct Case {
        double factor;
        int barPx;
        int percent;
    };
    const Case cases[] = {{1.0, 87, 0}, {1.25, 109, 125}, {1.5, 131, 150}, {2.0, 174, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " below a bar of " + std::to_string(c.barPx));
        constexpr int kWindowWidth = 1000;
        constexpr int kWindowHeight = 800;
        ShowPicture(PixelatedPage(page, c.factor, c.barPx,
                                  static_cast<int>(kWindowWidth * c.factor) + 1,
                                  static_cast<int>(kWindowHeight * c.factor) + 1));
        bool located = false;
        for (int tick = 0; tick < 6 && !located; ++tick) {
            desk.AdvanceMs(500);
            located = game.LocateGameArea();
        }
        EXPECT_EQ(located, c.percent == 0);
        EXPECT_EQ(game.DetectedScalePercent(), c.percent);
    }
}

// A window that has shown no game at any scale for half a minute is looked
// at less often: a scaled game shown there later is told at the next of
// those looks, not at once.
TEST_F(PracticeScaleTest, AWindowWithoutAGameIsLookedAtLessOften) {
    practice::PracticeGame practice(ctx.Templates);
    constexpr double kFactor = 1.5;
    constexpr int kBarPx = 130;
    const Image scaled = PixelatedPage(practice.Render(), kFactor, kBarPx, 1501, 1201);
    ShowPicture(PixelatedPage(Image{}, kFactor, kBarPx, 1501, 1201));
    EXPECT_FALSE(game.LocateGameArea());
    desk.AdvanceMs(31000);
    EXPECT_FALSE(game.LocateGameArea());
    *desk.Pixels(window) = scaled;
    desk.AdvanceMs(3000);
    EXPECT_FALSE(game.LocateGameArea());
    EXPECT_EQ(game.DetectedScalePercent(), 0) << "looked at again after 3 s";
    desk.AdvanceMs(12000);
    EXPECT_FALSE(game.LocateGameArea());
    EXPECT_EQ(game.DetectedScalePercent(), 150);
}

} // namespace
