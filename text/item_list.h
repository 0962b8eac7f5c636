#pragma once
// The hidden-object item bar: each of its twelve cells described by six
// pixel counts of the item text, the strings the question file keys on.
// GameScreen::ReadItemList reads the bar of the scene being scanned.

#include <string>

#include "state/context.h"

// The cells of the bar, column by column, top row first (window coordinates).
Rect ItemCellRect(Point origin, int index);
constexpr int kItemCells = 12;

// The colour that replaces the plain text colour in a tinted bar. Variant 11
// picks it by counting over the whole bar, so read it once per bar.
Colour ItemTintColour(const Context& ctx, Point origin);

// The count string of one widened cell, or empty when it shows no item text.
std::string ReadItemCell(const Context& ctx, const Rect& cell, Colour tint);

// Refills ctx.ObjectNames from the bar of the scene at origin.
void ReadItemBar(Context& ctx, Point origin);
