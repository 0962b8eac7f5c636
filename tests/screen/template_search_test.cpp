/*
 * Checks the search for a small picture inside a larger one, both exact and with a share of
 * failing pixels allowed. A table fixes the rules for single cases, and a slow search written out
 * in full serves as the reference for random pictures. Further tests cover how the percentage
 * becomes a pixel budget and how a search inside a rectangle maps its answer back. Each answer is
 * the centre of the match, not its corner.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "pictures.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"

namespace {

constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00,
                 kBlue = 0xFF0000;

// The tolerance holds for each channel separately and includes its limit. A negative one fails
// even for equal colours.
bool Near(Colour a, Colour b, int t) {
    return std::abs(RedOf(a) - RedOf(b)) <= t && std::abs(GreenOf(a) - GreenOf(b)) <= t &&
           std::abs(BlueOf(a) - BlueOf(b)) <= t;
}

// The search written the plain way: every position, every pixel, a failure budget.
std::optional<Point> PlainSearch(const Image& image, const Image& tmpl, int t, int budget) {
    const int w = tmpl.width(), h = tmpl.height();
    // An empty template would pass this check and match at once with nothing failing, unlike
    // FindTemplate, which does not find it. The random test therefore draws sizes from 1 up.
    if (w > image.width() || h > image.height()) {
        return std::nullopt;
    }
    // Going through the tops outside and the lefts inside makes the highest match win, and the
    // leftmost among equal tops.
    for (int top = 0; top + h <= image.height(); ++top) {
        for (int left = 0; left + w <= image.width(); ++left) {
            int failing = 0;
            for (int r = 0; r < h; ++r) {
                for (int c = 0; c < w; ++c) {
                    failing += !Near(image.pixel(left + c, top + r), tmpl.pixel(c, r), t);
                }
            }
            if (failing <= budget) {
                // Integer halves: a width of 1 adds 0, 2 adds 1 and 23 adds 11.
                return Point{left + w / 2, top + h / 2};
            }
        }
    }
    return std::nullopt;
}

struct SearchCase {
    const char* name;
    Image image;
    Image tmpl;
    int tolerance;
    std::optional<Point> expected;
};

TEST(FindTemplate, FollowsTheFirstMatchRules) {
    const Image twoAtSameTop =
        PictureOf({{kBlack, kRed, kBlack, kRed}, {kBlack, kBlack, kBlack, kBlack}});
    const Image lowerLeftHigherRight = PictureOf({{kBlack, kBlack, kBlack, kRed},
                                                  {kRed, kBlack, kBlack, kBlack},
                                                  {kBlack, kBlack, kBlack, kBlack}});
    const Image sixWide = PictureOf({{kRed, kGreen, kBlue, kRed, kGreen, kBlue}});
    // For the equal tops, the 1 x 2 template fits with its corner at (1,0) and at (3,0). The left
    // one wins, and half the height of 2 moves the answer to (1,1). In the picture with red at
    // (3,0) and (0,1), the upper pixel wins although the other is further left.
    const std::vector<SearchCase> cases = {
        {"one pixel template: first equal pixel", lowerLeftHigherRight, PictureOf({{kRed}}), 0,
         Point{3, 0}},
        {"equal tops: the left one wins", twoAtSameTop, PictureOf({{kRed}, {kBlack}}), 0,
         Point{1, 1}},
        {"the higher top wins over the left one", lowerLeftHigherRight, PictureOf({{kRed}}), 0,
         Point{3, 0}},
        {"exact size: one position, centre (w/2, h/2)", sixWide, sixWide, 0, Point{3, 0}},
        {"template larger than the picture", PictureOf({{kRed}}), PictureOf({{kRed, kRed}}), 255,
         std::nullopt},
        {"absent", twoAtSameTop, PictureOf({{kWhite}}), 0, std::nullopt},
        {"tolerance 25 takes 25 on a channel", PictureOf({{MakeColour(100, 100, 100)}}),
         PictureOf({{MakeColour(100, 75, 125)}}), 25, Point{0, 0}},
        {"tolerance 25 refuses 26", PictureOf({{MakeColour(100, 100, 100)}}),
         PictureOf({{MakeColour(100, 100, 126)}}), 25, std::nullopt},
        {"negative tolerance matches nothing", sixWide, sixWide, -1, std::nullopt},
        {"empty template is not found", sixWide, Image(), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTemplate(c.image, c.tmpl, c.tolerance), c.expected) << c.name;
        // Without a failure budget the fuzzy search is the same search.
        EXPECT_EQ(FindTemplateFuzzy(c.image, c.tmpl, c.tolerance, 0), c.expected) << c.name;
    }
}

// The row scan skips positions quickly; it must still answer exactly as the
// plain search does, at every width (vector blocks and their tails).
TEST(FindTemplate, AgreesWithThePlainSearchOnRandomPictures) {
    // The fixed seed repeats the same rounds in each run. Adding, removing or moving a draw
    // changes all the pictures after it.
    TestRandom random(7);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + random.below(70), height = 1 + random.below(12);
        const int levels = 2 + random.below(3);
        Image image = NoisePicture(width, height, levels, random);
        // Every third template is wide enough for whole vector blocks of its rows.
        const int w = 1 + random.below(std::min(round % 3 == 0 ? 40 : 4, width)),
                  h = 1 + random.below(std::min(3, height));
        // The limits keep a cut template wholly inside the picture. Rect includes its right and
        // bottom edges, hence the -1 in the crop.
        const int left = random.below(width - w + 1), top = random.below(height - h + 1);
        // Half the templates are cut from the picture, so a match exists.
        const Image tmpl = random.below(2)
                               ? CropBitmap(image, Rect{left, top, left + w - 1, top + h - 1})
                               : NoisePicture(w, h, levels, random);
        // The tolerances fit the steps between noise values. Four levels lie 85 apart, so 90
        // accepts a neighbour; three lie 127 apart, so 130 does; 40 accepts only equal values.
        const int tolerance = std::vector<int>{0, 0, 40, 90, 130}[random.below(5)];
        ASSERT_EQ(FindTemplate(image, tmpl, tolerance), PlainSearch(image, tmpl, tolerance, 0))
            << "round " << round;
        const int percent = random.below(101);
        // The budget goes through float before it is cut to an int. A different rounding here
        // could be off by one pixel and report a difference that is not the search's fault.
        const int budget =
            static_cast<int>(static_cast<float>(percent / 100.0 * (tmpl.width() * tmpl.height())));
        ASSERT_EQ(FindTemplateFuzzy(image, tmpl, tolerance, percent),
                  PlainSearch(image, tmpl, tolerance, budget))
            << "round " << round;
    }
}

TEST(FindTemplateFuzzy, BudgetIsPercentOfTheAreaTruncated) {
    // 15 percent of 23 x 23 is 79.35: 79 wrong pixels pass, 80 do not.
    TestRandom random(3);
    Image tmpl = NoisePicture(23, 23, 4, random);
    for (int wrong : {79, 80}) {
        Image image = tmpl;
        for (int i = 0; i < wrong; ++i) {
            std::uint8_t* p = image.row(i / 23) + (i % 23) * 3;
            // Flipping the top bit changes one channel by 128, which is enough to fail the pixel
            // at tolerance 0. Picture and template are the same size, so only one position can
            // match.
            p[0] = static_cast<std::uint8_t>(p[0] ^ 0x80);
        }
        EXPECT_EQ(FindTemplateFuzzy(image, tmpl, 0, 15).has_value(), wrong == 79) << wrong;
    }
    // With 100 percent the first position always passes.
    EXPECT_EQ(FindTemplateFuzzy(NoisePicture(30, 30, 4, random), tmpl, 0, 100), (Point{11, 11}));
}

TEST(FindTemplateInRect, SearchesTheCropAndAnswersInPictureCoordinates) {
    Image image = SolidPicture(20, 10, kWhite);
    image.setPixel(2, 2, kRed);
    image.setPixel(15, 6, kRed);
    const Image red = PictureOf({{kRed}});
    // The red pixel at (2,2) lies left of the rectangle and is passed over. The other is at column
    // 10 of the crop, and adding the left edge 5 gives 15.
    EXPECT_EQ(FindTemplateInRect(image, red, Rect{5, 0, 19, 9}, 0), (Point{15, 6}));
    EXPECT_EQ(FindTemplateInRect(image, red, Rect{0, 0, 1, 9}, 0), std::nullopt);
    // Beyond the picture the crop is black, and black is found there.
    EXPECT_EQ(FindTemplateInRect(image, PictureOf({{kBlack}}), Rect{18, 8, 25, 12}, 0),
              (Point{20, 8}));
    EXPECT_EQ(FindTemplateInRect(image, red, Rect{30, 30, 40, 40}, 0), std::nullopt);
    // A rectangle whose right edge lies before its left one finds nothing.
    EXPECT_EQ(FindTemplateInRect(image, red, Rect{9, 0, 3, 9}, 0), std::nullopt);
    EXPECT_EQ(FindTemplateFuzzyInRect(image, red, Rect{10, 0, 19, 9}, 0, 0), (Point{15, 6}));
}

} // namespace
