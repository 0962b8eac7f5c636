#pragma once
// The five text lines drawn on the dialog's skin: 0 status, 1 clock,
// 2 rounds, 3 high score, 4 tokens. The front end draws Text(line) into
// LineRect(line, ...) whenever it is told the line changed.

#include <array>
#include <functional>
#include <string>

#include "util/geometry.h"

namespace play {

constexpr int kTextLineCount = 5;
constexpr int kStatusLine = 0;
constexpr int kClockLine = 1;
constexpr int kRoundsLine = 2;
constexpr int kHiScoreLine = 3;
constexpr int kTokensLine = 4;

class TextLines {
  public:
    // Called with the line number after SetTextLine asks for a redraw.
    using Redraw = std::function<void(int line)>;

    void SetRedraw(Redraw redraw) { redraw_ = std::move(redraw); }

    // Lines 0 to 4: stores text, asks for a redraw when `redraw`, and
    // answers true. Any other line: false, nothing stored or redrawn.
    bool SetTextLine(int line, const std::string& text, bool redraw = true);
    // The line's text; empty for a line out of range.
    const std::string& Text(int line) const;

  private:
    std::array<std::string, kTextLineCount> texts_;
    Redraw redraw_;
};

// Where line `line` is drawn in a client area of width x height pixels
// (edges included); measured from the bottom edge, so the lines follow the
// bottom strip when the dialog collapses. A zero rectangle for a line out
// of range.
Rect TextLineRect(int line, int clientWidth, int clientHeight);

} // namespace play
