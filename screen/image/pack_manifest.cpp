/*
 * Reads and writes the line-based text of a pack manifest. ParsePackManifest makes one pass: the
 * first line must give a format version it accepts, and each later line is blank, a comment or a
 * key and value split at a colon. The first bad line ends the parse and discards what was
 * gathered. FormatPackManifest writes the same layout from a PackManifest, using the same
 * first-line prefix.
 */
#include "screen/image/pack_manifest.h"

#include <set>

#include "screen/image/zip_archive.h"
#include "util/plain_text.h"

namespace {

// The closing space belongs to the prefix, so "velmora pack1" is refused.
constexpr std::string_view kMagic = "velmora pack ";
// Six digits reach 999999 at most, so the sum in ParseVersion cannot overflow an int.
constexpr int kMaxVersionDigits = 6;

bool Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Each break becomes one space, so CR LF leaves two and the length stays the same.
std::string OneLine(const std::string& field) {
    std::string out = field;
    for (char& ch : out) {
        if (ch == '\n' || ch == '\r') {
            ch = ' ';
        }
    }
    return out;
}

// For "velmora pack 12" the digits build 1, then 1 * 10 + 2 = 12. A refused line may leave version
// partly built, so it counts only when the result is true.
bool ParseVersion(std::string_view line, int& version) {
    if (line.substr(0, kMagic.size()) != kMagic) {
        return false;
    }
    const std::string_view digits = Trimmed(line.substr(kMagic.size()));
    if (digits.empty() || digits.size() > kMaxVersionDigits) {
        return false;
    }
    version = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9') {
            return false;
        }
        version = version * 10 + (ch - '0');
    }
    // Zero, also written "000", is no version.
    return version > 0;
}

} // namespace

std::optional<PackManifest> ParsePackManifest(std::string_view text, std::string* error) {
    if (text.size() > kMaxManifestBytes) {
        Fail(error, "pack.txt is too large");
        return std::nullopt;
    }
    if (auto notText = NotPlainText(text)) {
        Fail(error, "pack.txt is not plain text: " + *notText);
        return std::nullopt;
    }
    PackManifest manifest;
    // Finds repeats quickly, while manifest.entries keeps the order of the file.
    std::set<std::string> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // LF, CR and CR LF each end a line, so no field keeps a line break.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trimmed(text.substr(start, end - start));
        // On a last line without a break, end is text.size(); substr is still valid there and
        // gives an empty view, and start passes the end, which stops the loop.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++lineNumber;
        const std::string where = "pack.txt line " + std::to_string(lineNumber) + ": ";
        // Blank lines and comments are skipped only after this one, so nothing may precede the
        // version.
        if (lineNumber == 1) {
            if (!ParseVersion(line, manifest.formatVersion)) {
                Fail(error, where + "not a pack manifest (no \"velmora pack 1\")");
                return std::nullopt;
            }
            if (manifest.formatVersion > kPackFormatVersion) {
                Fail(error, where + "format " + std::to_string(manifest.formatVersion) +
                                " is newer than this program reads");
                return std::nullopt;
            }
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first colon splits, so "name: Dock: night" gives the value "Dock: night".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            Fail(error, where + "no key: " + QuoteLine(line));
            return std::nullopt;
        }
        const std::string_view key = Trimmed(line.substr(0, colon));
        const std::string value(Trimmed(line.substr(colon + 1)));
        // Keys are case-sensitive, and a repeated name, author or date replaces the earlier one;
        // only a repeated entry is an error.
        if (key == "name") {
            manifest.name = value;
        } else if (key == "author") {
            manifest.author = value;
        } else if (key == "date") {
            manifest.date = value;
        } else if (key == "entry") {
            // CheckPackFolder later joins these names to the pack folder, so a refused name ends
            // the whole parse.
            if (!IsSafeZipEntryName(value)) {
                Fail(error, where + "unsafe entry " + QuoteLine(value));
                return std::nullopt;
            }
            if (!seen.insert(value).second) {
                Fail(error, where + "entry " + QuoteLine(value) + " twice");
                return std::nullopt;
            }
            manifest.entries.push_back(value);
        }
    }
    if (lineNumber == 0) {
        Fail(error, "pack.txt is empty");
        return std::nullopt;
    }
    return manifest;
}

std::string FormatPackManifest(const PackManifest& manifest) {
    std::string out = std::string(kMagic) + std::to_string(manifest.formatVersion) + "\n";
    out += "name: " + OneLine(manifest.name) + "\n";
    out += "author: " + OneLine(manifest.author) + "\n";
    out += "date: " + OneLine(manifest.date) + "\n";
    for (const std::string& entry : manifest.entries) {
        out += "entry: " + OneLine(entry) + "\n";
    }
    return out;
}
