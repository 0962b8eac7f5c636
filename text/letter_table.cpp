/*
 * Finds the character for a glyph's run lengths in a table of integers read from the data pack.
 * SharedLetterTable loads and keeps one table per folder, through LoadLetterTable and
 * ParseLetterTable; MatchLetterCode searches such a table. A section holds a font id, two limits
 * and entries up to kSectionEnd. Each entry is a code followed by a negative number, which both
 * closes the code and gives the character.
 */
#include "text/letter_table.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>

#include "util/file_io.h"
#include "util/log.h"

namespace {

const Logger kLog("text");

// A table is a few thousand small numbers; far more is not a letter table.
constexpr std::size_t kLetterTableMaxBytes = 1u << 20;

char CharacterOf(int number) {
    if (number == -9999) {
        return '0';
    }
    // Digits come before the general range, which would turn -7 into control character 7 instead
    // of '7'; -65 falls through to it and gives 'A'.
    if (number >= -9 && number <= -1) {
        return static_cast<char>('0' - number);
    }
    // Range first: negating a table's INT_MIN would overflow.
    if (number >= -255 && number <= -1) {
        return static_cast<char>(-number);
    }
    return '.';
}

} // namespace

char MatchLetterCode(const LetterCode& code, int fontId, const std::vector<int>& table) {
    const std::size_t n = table.size();
    std::size_t at = 0;
    while (at < n && table[at] != fontId) {
        ++at;
    }
    // This also covers a font id that was not found, where at equals n.
    if (at + 2 >= n) {
        return '.';
    }
    const int mismatchLimit = table[at + 1];
    const int skipLimit = table[at + 2];
    const std::size_t begin = at + 3;
    std::size_t end = begin;
    while (end < n && table[end] != kSectionEnd) {
        ++end;
    }

    // Reading past the code gives -1, so a code without its closing -1 still ends.
    auto g = [&](std::size_t i) { return i < code.size() ? code[i] : -1; };
    std::size_t e = begin;
    while (e < end) {
        std::size_t gi = 0;
        int mismatches = 0;
        int skips = 0;
        bool nextEntry = false;
        while (!nextEntry) {
            if (e >= end) {
                return '.'; // an entry without its character number
            }
            // Any negative value closes the code, so a stray one cannot stall the walk.
            const bool codeDone = g(gi) < 0;
            const bool entryDone = table[e] < 0;
            if (codeDone && entryDone) {
                if (mismatches <= mismatchLimit && skips <= skipLimit) {
                    return CharacterOf(table[e]);
                }
                ++e;
                nextEntry = true;
                continue;
            }
            if (entryDone) {
                ++e;
                nextEntry = true;
                continue;
            }
            if (codeDone) {
                while (e < end && table[e] >= 0) {
                    ++e;
                }
                ++e;
                nextEntry = true;
                continue;
            }
            // The glyph's row ended while the entry's has runs left. Glyph 3,0 against entry
            // 3,5,2,0 counts one skip for both extra runs, moves e to the entry's 0, and the two
            // zeros then pair up below so the next rows start level.
            if (g(gi) == 0 && table[e] != 0) {
                ++skips;
                while (e < end && table[e] > 0) {
                    ++e;
                }
                if (e >= end || table[e] < 0) {
                    continue;
                }
            } else if (table[e] == 0 && g(gi) != 0) {
                // The mirror case: the entry's row ended first, so the glyph's extra runs are
                // passed over as one skip.
                ++skips;
                while (g(gi) > 0) {
                    ++gi;
                }
                if (g(gi) < 0) {
                    continue;
                }
            }
            // Run lengths may differ by one for free: 5 against 6 passes, 5 against 7 is a
            // mismatch. The limits are applied only once both codes end.
            if (std::abs(g(gi) - table[e]) > 1) {
                ++mismatches;
            }
            ++gi;
            ++e;
        }
    }
    return '.';
}

std::vector<int> ParseLetterTable(std::string_view text, std::string* error) {
    std::vector<int> values;
    std::size_t i = 0;
    int line = 1;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
            continue;
        }
        // Blanks and commas leave lineStart set, so an indented '#' still opens a comment, while
        // one after a number is an error.
        if (c == '#' && lineStart) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        lineStart = false;
        int value = 0;
        // A number too large for int fails here too, and one bad value discards the numbers
        // already read.
        const auto [next, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (ec != std::errc() || next == text.data() + i) {
            if (error) {
                *error = "not a whole number on line " + std::to_string(line);
            }
            return {};
        }
        values.push_back(value);
        i = static_cast<std::size_t>(next - text.data());
    }
    return values;
}

std::vector<int> LoadLetterTable(const std::string& path, std::string* error) {
    const FileRead file = ReadWholeFile(path, kLetterTableMaxBytes);
    if (file.status != FileRead::Status::Read) {
        if (error) {
            *error = file.status == FileRead::Status::Missing ? "missing" : file.error;
        }
        return {};
    }
    return ParseLetterTable(file.bytes, error);
}

const std::vector<int>& SharedLetterTable(const std::string& packFolder) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<int>> tables;
    // The lock is held while the file is read, so threads asking for the same folder at once cause
    // a single load.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(packFolder);
    if (found != tables.end()) {
        return found->second;
    }
    const std::string path = packFolder + "/letters.txt";
    std::string error;
    std::vector<int> table = LoadLetterTable(path, &error);
    if (table.empty()) {
        kLog.warning("letter table " + path + " not read (" +
                     (error.empty() ? std::string("no entries") : error) +
                     "); numbers read as unknown glyphs");
    }
    // An empty table is stored as well, which keeps the warning to one per folder. Later
    // insertions do not move map elements, so returned references stay valid.
    return tables.emplace(packFolder, std::move(table)).first->second;
}
