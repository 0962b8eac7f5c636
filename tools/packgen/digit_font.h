#pragma once
// The end-of-round digit font: 13-row pixel glyphs drawn black on the white
// results panel, and the letter-table section that reads them back.

#include <string>
#include <string_view>
#include <vector>

#include "screen/image/image.h"

namespace skin {

constexpr int kDigitHeight = 13;
constexpr int kDigitFontId = 2003;
// The characters of the section's entries, in entry order.
inline constexpr std::string_view kDigitEntryOrder =
    "3845962170710538624951126357198047591638046427011298943";

// Rows of a glyph, '#' for ink; every row has the glyph's width.
using GlyphRows = std::vector<std::string>;

// The glyph of a digit, or of the few other marks the panel can show
// (',' '-' '?'); empty for anything else.
GlyphRows DigitGlyph(char c);
// Draws text glyph by glyph with gapPx empty columns between glyphs, glyph
// tops at y; returns the x after the last glyph.
int DrawDigitText(Image& image, int x, int y, std::string_view text, Colour ink, int gapPx);
// Width of DrawDigitText's drawing.
int DigitTextWidth(std::string_view text, int gapPx);

// LetterCode of a glyph read with one empty column on each side, without -1.
std::vector<int> GlyphRunCode(const GlyphRows& rows);

// The whole letter table (section 2003 and its end mark) as flat integers.
// Each digit's first entry is its plain glyph; later ones are heavier,
// wider or narrower cuts. Empty, with the reason in error, when a cut would
// be read as another digit.
std::vector<int> BuildDigitLetterTable(std::string* error);

} // namespace skin
