#include <gtest/gtest.h>

#include "text/text_recog.h"
#include "tools/packgen/digit_font.h"

namespace {

constexpr Colour kInk = 0x000000;
constexpr Colour kPaper = 0xFFFFFF;

// A two-colour line picture from a row pattern: '#' columns hold ink.
Image Line(const std::string& columns) {
    Image image(static_cast<int>(columns.size()), 3);
    image.fill(kPaper);
    for (int x = 0; x < image.width(); ++x) {
        if (columns[static_cast<std::size_t>(x)] == '#') {
            image.setPixel(x, 1, kInk);
        }
    }
    return image;
}

TEST(TextRecog, ParseNumber) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"1,250", 1250}, {"-42", -42}, {"4.2", 42},      {"", 0},     {"...", 0},
        {"0", 0},        {"7", 7},     {"99999", 99999}, {"1-2", 12}, {"99999999999", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TextRecog::ParseNumber(text), value) << text;
    }
}

TEST(TextRecog, ColumnScanners) {
    struct Case {
        const char* columns;
        int start;
        int next;
        int end; // GlyphEnd(next + 1)
    };
    const std::vector<Case> cases = {
        {"..##..#.", 0, 1, 4},  // leading gap: the last empty column before the glyph
        {"##..##..", 0, 3, 6},  // text at the left edge belongs to a previous glyph
        {"..##.##.", 4, 4, 7},  // one empty column shared as both borders
        {"..##.##.", 5, -1, 0}, // from inside the last glyph: no next glyph
        {"..####", 0, 1, -1},   // a glyph that runs off the right edge has no end
        {"......", 0, -1, 0},
    };
    for (const Case& c : cases) {
        const Image line = Line(c.columns);
        const int next = TextRecog::NextGlyphStart(line, c.start, kInk);
        EXPECT_EQ(next, c.next) << c.columns << " from " << c.start;
        if (next != -1) {
            EXPECT_EQ(TextRecog::GlyphEnd(line, next + 1, kInk), c.end) << c.columns;
        }
    }
}

// Digits drawn on white at (x, y) of a small capture, read with the generated table.
class ReadDigits : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        table_ = skin::BuildDigitLetterTable(&error);
        ASSERT_FALSE(table_.empty()) << error;
    }
    std::string Read(const std::string& text, int gapPx, int topPx, int gapStep = 1) {
        capture_ = Image(120, 30);
        capture_.fill(kPaper);
        skin::DrawDigitText(capture_, 5, topPx, text, kInk, gapPx);
        TextRecog recog(capture_, table_);
        recog.Init(kNoWindow, 0, 0, skin::kDigitFontId);
        return recog.ReadText(Rect{2, 0, 110, 29}, kInk, kPaper, 5, gapStep, true);
    }
    std::vector<int> table_;
    Image capture_;
};

TEST_F(ReadDigits, GlyphSeparationAndRowTrim) {
    struct Case {
        const char* text;
        int gapPx;
        int topPx;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"0123456789", 1, 2, "0123456789"},  // one empty column between glyphs
        {"0123456789", 3, 15, "0123456789"}, // lower in the line, wider gaps
        {"1,250", 1, 9, "1.250"},            // the comma is an unknown glyph
        {"12", 0, 4, "."},                   // touching glyphs are one glyph
        {"", 1, 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text, c.gapPx, c.topPx), c.expected) << c.text;
    }
}

TEST_F(ReadDigits, GapStepOneKeepsGlyphsThatShareABorder) {
    EXPECT_EQ(Read("4444", 1, 5, 1), "4444");
    // A gap step of 2 starts past the shared border and loses every other glyph.
    EXPECT_EQ(Read("4444", 1, 5, 2), "44");
}

TEST_F(ReadDigits, WithoutTrimTheGlyphKeepsItsEmptyRows) {
    capture_ = Image(40, 20);
    capture_.fill(kPaper);
    skin::DrawDigitText(capture_, 5, 3, "3", kInk, 1);
    TextRecog recog(capture_, table_);
    recog.Init(kNoWindow, 0, 0, skin::kDigitFontId);
    EXPECT_EQ(recog.ReadText(Rect{2, 0, 30, 19}, kInk, kPaper, 5, 1, true), "3");
    EXPECT_EQ(recog.ReadText(Rect{2, 0, 30, 19}, kInk, kPaper, 5, 1, false), ".");
}

} // namespace
