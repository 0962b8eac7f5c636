#pragma once
// A template pack checked against screenshots of the game, the core of
// velmora-inspect checkpack and of velmora-packer's closing check: each
// screenshot is scanned with the pack as the program would, and the lines
// name the screenshots whose phase is not the kind given, the templates no
// screenshot shows, the templates that match in more than one place of where
// they are sought (an ambiguous crop), and what the pack lacks.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "util/geometry.h"

// A screenshot word: "PHASE[/VARIANT][@X,Y]=FILE" or a plain FILE. A prefix
// that does not read as one is part of the file's name.
struct ShotWord {
    std::string path;
    int phase = -1;              // -1: not given
    int variant = 0;             // 0 unless given
    std::optional<Point> origin; // the game origin in this screenshot, when given
};
ShotWord ParseShotWord(const std::string& word);

// Prints the check's lines to out ("screen", "wrongkind", "neverfound",
// "ambiguous", "missing", and "problems N" last) and gives the number of
// problems; nothing, with *error saying why, when the pack's manifest or a
// screenshot cannot be read (the lines of the screenshots before it stay).
std::optional<int> PrintPackCheck(const std::string& packFolder, const std::vector<ShotWord>& shots,
                                  std::FILE* out, std::string* error);
