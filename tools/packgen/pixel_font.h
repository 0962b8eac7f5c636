#pragma once
// The practice skin's 5x7 capital letters, used for button words, title
// texts and the item names of the hidden-object bar.

#include <string_view>

#include "screen/image/image.h"

namespace skin {

constexpr int kLetterWidth = 5;
constexpr int kLetterHeight = 7;
constexpr int kLetterPitch = 6; // one empty column between letters

// Width in pixels of text drawn at the given scale.
int TextWidth(std::string_view text, int scale = 1);
// Draws capitals, digits and spaces with (x, y) as the top-left corner; other
// characters are left blank. Pixels outside the picture are skipped.
void DrawText(Image& image, int x, int y, std::string_view text, Colour ink, int scale = 1);
// Whether cell (col, row) of the character's 5x7 glyph is ink; false outside
// the glyph and for characters the font lacks.
bool LetterInk(char c, int col, int row);

} // namespace skin
