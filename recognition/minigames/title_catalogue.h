#pragma once
// The mini-game data of the template pack: the stored title fingerprints that
// tell the levels apart (pack/fingerprints.txt) and the fixed pair lists of
// the matching-pieces levels that are played by a fixed route
// (pack/pairs.txt). A pack author may replace either file; a malformed line
// is logged once, naming the file and the line, and only that entry is lost.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image/image.h"
#include "util/geometry.h"

class GameScreen;

constexpr int kTitleFingerprintCount = 94;
// The title strip: 62 columns by 5 rows, one character per pixel.
constexpr int kTitleStripWidth = 62;
constexpr int kTitleStripHeight = 5;
constexpr int kTitleFingerprintLength = kTitleStripWidth * kTitleStripHeight;
// The colour the game draws level captions in.
constexpr Colour kTitleColour = 0xCCF0FA;
// A fixed pair list holds this many moves.
constexpr int kMinFixedPairs = 5;
constexpr int kMaxFixedPairs = 10;

// One move of a fixed pair list, both points relative to the game-area origin.
struct FixedPair {
    Point source;
    Point destination;
    bool operator==(const FixedPair&) const = default;
};

// fingerprints.txt: line n holds title fingerprint n as 310 characters '0' or
// '1' (a trailing carriage return is ignored). The result always has
// kTitleFingerprintCount entries; entry n - 1 is empty when line n is missing
// or malformed, and then never matches. fileName only names the file in the
// log lines.
std::vector<std::string> ParseTitleFingerprints(std::string_view text, const std::string& fileName);

// pairs.txt: one list per line, "<fingerprint>: <sx>,<sy>><dx>,<dy> ..." with
// 5 to 10 moves separated by blanks; blank lines and lines starting with '#'
// are skipped. Only the fingerprints in allowedKeys may have a list, each
// once. A malformed line is logged and left out; an empty map when nothing
// is readable.
std::map<int, std::vector<FixedPair>> ParseFixedPairLists(std::string_view text,
                                                          const std::string& fileName,
                                                          const std::vector<int>& allowedKeys);

// The fingerprint numbers that key the fixed pair lists, in the order tried.
const std::vector<int>& FixedPairListKeys();

// Both files of one pack folder, read on first use and again only when the
// folder changes. A missing or unreadable file is logged once per folder and
// leaves its entries empty.
class TitleCatalogue {
  public:
    // Makes packFolder's files current, reading them when it is new.
    void Use(const std::string& packFolder);
    // True when stored title fingerprint n (1 to 94) is present and the
    // captured fingerprint matches it by the 80-percent rule.
    bool Matches(const std::string& captured, int n) const;
    // Stored title fingerprint n; empty when out of range or not stored.
    const std::string& Stored(int n) const;
    // The fixed pair list of title fingerprint n; null when there is none.
    const std::vector<FixedPair>* PairList(int n) const;

  private:
    std::string folder_;
    bool loaded_ = false;
    std::vector<std::string> fingerprints_ = std::vector<std::string>(kTitleFingerprintCount);
    std::map<int, std::vector<FixedPair>> pairLists_;
};

// The title fingerprint of the current capture: the mask of kTitleColour
// (within 5 per channel) in the strip (x + 276, y - 563)-(x + 337, y - 559).
// shifted with SceneVariant 2 takes the strip 14 pixels lower. Empty when no
// pixel of the strip has the colour.
std::string TitleFingerprint(GameScreen& game, bool shifted);
// The same of a capture with the game at origin in scene variant sceneVariant.
std::string TitleFingerprintIn(const Image& capture, Point origin, int sceneVariant, bool shifted);
