#pragma once
// What the program knows of each numbered template it searches for: for now
// the size every search of it assumes. A picture of another size would match
// in the wrong places (a 1 x 1 picture matches any pixel of its colour), so
// the pack refuses it, and the practice skin is drawn at these sizes.

#include <span>

// One numbered template.
struct TemplateInfo {
    int number = 0;
    int widthPx = 0;
    int heightPx = 0;
};

// Every template searched for by its number, each number once. The sample
// sheets of the piece games are not here: their size follows their pieces.
std::span<const TemplateInfo> KnownTemplates();

// The entry of number; null for a number not in KnownTemplates.
const TemplateInfo* FindKnownTemplate(int number);
