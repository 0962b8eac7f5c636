/*
 * Splits the text into lines held as offsets, sorts each into section header, key or other, and
 * finds the span of the wanted section; the lookup and the edit both build on these steps. Since
 * the offsets point into the original text, the edit can copy everything around its change byte
 * for byte. Parsed names and values are views into the caller's text and must not outlive it.
 */
#include "settings/ini_text.h"

#include <vector>

namespace {

// CR counts as blank because lines are cut at the LF only; trimming is what keeps the CR of a CRLF
// file out of names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Folds A to Z only, whatever the locale; other bytes stay as they are, so accented letters must
// match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the text: its bytes without the LF, and where the next begins.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // the LF, or the text's end
    std::size_t next = 0; // after the LF
};

enum class LineKind { Other = 1, Section, Key };

struct Parsed {
    // Other stands for blank lines, comments and lines with neither a closed header nor an '='.
    // The lookup passes over them and the edit keeps them.
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key name, trimmed
    std::string_view value;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // A UTF-8 byte-order mark belongs to no line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        // Left in the first line, the three bytes would hide a '[' that opens the file, and its
        // section would not be found.
        pos = 3;
    }
    // A final LF does not start another, empty line: "a\nb\n" and "a\nb" both give two lines, and
    // only in the second does the last line have next equal to end.
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({pos, text.size(), text.size()});
            break;
        }
        lines.push_back({pos, lf, lf + 1});
        pos = lf + 1;
    }
    return lines;
}

Parsed ParseLine(std::string_view line) {
    Parsed parsed;
    std::string_view body = IniTrim(line);
    if (body.empty() || body.front() == ';' || body.front() == '#') {
        return parsed;
    }
    if (body.front() == '[') {
        // The last ']' closes the header, so "[a]b]" names the section "a]b" and anything after
        // that bracket is ignored.
        std::size_t close = body.rfind(']');
        if (close == std::string_view::npos || close == 0) {
            return parsed;
        }
        parsed.kind = LineKind::Section;
        parsed.name = IniTrim(body.substr(1, close - 1));
        return parsed;
    }
    // The first '=' splits the line, so "x=1=2" is key x with value "1=2".
    std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    parsed.kind = LineKind::Key;
    parsed.name = IniTrim(body.substr(0, equals));
    parsed.value = IniTrim(body.substr(equals + 1));
    return parsed;
}

// Where a section's lines lie: the header's index and one past its last line.
struct SectionSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

// The span ends at the next header of any name, or at the line count when none follows. A later
// section with the same name is not merged in.
std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<Line>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = ParseLine(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (p.kind != LineKind::Section || !SameName(p.name, section)) {
            continue;
        }
        std::size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            Parsed q = ParseLine(text.substr(lines[j].begin, lines[j].end - lines[j].begin));
            if (q.kind == LineKind::Section) {
                break;
            }
        }
        return SectionSpan{i, j};
    }
    return std::nullopt;
}

// The first LF decides for the whole text; a text without one, such as an empty file, gets a plain
// LF.
std::string_view LineEnding(std::string_view text) {
    std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

bool LineHasEnding(const Line& line) {
    return line.next > line.end;
}

} // namespace

std::string_view IniTrim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

// The result is a copy, so it may outlive the text. A key with an empty value gives an empty
// string, which differs from the nothing returned for a missing key.
std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key) {
    section = IniTrim(section);
    key = IniTrim(key);
    if (section.empty() || key.empty()) {
        return std::nullopt;
    }
    std::vector<Line> lines = SplitLines(text);
    std::optional<SectionSpan> span = FindSection(text, lines, section);
    if (!span) {
        return std::nullopt;
    }
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        Parsed p = ParseLine(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (p.kind == LineKind::Key && SameName(p.name, key)) {
            return std::string(p.value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniWithValue(std::string_view text, std::string_view section,
                                        std::string_view key, std::string_view value) {
    section = IniTrim(section);
    key = IniTrim(key);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';' || key.front() == '#') {
        return std::nullopt;
    }

    const std::string_view eol = LineEnding(text);
    std::string keyLine = std::string(key) + "=" + std::string(value);
    std::vector<Line> lines = SplitLines(text);
    std::optional<SectionSpan> span = FindSection(text, lines, section);

    std::string out;
    out.reserve(text.size() + keyLine.size() + section.size() + 8);

    // Adding y=2 in section B to "[A]\nx=1" first ends the open line, then adds the blank one,
    // giving "[A]\nx=1\n\n[B]\ny=2\n". An empty text gets neither break.
    if (!span) {
        out.append(text);
        if (!lines.empty()) {
            const Line& last = lines.back();
            if (!LineHasEnding(last)) {
                out.append(eol);
            }
            // A blank line keeps the new section apart from the one before.
            if (!IniTrim(text.substr(last.begin, last.end - last.begin)).empty()) {
                out.append(eol);
            }
        }
        out.append("[").append(section).append("]").append(eol);
        out.append(keyLine).append(eol);
        return out;
    }

    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        Parsed p = ParseLine(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (p.kind != LineKind::Key || !SameName(p.name, key)) {
            continue;
        }
        // Replace the line's bytes up to its ending; a CR before the LF stays.
        std::size_t contentEnd = lines[i].end;
        if (contentEnd > lines[i].begin && text[contentEnd - 1] == '\r') {
            --contentEnd;
        }
        // Copying from offset 0 keeps a byte-order mark. The whole line is rewritten, so its
        // indentation and the old spelling of the key give way to the caller's.
        out.append(text.substr(0, lines[i].begin));
        out.append(keyLine);
        out.append(text.substr(contentEnd));
        return out;
    }

    // Add the key after the section's last non-blank line, so blank lines
    // before the next section stay where they are.
    std::size_t after = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (!IniTrim(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) {
            after = i;
        }
    }
    const Line& anchor = lines[after];
    out.append(text.substr(0, anchor.next));
    // Only the text's last line can lack an ending; without this the new key would run on from it.
    if (!LineHasEnding(anchor)) {
        out.append(eol);
    }
    out.append(keyLine).append(eol);
    out.append(text.substr(anchor.next));
    return out;
}
