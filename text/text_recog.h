#pragma once
// Reads a short line of text (a number on a results dialog) from the game
// window capture: two-colour reduction, glyphs cut at empty columns, each
// glyph's LetterCode looked up in the letter table.

#include <string>
#include <string_view>
#include <vector>

#include "platform/window_id.h"
#include "screen/image/image.h"
#include "text/letter_table.h"

class TextRecog {
  public:
    // Reads capture through table; both must outlive the recogniser.
    TextRecog(const Image& capture, const std::vector<int>& table)
        : capture_(&capture), table_(&table) {}

    // The letter table of the next reads; it must outlive them.
    void SetTable(const std::vector<int>& table) { table_ = &table; }

    void Init(WindowId window, int originX, int originY, int fontId);
    // The tolerance of the row trim's pixel search (the context's MatchTolerance).
    void SetSearchTolerance(int tolerance) { searchTolerance_ = tolerance; }

    // One character per glyph of the rectangle (window coordinates,
    // inclusive), '.' for a glyph the table does not know.
    std::string ReadText(const Rect& rect, Colour text, Colour background, int tolerance,
                         int gapStep, bool trimRows) const;
    char RecogniseGlyph(const Image& glyph, Colour text, Colour background, int tolerance) const;

    // Column scanners over a two-colour picture; -1 when the picture ends first.
    static int NextGlyphStart(const Image& line, int start, Colour text);
    static int GlyphEnd(const Image& line, int start, Colour text);
    // Digits in order, everything else skipped; negative when the text starts with '-'.
    static int ParseNumber(std::string_view text);
    // The run-length description of a two-colour glyph picture, closed by -1.
    static LetterCode BuildLetterCode(const Image& twoColour, Colour text);

    WindowId window() const { return window_; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int fontId() const { return fontId_; }

  private:
    const Image* capture_;
    const std::vector<int>* table_;
    WindowId window_ = kNoWindow;
    int originX_ = 0;
    int originY_ = 0;
    int fontId_ = 0;
    int searchTolerance_ = 0;
};
