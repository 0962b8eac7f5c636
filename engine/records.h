#pragma once
// The question record and the circuit tile record, and the string helpers
// that read question keys, position lines and item-name fingerprints.

#include <string>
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
