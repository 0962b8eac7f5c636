/*
 * Puts a title fingerprint on the line of a text list whose position is the level number,
 * rewriting the file as a whole. Level and fingerprint are checked first, because the position is
 * the only link between a line and its level.
 */
#include "tools/packer/title_fingerprint_list.h"

#include <sstream>
#include <vector>

#include "recognition/minigames/title_catalogue.h"
#include "util/file_io.h"

namespace {

// Far more than 94 lines of 310 characters.
constexpr std::size_t kFingerprintsMaxBytes = 1u << 20;

} // namespace

std::optional<std::string> NumberTitle(const std::string& path, int level,
                                       const std::string& fingerprint) {
    if (level < 1 || level > kTitleFingerprintCount) {
        return "the level must be 1 to " + std::to_string(kTitleFingerprintCount);
    }
    if (fingerprint.size() != static_cast<std::size_t>(kTitleFingerprintLength) ||
        fingerprint.find_first_not_of("01") != std::string::npos) {
        return std::string("no title caption on this screenshot to number");
    }
    const FileRead file = ReadWholeFile(path, kFingerprintsMaxBytes);
    if (file.status == FileRead::Status::Failed) {
        return "cannot read " + path + ": " + file.error;
    }
    std::vector<std::string> lines;
    std::istringstream in(file.bytes);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    if (lines.size() < static_cast<std::size_t>(level)) {
        lines.resize(static_cast<std::size_t>(level));
    }
    // A carriage return the line had stays, as the reader ignores it.
    const std::string& old = lines[static_cast<std::size_t>(level - 1)];
    // Must be worked out before the assignment below, since old refers to the very element that is
    // overwritten.
    const bool crlf = !old.empty() && old.back() == '\r';
    lines[static_cast<std::size_t>(level - 1)] = fingerprint + (crlf ? "\r" : "");
    std::string text;
    for (const std::string& line : lines) {
        // Each line gets its break back, the last one included, even if the file did not end with
        // one.
        text += line + "\n";
    }
    if (auto failed = ReplaceFileContents(path, text)) {
        return "cannot write " + path + ": " + *failed;
    }
    return std::nullopt;
}
