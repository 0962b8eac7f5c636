/*
 * Keeps the dialog's texts by line number and works out each line's place; the number is what ties
 * a text to its rectangle.
 */
#include "play/text_lines.h"

namespace play {

namespace {

bool InRange(int line) {
    return line >= 0 && line < kTextLineCount;
}

} // namespace

bool TextLines::SetTextLine(int line, const std::string& text, bool redraw) {
    if (!InRange(line)) {
        return false;
    }
    texts_[static_cast<std::size_t>(line)] = text;
    // Until SetRedraw has been given a function, text is stored and still answers true, but nobody
    // is told.
    if (redraw && redraw_) {
        redraw_(line);
    }
    return true;
}

const std::string& TextLines::Text(int line) const {
    // Static because Text returns a reference, which must stay valid after the call.
    static const std::string kNone;
    return InRange(line) ? texts_[static_cast<std::size_t>(line)] : kNone;
}

Rect TextLineRect(int line, int clientWidth, int clientHeight) {
    const int w = clientWidth;
    const int h = clientHeight;
    switch (line) {
    case kStatusLine:
        return {9, h - 19, w - 75, h - 2};
    case kClockLine:
        return {w - 59, h - 19, w, h - 4};
    case kRoundsLine:
        return {w - 218, h - 132, w - 116, h - 119};
    case kHiScoreLine:
        return {w - 115, h - 132, w - 5, h - 119};
    case kTokensLine:
        return {w - 218, h - 121, w - 5, h - 106};
    default:
        return {};
    }
}

} // namespace play
