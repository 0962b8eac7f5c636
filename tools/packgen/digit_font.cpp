/*
 * Holds the pixel rows of the ten digits, draws and measures text with them, and builds the
 * run-length table from which MatchLetterCode reads the same digits back. Drawing and table
 * building both start from DigitGlyph, so a changed glyph row changes the picture and the table
 * together. BuildDigitLetterTable derives heavier, wider and narrower cuts, turns each into a code
 * with GlyphRunCode and keeps it only after trial reads through the table so far.
 */
#include "tools/packgen/digit_font.h"

#include <algorithm>
#include <array>
#include <functional>

#include "text/letter_table.h"

namespace skin {
namespace {

// Built on the first call and shared afterwards. Each glyph needs kDigitHeight rows of one width,
// because the measuring and drawing code takes the width from row 0. Widths differ between digits:
// 4 for the 1, 8 for the 4 and 6 for the others.
const std::array<GlyphRows, 10>& Digits() {
    static const std::array<GlyphRows, 10> digits = {{
        {"..##..", ".#..#.", "#....#", "#....#", "#....#", "#.##.#", "#.##.#", "#.##.#", "#....#",
         "#....#", "#....#", ".#..#.", "..##.."}, // 0
        {"..##", ".###", "#.##", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "..##",
         "..##", "####"}, // 1
        {".####.", "#....#", "#....#", ".....#", ".....#", "....#.", "...#..", "..#...", ".#....",
         "#.....", "#.....", "#.....", "######"}, // 2
        {"..##..", ".####.", "#....#", "#....#", "....##", "...##.", "...##.", ".....#", ".....#",
         "#....#", "#....#", "######", "..##.."}, // 3
        {"....##..", "...###..", "..#.##..", "..#.##..", ".#..##..", ".#..##..", "#...##..",
         "########", "....##..", "....##..", "....##..", "....##..", "...####."}, // 4
        {"######", "#.....", "#.....", "#.....", "#####.", ".....#", ".....#", ".....#", ".....#",
         "#....#", "#....#", "#....#", ".####."}, // 5
        {"..###.", ".#....", "#.....", "#.....", "#.###.", "##...#", "#....#", "#....#", "#....#",
         "#....#", "#....#", ".#..#.", "..##.."}, // 6
        {"######", ".....#", ".....#", "....#.", "....#.", "...#..", "...#..", "..#...", "..#...",
         "..#...", ".#....", ".#....", ".#...."}, // 7
        {"..##..", ".#..#.", "#....#", "#....#", ".#..#.", "..##..", ".#..#.", "#....#", "#....#",
         "#....#", "#....#", ".#..#.", "..##.."}, // 8
        {"..##..", ".#..#.", "#....#", "#....#", "#....#", "#....#", ".#..##", "..##.#", ".....#",
         ".....#", "....#.", "...#..", ".##..."}, // 9
    }};
    return digits;
}

// Cuts of a glyph for the table's later entries.
GlyphRows Bold(const GlyphRows& rows) {
    GlyphRows out;
    for (const std::string& row : rows) {
        // The extra column gives ink in the last column room to thicken to the right. Testing row
        // while writing to wide keeps new ink from spreading on, so "#..#" becomes "##.##".
        std::string wide = row + ".";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '#') {
                wide[i + 1] = '#';
            }
        }
        out.push_back(wide);
    }
    return out;
}

// Repeats the column at half the width: both parts contain it, so a 6-wide row doubles column 3
// and becomes 7 wide.
GlyphRows Widen(const GlyphRows& rows) {
    GlyphRows out;
    for (const std::string& row : rows) {
        const std::size_t mid = row.size() / 2;
        out.push_back(row.substr(0, mid + 1) + row.substr(mid));
    }
    return out;
}

// Drops the column that Widen would repeat, so a 6-wide row loses column 3. Rows must not be
// empty, or the second substr throws.
GlyphRows Narrow(const GlyphRows& rows) {
    GlyphRows out;
    for (const std::string& row : rows) {
        const std::size_t mid = row.size() / 2;
        out.push_back(row.substr(0, mid) + row.substr(mid + 1));
    }
    return out;
}

bool HasInk(const GlyphRows& rows) {
    for (const std::string& row : rows) {
        if (row.find('#') != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// Returns a copy, so callers may alter the rows. An empty result is the sign for callers to skip
// the character.
GlyphRows DigitGlyph(char c) {
    if (c >= '0' && c <= '9') {
        return Digits()[static_cast<std::size_t>(c - '0')];
    }
    // Marks start as 13 blank rows, 3 wide, and fill in only what they need: the comma sits in the
    // last two rows, the hyphen in row 6, the middle of 0 to 12.
    GlyphRows blank(kDigitHeight, "...");
    switch (c) {
    case ',':
        blank[11] = ".#.";
        blank[12] = "#..";
        return blank;
    case '-':
        blank[6] = "###";
        return blank;
    case '?':
        return {"####", "...#", "...#", "..#.", ".#..", ".#..", ".#..",
                ".#..", "....", "....", "....", ".#..", ".#.."};
    default:
        return {};
    }
}

// Follows the same skip and gap rules as DrawDigitText; change both together, or centred or
// right-aligned text will miss its place.
int DigitTextWidth(std::string_view text, int gapPx) {
    int width = 0;
    bool first = true;
    for (char c : text) {
        const GlyphRows rows = DigitGlyph(c);
        if (rows.empty()) {
            continue;
        }
        // The gap goes before each glyph but the first drawn one, and skipped characters add
        // neither width nor gap. "14" with a gap of 2 gives 4 + 2 + 8 = 14.
        width += (first ? 0 : gapPx) + static_cast<int>(rows[0].size());
        first = false;
    }
    return width;
}

int DrawDigitText(Image& image, int x, int y, std::string_view text, Colour ink, int gapPx) {
    int left = x;
    bool first = true;
    for (char c : text) {
        const GlyphRows rows = DigitGlyph(c);
        if (rows.empty()) {
            continue;
        }
        if (!first) {
            left += gapPx;
        }
        first = false;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int col = 0; col < static_cast<int>(rows[r].size()); ++col) {
                // Ink outside the picture is dropped, but left still advances by the full glyph,
                // so clipping does not change the returned x.
                if (rows[r][col] == '#' && image.contains(left + col, y + r)) {
                    image.setPixel(left + col, y + r, ink);
                }
            }
        }
        left += static_cast<int>(rows[0].size());
    }
    return left;
}

// Writes each row as the lengths of its alternating blank and ink runs, then a 0 to end the row.
// ".#..#." is padded to "..#..#.." and gives 2, 1, 2, 1, 2, 0.
std::vector<int> GlyphRunCode(const GlyphRows& rows) {
    std::vector<int> code;
    for (const std::string& ink : rows) {
        // The padding makes each row begin and end with a blank run, so the first number always
        // counts blanks, even for a full row: "######" gives 1, 6, 1, 0.
        const std::string row = "." + ink + ".";
        int run = 1;
        for (std::size_t i = 1; i < row.size(); ++i) {
            if (row[i] == row[i - 1]) {
                ++run;
            } else {
                code.push_back(run);
                run = 1;
            }
        }
        code.push_back(run);
        code.push_back(0);
    }
    return code;
}

// Walks kDigitEntryOrder and gives each character the next cut of its digit that passes the
// checks. Needs MatchLetterCode to understand the codes GlyphRunCode writes.
std::vector<int> BuildDigitLetterTable(std::string* error) {
    using Cut = std::function<GlyphRows(const GlyphRows&)>;
    // Tried in this order for each digit. The unchanged glyph comes first so that a digit's plain
    // form is offered before its altered ones.
    const std::vector<Cut> cuts = {
        [](const GlyphRows& g) { return g; },
        [](const GlyphRows& g) { return Bold(g); },
        [](const GlyphRows& g) { return Widen(g); },
        [](const GlyphRows& g) { return Narrow(g); },
        [](const GlyphRows& g) { return Bold(Widen(g)); },
        [](const GlyphRows& g) { return Widen(Widen(g)); },
        [](const GlyphRows& g) { return Bold(Narrow(g)); },
        [](const GlyphRows& g) { return Bold(Bold(g)); },
        [](const GlyphRows& g) { return Widen(Widen(Widen(g))); },
        [](const GlyphRows& g) { return Bold(Widen(Widen(g))); },
        [](const GlyphRows& g) { return Bold(Bold(Widen(g))); },
    };
    std::vector<int> table = {kDigitFontId, 8, 1};
    // For each digit, the index of the next cut to try; it carries over between entries, so a
    // digit's later entries never reuse an earlier cut.
    std::array<std::size_t, 10> nextCut{};
    std::vector<std::vector<int>> accepted;
    // Takes the table by value, so the end mark goes on a copy and the working table stays open
    // for more entries.
    auto finished = [](std::vector<int> t) {
        t.push_back(2000);
        return t;
    };
    for (char c : kDigitEntryOrder) {
        const int digit = c - '0';
        // Zero needs a number of its own, since -0 is 0 and 0 already ends a row in a code. Other
        // digits are negated: 7 becomes -7.
        const int characterNumber = digit == 0 ? -9999 : -digit;
        bool placed = false;
        while (!placed && nextCut[static_cast<std::size_t>(digit)] < cuts.size()) {
            // The index moves on before the checks, so a rejected cut is not tried again and the
            // loop ends once the cuts run out.
            const GlyphRows glyph = cuts[nextCut[static_cast<std::size_t>(digit)]++](DigitGlyph(c));
            if (!HasInk(glyph)) {
                continue;
            }
            std::vector<int> code = GlyphRunCode(glyph);
            // Different cuts can yield the same runs; a code already in the table, under whichever
            // digit, is passed over.
            if (std::find(accepted.begin(), accepted.end(), code) != accepted.end()) {
                continue;
            }
            // Tried on a copy, so a rejected cut leaves table as it was.
            std::vector<int> candidate = table;
            candidate.insert(candidate.end(), code.begin(), code.end());
            candidate.push_back(characterNumber);
            const std::vector<int> complete = finished(candidate);
            // The new cut must read as its digit, and every plain digit
            // already in the table must still read as itself.
            std::vector<int> probe = code;
            probe.push_back(-1);
            bool ok = MatchLetterCode(probe, kDigitFontId, complete) == c;
            for (int d = 0; d <= 9 && ok; ++d) {
                std::vector<int> plain = GlyphRunCode(DigitGlyph(static_cast<char>('0' + d)));
                plain.push_back(-1);
                const char read = MatchLetterCode(plain, kDigitFontId, complete);
                // '.' passes as well as the digit itself, which lets early entries through while
                // other digits have no entry yet. Reading as a different digit rejects the cut.
                if (read != '.' && read != '0' + d) {
                    ok = false;
                }
            }
            if (!ok) {
                continue;
            }
            table = candidate;
            accepted.push_back(code);
            placed = true;
        }
        if (!placed) {
            if (error) {
                *error = std::string("no distinct cut left for digit ") + c;
            }
            // One digit without a usable cut gives up the whole table, so callers see either a
            // complete table or an empty one.
            return {};
        }
    }
    return finished(table);
}

} // namespace skin
