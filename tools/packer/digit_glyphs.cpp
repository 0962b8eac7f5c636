/*
 * Cuts the digits of a score line out of a screenshot and merges them, labelled by what a person
 * typed, into the letter table on disk. ScoreField chooses the line by trying CutDigitGlyphs on
 * each candidate, and glyphs cut that way are what LearnDigits takes. LearnDigits splits the
 * parsed table into sections, puts new entries at the front of the digit font's section and writes
 * the file back. The parser and the matcher work on one flat list of numbers, so SplitSections and
 * Flatten convert between that list and the sections.
 */
#include "tools/packer/digit_glyphs.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "text/round_number_fields.h"
#include "text/text_recog.h"
#include "util/file_io.h"

namespace {

// The font's limits for a new section: the mismatches and skips a glyph may
// show and still be read.
constexpr int kDigitMismatchLimit = 8;
constexpr int kDigitSkipLimit = 1;
constexpr int kZeroCharacterNumber = -9999;
constexpr std::size_t kLettersMaxBytes = 1u << 20;

const char* const kLettersHeader =
    "# Letter table: font id, mismatch limit, skip limit, then one glyph\n"
    "# per line (runs of each row, 0 ends a row, a negative number names\n"
    "# the character: -9999 is 0, -1..-9 are 1..9); 2000 ends the section.\n";

// Zero needs a number of its own: negating it would give 0, which ends a row inside an entry. '7'
// gives -7. The caller must pass a character from '0' to '9'.
int CharacterNumber(char digit) {
    return digit == '0' ? kZeroCharacterNumber : -(digit - '0');
}

// A section of the flat table: its font, limits and entries (each closed
// by its negative character number).
struct Section {
    int font = 0;
    int mismatchLimit = 0;
    int skipLimit = 0;
    std::vector<std::vector<int>> entries;
};

// Reads three header numbers, then gathers entries up to the section's end mark. A tail of fewer
// than three numbers is dropped, and so are numbers after a section's last negative one, since no
// character closes them.
std::vector<Section> SplitSections(const std::vector<int>& table) {
    std::vector<Section> sections;
    std::size_t at = 0;
    while (at + 2 < table.size()) {
        Section section{table[at], table[at + 1], table[at + 2], {}};
        at += 3;
        std::vector<int> entry;
        while (at < table.size() && table[at] != kSectionEnd) {
            entry.push_back(table[at]);
            if (table[at] < 0) {
                section.entries.push_back(std::move(entry));
                // Puts the moved-from vector back into a known empty state before the next glyph
                // is gathered.
                entry.clear();
            }
            ++at;
        }
        ++at; // the section's end mark
        sections.push_back(std::move(section));
    }
    return sections;
}

// The inverse of SplitSections for closed entries. The order of sections and entries is kept, so
// what LearnDigits puts in front stays in front for the matcher.
std::vector<int> Flatten(const std::vector<Section>& sections) {
    std::vector<int> table;
    for (const Section& s : sections) {
        table.insert(table.end(), {s.font, s.mismatchLimit, s.skipLimit});
        for (const auto& entry : s.entries) {
            table.insert(table.end(), entry.begin(), entry.end());
        }
        table.push_back(kSectionEnd);
    }
    return table;
}

// The comment lines heading the file, kept as they were.
std::string LeadingComments(const std::string& text) {
    std::string head;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        // Only the unbroken block at the top counts: the first blank line, or the first line that
        // does not begin with #, ends it.
        if (first == std::string::npos || line[first] != '#') {
            break;
        }
        head += line + "\n";
    }
    return head;
}

// Writes one entry per line, so {3, 0, -1} becomes "3 0 -1", and puts each end mark on its own
// line.
std::string Render(const std::string& head, const std::vector<Section>& sections) {
    std::ostringstream out;
    out << head;
    for (const Section& s : sections) {
        out << s.font << ' ' << s.mismatchLimit << ' ' << s.skipLimit << '\n';
        for (const auto& entry : s.entries) {
            for (std::size_t i = 0; i < entry.size(); ++i) {
                out << (i ? " " : "") << entry[i];
            }
            out << '\n';
        }
        out << kSectionEnd << '\n';
    }
    return out.str();
}

} // namespace

std::vector<CutGlyph> CutDigitGlyphs(const Image& shot, const Rect& field) {
    std::vector<CutGlyph> glyphs;
    // Corners are inclusive, hence the - 1. A field wholly outside the screenshot comes out
    // inverted and yields no glyphs.
    const Rect clipped{std::max(field.x1, 0), std::max(field.y1, 0),
                       std::min(field.x2, shot.width() - 1), std::min(field.y2, shot.height() - 1)};
    if (clipped.x2 < clipped.x1 || clipped.y2 < clipped.y1) {
        return glyphs;
    }
    Image line;
    // The row trimming below compares pixels with the ink colour exactly, so it needs this
    // recoloured copy rather than the screenshot's own shades.
    RecolourBitmap(CropBitmap(shot, clipped), kRoundDigitInk, kRoundPanelWhite,
                   kRoundDigitTolerance, line);
    for (int u = 0;;) {
        // v and f are the glyph's first and last columns within the cut line; -1 for either means
        // no further glyph and ends the loop.
        const int v = TextRecog::NextGlyphStart(line, u, kRoundDigitInk);
        const int f = v == -1 ? -1 : TextRecog::GlyphEnd(line, v + 1, kRoundDigitInk);
        if (f == -1) {
            break;
        }
        // Rows trimmed to the glyph's ink, as the reader trims them.
        int first = -1;
        int last = -1;
        for (int y = 0; y < line.height(); ++y) {
            for (int x = v; x <= f; ++x) {
                if (line.pixel(x, y) == kRoundDigitInk) {
                    first = first == -1 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        // v, f, first and last count from the clipped line's corner, so the corner is added back:
        // with clipped.x1 at 100, columns 4 to 11 become 104 to 111.
        const Rect box{clipped.x1 + v, clipped.y1 + first, clipped.x1 + f, clipped.y1 + last};
        Image twoColour;
        RecolourBitmap(CropBitmap(shot, box), kRoundDigitInk, kRoundPanelWhite,
                       kRoundDigitTolerance, twoColour);
        glyphs.push_back({box, TextRecog::BuildLetterCode(twoColour, kRoundDigitInk)});
        // The search resumes on the end column itself, because the empty column closing one glyph
        // may also open the next. v + 1 makes sure that the loop moves on.
        u = std::max(v + 1, f);
    }
    return glyphs;
}

std::optional<Rect> ScoreField(const Image& shot, TemplatePack& pack, Point origin) {
    for (int number : kRoundStripesTemplates) {
        // A pack still being built may lack them; that is no warning.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(pack.PathOf(number), ec)) {
            continue;
        }
        const Image* stripes = pack.Get(number);
        if (!stripes) {
            continue;
        }
        if (auto hit = FindTemplateInRect(shot, *stripes, RoundStripesArea(origin), 0)) {
            const Rect field = RoundLineBesideStripes(*hit, kScoreBesideStripesDy);
            // A stripes match whose line shows no glyphs does not settle the matter: the next
            // stripes template is tried, and the centre line after the last.
            if (!CutDigitGlyphs(shot, field).empty()) {
                return field;
            }
        }
    }
    const Rect centre = RoundLineInCentre(origin, kScoreCentreDy);
    if (!CutDigitGlyphs(shot, centre).empty()) {
        return centre;
    }
    return std::nullopt;
}

DigitsLearnt LearnDigits(const std::string& lettersPath, const std::vector<CutGlyph>& glyphs,
                         const std::string& typed) {
    DigitsLearnt result;
    std::string digits;
    for (char c : typed) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c != ' ') {
            result.error = std::string("'") + c + "' is not a digit: type only the digits shown";
            return result;
        }
    }
    if (glyphs.empty()) {
        result.error = "no glyphs to label";
        return result;
    }
    // Glyphs and digits are paired by position, so the counts must agree: "1 250" leaves four
    // digits and needs four glyphs.
    if (digits.size() != glyphs.size()) {
        result.error = "typed " + std::to_string(digits.size()) + " digits, but the field shows " +
                       std::to_string(glyphs.size()) + " glyphs";
        return result;
    }
    const FileRead file = ReadWholeFile(lettersPath, kLettersMaxBytes);
    std::string head = kLettersHeader;
    std::vector<Section> sections;
    if (file.status == FileRead::Status::Read) {
        std::string parseError;
        const std::vector<int> table = ParseLetterTable(file.bytes, &parseError);
        // An empty table is refused only when the parser reports an error; otherwise it is taken
        // as a table with no sections yet.
        if (table.empty() && !parseError.empty()) {
            result.error = "cannot read " + lettersPath + ": " + parseError;
            return result;
        }
        head = LeadingComments(file.bytes);
        sections = SplitSections(table);
    } else if (file.status == FileRead::Status::Failed) {
        result.error = "cannot read " + lettersPath + ": " + file.error;
        return result;
    }
    Section* digitSection = nullptr;
    for (Section& s : sections) {
        if (s.font == kRoundDigitFont) {
            digitSection = &s;
            break;
        }
    }
    // The pointer into sections stays valid from here on because no section is added after this;
    // the loop below only grows the entries inside one.
    if (!digitSection) {
        sections.push_back({kRoundDigitFont, kDigitMismatchLimit, kDigitSkipLimit, {}});
        digitSection = &sections.back();
    }
    std::size_t front = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The table is flattened afresh for each glyph so that entries added a moment ago count.
        // When a digit appears twice, the entry made for the first glyph can already read the
        // second, which is then counted as known.
        if (MatchLetterCode(glyphs[i].code, kRoundDigitFont, Flatten(sections)) == digits[i]) {
            ++result.known;
            continue;
        }
        // The code's last number is left out and the character number takes its place, closing the
        // entry as SplitSections expects. The code must not be empty here.
        std::vector<int> entry(glyphs[i].code.begin(), glyphs[i].code.end() - 1);
        entry.push_back(CharacterNumber(digits[i]));
        // front grows with each insertion, so new entries stand ahead of the old ones but keep the
        // glyphs' order among themselves: the first goes to position 0, the second to position 1.
        digitSection->entries.insert(digitSection->entries.begin() + static_cast<long>(front++),
                                     std::move(entry));
        ++result.added;
    }
    // When the table already reads every glyph as typed, the file is not rewritten.
    if (result.added == 0) {
        return result;
    }
    if (auto failed = ReplaceFileContents(lettersPath, Render(head, sections))) {
        // The counts are cleared too, so a failed write does not report entries as added.
        result = DigitsLearnt{};
        result.error = "cannot write " + lettersPath + ": " + *failed;
    }
    return result;
}
