#pragma once
// Numbering a mini-game's title fingerprint in a pack's fingerprints.txt,
// whose line n holds the fingerprint of level caption n.

#include <optional>
#include <string>

// Puts fingerprint on line level (1 to kTitleFingerprintCount) of the list
// at path, keeping every other line; lines missing before it are left
// empty. The failure's reason (a level out of range, a fingerprint of the
// wrong length or not of '0' and '1', a list that cannot be read or
// written), or nothing; on failure the list is untouched.
std::optional<std::string> NumberTitle(const std::string& path, int level,
                                       const std::string& fingerprint);
