#pragma once
// Teaching the pack's letter table the end-of-round digits: the glyphs of a
// results dialog's number are cut from a screenshot as the reader cuts them,
// and, labelled by the digits a person types, merged into the digit font's
// section of letters.txt.

#include <optional>
#include <string>
#include <vector>

#include "screen/image/image.h"
#include "screen/image/template_pack.h"
#include "text/letter_table.h"

// One glyph as the reader sees it: its box in the screenshot (with the empty
// column either side) and its code.
struct CutGlyph {
    Rect box{};
    LetterCode code;
};

// The score line of the results dialog for a game at origin: the line beside
// the stripes when the pack's stripes show, else the centre line when it
// shows glyphs there. Nothing when neither shows a glyph.
std::optional<Rect> ScoreField(const Image& shot, TemplatePack& pack, Point origin);

// The glyphs of field, left to right, cut as the reader cuts them.
std::vector<CutGlyph> CutDigitGlyphs(const Image& shot, const Rect& field);

// What merging the typed digits did.
struct DigitsLearnt {
    int added = 0;     // entries written for glyphs the table misread
    int known = 0;     // glyphs the table already read as typed
    std::string error; // empty on success; nothing is written on error
};

// Labels glyphs by typed (one digit per glyph; spaces ignored) and puts an
// entry for each glyph the table at lettersPath does not yet read as its
// digit at the front of the digit font's section, so it wins over a wrong
// one. A missing file is made with that section; other sections and the
// existing entries stay.
DigitsLearnt LearnDigits(const std::string& lettersPath, const std::vector<CutGlyph>& glyphs,
                         const std::string& typed);
