#pragma once
// Every numbered template bitmap of the practice skin: its size (the one
// KnownTemplates gives), the largest tolerance it is searched with, its family
// and how it looks. The generator
// draws the pack from this table and the pack lint checks the pack against it.

#include <string>
#include <vector>

#include "screen/image/image.h"

namespace skin {

enum class Look {
    HomeIcon = 1, // a white house on dark navy
    FrameEdge,    // the game frame's orange edge beside its yellow face
    Word,         // a button word ("OK", "MAIN", "YES", "MENU", "CONTINUE")
    Title,        // a slice of a title text
    Icon,         // a small two-colour emblem
    Square,       // a yellow square
    Strip,        // light-blue strips
    LetterO,      // a white letter O on dark ground
    Plain,        // one colour all over (the ink)
    Piece,        // a loose puzzle piece on black, turned a quarter clockwise
};

struct TemplateSpec {
    int number = 0;
    int width = 0;
    int height = 0;
    int tolerance = 0; // the largest per-channel tolerance any search uses
    Look look = Look::Icon;
    std::string family;
    std::string text; // words and titles
    Colour ink = 0;
    Colour ground = 0;
};

// In a fixed order; colours already assigned.
const std::vector<TemplateSpec>& TemplateCatalogue();
// Null for a number the skin does not draw.
const TemplateSpec* FindTemplateSpec(int number);
// The template's picture, drawn the same way on every run.
Image DrawTemplate(const TemplateSpec& spec);

} // namespace skin
