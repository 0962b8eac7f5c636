/*
 * Reads a pack folder's two text files, one of title fingerprints and one of fixed move lists, and
 * answers lookups in them by fingerprint number. Use loads both and keeps them until another
 * folder is asked for; Matches, Stored and PairList then work from memory, so Use comes first. The
 * parsers never fail as a whole: a bad line is logged with its number and skipped, and the rest
 * still counts. An unreadable file leaves its half of the catalogue empty without touching the
 * other half.
 */
#include "recognition/minigames/title_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "screen/image/matching.h"
#include "util/file_io.h"
#include "util/log.h"

namespace {

const Logger kLog("minigames");

// Ten times what a pack needs, so a hand-edited file with comments still fits.
constexpr std::size_t kFingerprintFileMaxBytes = 256u << 10;
constexpr std::size_t kPairFileMaxBytes = 64u << 10;
// Pair points lie inside a game window; anything beyond this is a typo.
constexpr int kMaxPairOffsetPx = 4000;

// Lines without their '\n' and a trailing '\r'; a final line without '\n' counts.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, so the caller's buffer must outlive them. Empty lines are kept,
    // because callers take index + 1 as the line number in the file.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // Steps over the '\n'. For "a\nb" the second line ends at 3, so start becomes 4, past the
        // size, and the loop stops; "a\n" gives one line, not a second empty one.
        start = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A whole signed decimal number, nothing before or after it.
bool ParseInt(std::string_view s, int& value) {
    if (s.empty()) {
        return false;
    }
    const char* end = s.data() + s.size();
    // from_chars takes a leading '-' but no '+' or blanks, and reports a number too big for int
    // through ec. For "12x" it stops at the x, so ptr differs from end and the result is false
    // although value is already 12.
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Reads "x,y" with no blanks inside. A second comma fails too, since it ends up in the text
// ParseInt must consume whole. On false, p may be half filled.
bool ParsePoint(std::string_view s, Point& p) {
    const auto comma = s.find(',');
    if (comma == std::string_view::npos || !ParseInt(s.substr(0, comma), p.x) ||
        !ParseInt(s.substr(comma + 1), p.y)) {
        return false;
    }
    return std::abs(p.x) <= kMaxPairOffsetPx && std::abs(p.y) <= kMaxPairOffsetPx;
}

// One list line after its key; the reason on failure.
bool ParseMoves(std::string_view text, std::vector<FixedPair>& moves, std::string& why) {
    // Moves are separated by spaces or tabs, so a move itself holds none: "10,20>30,40" gives
    // source (10,20) and destination (30,40). On failure moves keeps what was read so far, and the
    // caller must discard it.
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        if (at >= text.size()) {
            break;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
            ++end;
        }
        const std::string_view move = text.substr(at, end - at);
        at = end;
        const auto arrow = move.find('>');
        FixedPair pair;
        if (arrow == std::string_view::npos || !ParsePoint(move.substr(0, arrow), pair.source) ||
            !ParsePoint(move.substr(arrow + 1), pair.destination)) {
            why = "'" + std::string(move.substr(0, 40)) + "' is not a move x,y>x,y";
            return false;
        }
        // Tested before the push, so a list of exactly kMaxFixedPairs moves passes and the next
        // move rejects the whole list.
        if (static_cast<int>(moves.size()) == kMaxFixedPairs) {
            why = "more than " + std::to_string(kMaxFixedPairs) + " moves";
            return false;
        }
        moves.push_back(pair);
    }
    if (static_cast<int>(moves.size()) < kMinFixedPairs) {
        why = std::to_string(moves.size()) + " moves, fewer than " + std::to_string(kMinFixedPairs);
        return false;
    }
    return true;
}

// Stored returns a reference, so its answer for a number out of range has to be an object that
// outlives the call.
const std::string kNoFingerprint;

} // namespace

std::vector<std::string> ParseTitleFingerprints(std::string_view text,
                                                const std::string& fileName) {
    // A fingerprint's number is its line number, and the result has kTitleFingerprintCount entries
    // whatever the file holds. A skipped line leaves its entry empty, so the fingerprints after it
    // keep their numbers.
    std::vector<std::string> fingerprints(kTitleFingerprintCount);
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size() && i < fingerprints.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string where = fileName + " line " + std::to_string(i + 1) + ": ";
        // Lines are not trimmed here, so a trailing space makes the length wrong and the line is
        // skipped.
        if (line.size() != static_cast<std::size_t>(kTitleFingerprintLength)) {
            kLog.warning(where + std::to_string(line.size()) + " characters instead of " +
                         std::to_string(kTitleFingerprintLength) + "; title fingerprint " +
                         std::to_string(i + 1) + " skipped");
            continue;
        }
        if (line.find_first_not_of("01") != std::string_view::npos) {
            kLog.warning(where + "a character other than 0 and 1; title fingerprint " +
                         std::to_string(i + 1) + " skipped");
            continue;
        }
        fingerprints[i] = std::string(line);
    }
    if (lines.size() < fingerprints.size()) {
        kLog.warning(fileName + " holds " + std::to_string(lines.size()) + " lines; title " +
                     "fingerprints " + std::to_string(lines.size() + 1) + " to " +
                     std::to_string(kTitleFingerprintCount) + " are missing");
    } else if (lines.size() > fingerprints.size()) {
        kLog.warning(fileName + " holds " + std::to_string(lines.size()) + " lines; lines after " +
                     std::to_string(kTitleFingerprintCount) + " are ignored");
    }
    return fingerprints;
}

std::map<int, std::vector<FixedPair>> ParseFixedPairLists(std::string_view text,
                                                          const std::string& fileName,
                                                          const std::vector<int>& allowedKeys) {
    std::map<int, std::vector<FixedPair>> lists;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = fileName + " line " + std::to_string(i + 1) + ": ";
        const auto colon = line.find(':');
        int key = 0;
        // For "40: 10,20>30,40" the key is 40 and the text after the colon goes to ParseMoves.
        // Blanks around the key are allowed.
        if (colon == std::string_view::npos || !ParseInt(Trimmed(line.substr(0, colon)), key)) {
            kLog.warning(where + "no '<fingerprint>:' at its start; line skipped");
            continue;
        }
        const std::string list = "the list of title fingerprint " + std::to_string(key);
        if (std::find(allowedKeys.begin(), allowedKeys.end(), key) == allowedKeys.end()) {
            kLog.warning(where + "title fingerprint " + std::to_string(key) +
                         " has no fixed pair list; line skipped");
            continue;
        }
        // Only lists that parsed are in the map, so the first good line for a key wins, and a line
        // rejected earlier does not block a later one.
        if (lists.count(key)) {
            kLog.warning(where + list + " appears a second time; this line skipped");
            continue;
        }
        std::vector<FixedPair> moves;
        std::string why;
        if (!ParseMoves(line.substr(colon + 1), moves, why)) {
            kLog.warning(where + why + "; " + list + " skipped");
            continue;
        }
        lists.emplace(key, std::move(moves));
    }
    return lists;
}

const std::vector<int>& FixedPairListKeys() {
    static const std::vector<int> keys = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                                          53, 54, 55, 7,  12, 56, 57, 6,  58, 59, 8,  60, 61};
    return keys;
}

void TitleCatalogue::Use(const std::string& packFolder) {
    if (loaded_ && packFolder == folder_) {
        return;
    }
    folder_ = packFolder;
    // Set before the files are read, so a failed load is not retried, nor its warning repeated, on
    // each call with the same folder. Edits to the files go unnoticed until the folder changes.
    loaded_ = true;
    const std::string fingerprintPath = packFolder + "/fingerprints.txt";
    const FileRead fingerprints = ReadWholeFile(fingerprintPath, kFingerprintFileMaxBytes);
    if (fingerprints.status == FileRead::Status::Read) {
        fingerprints_ = ParseTitleFingerprints(fingerprints.bytes, fingerprintPath);
    } else {
        // Drops the previous pack's fingerprints and keeps the full count of entries, which Stored
        // relies on when it indexes.
        fingerprints_.assign(kTitleFingerprintCount, std::string());
        kLog.warning(fingerprintPath + " cannot be read (" +
                     (fingerprints.status == FileRead::Status::Missing ? std::string("missing")
                                                                       : fingerprints.error) +
                     "); no mini-game level is recognised");
    }
    const std::string pairPath = packFolder + "/pairs.txt";
    const FileRead pairs = ReadWholeFile(pairPath, kPairFileMaxBytes);
    if (pairs.status == FileRead::Status::Read) {
        pairLists_ = ParseFixedPairLists(pairs.bytes, pairPath, FixedPairListKeys());
    } else {
        pairLists_.clear();
        kLog.warning(
            pairPath + " cannot be read (" +
            (pairs.status == FileRead::Status::Missing ? std::string("missing") : pairs.error) +
            "); no matching-pieces level is played by a fixed route");
    }
}

bool TitleCatalogue::Matches(const std::string& captured, int n) const {
    const std::string& stored = Stored(n);
    // An empty entry stands for a missing or skipped line and must match no title, so it is ruled
    // out before the comparison.
    return !stored.empty() && FingerprintMatches(captured, stored);
}

const std::string& TitleCatalogue::Stored(int n) const {
    if (n < 1 || n > kTitleFingerprintCount) {
        return kNoFingerprint;
    }
    // Numbers start at 1, so fingerprint 1 is entry 0.
    return fingerprints_[static_cast<std::size_t>(n - 1)];
}

// Null when the number has no usable list. The pointer leads into pairLists_, which Use replaces
// on loading another folder, so don't keep it across that call.
const std::vector<FixedPair>* TitleCatalogue::PairList(int n) const {
    const auto found = pairLists_.find(n);
    return found == pairLists_.end() ? nullptr : &found->second;
}
