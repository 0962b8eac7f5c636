/*
 * Turns circuit tiles and takes apart the text of question keys, position lines and item
 * fingerprints. The parsers report no errors: text without the expected separator or bracket gives
 * a fallback value, which callers must expect.
 */
#include "state/records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "util/leading_integer.h"

void curcuit::Rotate() {
    // All four old values are copied first, since each side takes its neighbour's; an unread -1
    // moves round with the rest.
    int oldLeft = left;
    int oldUp = up;
    int oldRight = right;
    int oldDown = down;
    left = oldDown;
    up = oldLeft;
    right = oldUp;
    down = oldRight;
}

namespace {

std::string After(std::string_view text, char separator) {
    std::size_t at = text.find(separator);
    // A separator at the very end counts as none, so "a:" comes back whole and not as an empty
    // string.
    if (at == std::string_view::npos || at + 1 == text.size()) {
        return std::string(text);
    }
    return std::string(text.substr(at + 1));
}

std::string Without(std::string_view text, std::string_view drop) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (drop.find(c) == std::string_view::npos) {
            kept += c;
        }
    }
    return kept;
}

Point BracketedPosition(std::string_view text, std::string_view brackets) {
    std::string inner = Without(text, brackets);
    int x = LeadingInt(inner);
    std::size_t comma = inner.find(',');
    // For "(12,34)" the rest is ",34", and its comma is removed before 34 is read. Without a comma
    // the rest is the whole text, so "(7)" gives 7 twice.
    std::string_view rest = std::string_view(inner).substr(comma == std::string::npos ? 0 : comma);
    int y = LeadingInt(Without(rest, ","));
    return {x, y};
}

} // namespace

std::string ScenePart(std::string_view key) {
    std::size_t at = key.find(':');
    if (at == std::string_view::npos) {
        return {};
    }
    return std::string(key.substr(0, at));
}

std::string NamePart(std::string_view key) {
    return After(key, ':');
}

std::string AfterComma(std::string_view text) {
    return After(text, ',');
}

Point ParsePosition(std::string_view text, bool squareAllowed) {
    if (!text.empty() && text.front() == '(') {
        return BracketedPosition(text, "()");
    }
    if (squareAllowed && !text.empty() && text.front() == '[') {
        return BracketedPosition(text, "[]");
    }
    return kNoPoint;
}

bool NamesMatch(std::string_view a, std::string_view b, int tolerance) {
    std::string restA(a);
    std::string restB(b);
    for (int field = 0; field < 6; ++field) {
        // "5,9" compares 5 in the first round and 9 in the other five, because AfterComma returns
        // comma-free text unchanged.
        if (field > 0) {
            restA = AfterComma(restA);
            restB = AfterComma(restB);
        }
        // Wide arithmetic: the fields may be any int.
        std::int64_t difference = static_cast<std::int64_t>(LeadingInt(restA)) - LeadingInt(restB);
        // A difference equal to tolerance still matches; a negative tolerance matches nothing.
        if (std::llabs(difference) > tolerance) {
            return false;
        }
    }
    return true;
}

bool ListsDiffer(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a != b;
}
