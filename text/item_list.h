#pragma once
// The hidden-object item bar: each of its twelve cells described by six
// pixel counts of the item text, the strings the question file keys on.

#include <string>

#include "util/context.h"

// The cells of the bar, column by column, top row first (window coordinates).
Rect ItemCellRect(Point origin, int index);
constexpr int kItemCells = 12;

// The count string of one widened cell, or empty when it shows no item text.
std::string ReadItemCell(const Context& ctx, Point origin, const Rect& cell);
// Refills ctx.ObjectNames from the bar of the scene at origin.
void ReadItemList(Context& ctx, Point origin);
