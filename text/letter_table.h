#pragma once
// The letter table: sections of glyph entries keyed by font id, read from the
// data pack, and the tolerant lookup of a glyph's LetterCode in it.

#include <string>
#include <string_view>
#include <vector>

// Row run lengths, each row closed by 0, the whole code closed by -1.
using LetterCode = std::vector<int>;

constexpr int kSectionEnd = 2000;

// The character of the first entry of the font's section that the code
// matches within the section's mismatch and skip limits; '.' when none does,
// when the font has no section or the table is empty. Never reads past the
// table's end, whatever the table holds.
char MatchLetterCode(const LetterCode& code, int fontId, const std::vector<int>& table);

// Plain integers separated by spaces, commas or line ends; a line whose
// first visible character is '#' is a comment. Empty on any other text, with
// the reason in error.
std::vector<int> ParseLetterTable(std::string_view text, std::string* error);
// The same read from a file; empty when the file is missing or unreadable.
std::vector<int> LoadLetterTable(const std::string& path, std::string* error);

// The table of <packFolder>/letters.txt, read once per folder and kept for
// the run. A missing or unreadable table is logged once and read as empty,
// so every glyph reads '.'.
const std::vector<int>& SharedLetterTable(const std::string& packFolder);
