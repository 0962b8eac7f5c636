#pragma once
// The question record and the circuit tile record, and the string helpers
// that read question keys, position lines and item-name fingerprints.

#include <string>
#include <string_view>
#include <vector>

#include "util/geometry.h"

// One entry of the question file: where, in a named scene, a named item lies.
class qna {
  public:
    virtual ~qna() = default;
    std::string answer;   // position line, "(x,y)" or "[x,y]"
    std::string question; // "<scene>:<fingerprint or keyword>"
};

// One tile of the circuit puzzle. Connectors: 1 present, 0 absent, -1 not read.
class curcuit {
  public:
    virtual ~curcuit() = default;
    int x = -1;
    int y = -1;
    bool onPath = false;
    int left = -1;
    int up = -1;
    int right = -1;
    int down = -1;

    // A quarter turn clockwise: what pointed up now points right.
    void Rotate();
};

// The scene name of a question key: the text before the first ':'; empty when
// there is no ':'.
std::string ScenePart(std::string_view key);
// The item part of a key: the text after the first ':', or the whole key when
// nothing follows a ':'.
std::string NamePart(std::string_view key);
// The same split at the first ','.
std::string AfterComma(std::string_view text);
// "(x,y)" as a point; "[x,y]" only while the centre panel is shown; (-1, -1)
// for anything without a leading bracket. A lone number serves as both.
Point ParsePosition(std::string_view text, bool squareAllowed);
// Two six-number item fingerprints agree when every number is within
// tolerance; missing numbers repeat the last one, text reads as zeros.
bool NamesMatch(std::string_view a, std::string_view b, int tolerance);
// True when the counts or any entry at the same index differ.
bool ListsDiffer(const std::vector<std::string>& a, const std::vector<std::string>& b);
