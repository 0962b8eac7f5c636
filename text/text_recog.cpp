/*
 * Turns a strip of the capture into a string, one character per glyph. ReadText reduces the strip
 * to two colours, lets NextGlyphStart and GlyphEnd walk its columns for the cuts, and hands each
 * cut, taken afresh from the capture, to RecogniseGlyph, which builds a run-length code and looks
 * it up. Init and SetSearchTolerance store the font and the trim tolerance these reads use, so
 * they belong before ReadText. The static scanners, BuildLetterCode and ParseNumber keep no state.
 */
#include "text/text_recog.h"

#include <algorithm>
#include <cstdlib>

#include "screen/image/bitmap_ops.h"

namespace {

bool ColumnHasText(const Image& line, int column, Colour text) {
    for (int y = 0; y < line.height(); ++y) {
        if (line.pixel(column, y) == text) {
            return true;
        }
    }
    return false;
}

bool Near(Colour a, Colour b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
           std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

} // namespace

void TextRecog::Init(WindowId window, int originX, int originY, int fontId) {
    window_ = window;
    originX_ = originX;
    originY_ = originY;
    fontId_ = fontId;
}

// Ink counts as a glyph only after an empty column, so ink touching the start column is passed
// over until a gap is seen. The result is the empty column before the glyph: from start 0, ink in
// columns 3 to 5 gives 2.
int TextRecog::NextGlyphStart(const Image& line, int start, Colour text) {
    bool inGap = false;
    for (int column = std::max(0, start); column < line.width(); ++column) {
        if (ColumnHasText(line, column, text)) {
            if (inGap) {
                return column - 1;
            }
        } else {
            inGap = true;
        }
    }
    return -1;
}

int TextRecog::GlyphEnd(const Image& line, int start, Colour text) {
    for (int column = std::max(0, start); column < line.width(); ++column) {
        if (!ColumnHasText(line, column, text)) {
            return column;
        }
    }
    return -1;
}

int TextRecog::ParseNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Past the int range the value stays at its largest; the readers
            // show small counts and a garbled read must not overflow.
            if (value > (2147483647 - (c - '0')) / 10) {
                value = 2147483647;
            } else {
                value = value * 10 + (c - '0');
            }
        }
    }
    if (!text.empty() && text.front() == '-') {
        value = -value;
    }
    return value;
}

// Each row becomes its run lengths closed by 0: one background pixel, two ink, two background give
// 1, 2, 2, 0. The runs carry no colour; ReadText's cuts begin with an empty column, so there the
// first run is background.
LetterCode TextRecog::BuildLetterCode(const Image& twoColour, Colour text) {
    LetterCode code;
    for (int y = 0; y < twoColour.height(); ++y) {
        int background = 0;
        int ink = 0;
        for (int x = 0; x < twoColour.width(); ++x) {
            if (twoColour.pixel(x, y) == text) {
                if (background > 0) {
                    code.push_back(background);
                    background = 0;
                }
                ++ink;
            } else {
                if (ink > 0) {
                    code.push_back(ink);
                    ink = 0;
                }
                ++background;
            }
        }
        if (background > 0) {
            code.push_back(background);
        }
        if (ink > 0) {
            code.push_back(ink);
        }
        code.push_back(0);
    }
    code.push_back(-1);
    return code;
}

char TextRecog::RecogniseGlyph(const Image& glyph, Colour text, Colour background,
                               int tolerance) const {
    Image twoColour;
    if (!RecolourBitmap(glyph, text, background, tolerance, twoColour)) {
        return '.';
    }
    return MatchLetterCode(BuildLetterCode(twoColour, text), fontId_, *table_);
}

std::string TextRecog::ReadText(const Rect& rect, Colour text, Colour background, int tolerance,
                                int gapStep, bool trimRows) const {
    std::string result;
    if (rect.x2 < rect.x1 || rect.y2 < rect.y1) {
        return result;
    }
    Image line;
    RecolourBitmap(CropBitmap(*capture_, rect), text, background, tolerance, line);
    // With a gap step of 1 the scan resumes on the empty column that closed the last glyph, so a
    // gap one column wide still separates two glyphs.
    int u = 0;
    for (;;) {
        const int v = NextGlyphStart(line, u, text);
        if (v == -1) {
            break;
        }
        const int f = GlyphEnd(line, v + 1, text);
        // A glyph still open at the right edge is dropped, not read in part.
        if (f == -1) {
            break;
        }
        int top = rect.y1;
        int bottom = rect.y2;
        // Cutting from the first to the last inked row makes the code independent of how high the
        // glyph sits in the rectangle. If no row qualifies, the full height stays.
        if (trimRows) {
            int first = -1;
            int last = -1;
            for (int y = 0; y < line.height(); ++y) {
                for (int x = v; x <= f; ++x) {
                    if (Near(line.pixel(x, y), text, searchTolerance_)) {
                        if (first == -1) {
                            first = y;
                        }
                        last = y;
                        break;
                    }
                }
            }
            if (first != -1) {
                top = rect.y1 + first;
                bottom = rect.y1 + last;
            }
        }
        const Image glyph = CropBitmap(*capture_, Rect{rect.x1 + v, top, rect.x1 + f, bottom});
        result.push_back(RecogniseGlyph(glyph, text, background, tolerance));
        // Never step back to this glyph's start, whatever the gap step.
        u = std::max(v + 1, f + gapStep - 1);
    }
    return result;
}
