/*
 * Turns the bytes of a version file into a digit string that can be compared for equality, and
 * says what is wrong with text that is no version. VersionNumber accepts anything and skips what
 * it cannot use; VersionTextProblem is the strict check.
 */
#include "update/version_number.h"

#include <algorithm>

#include "util/file_io.h"
#include "util/plain_text.h"

namespace update {

std::string VersionNumber(std::string_view bytes, std::size_t maxDigits) {
    std::string digits;
    std::size_t taken = 0;
    for (char c : bytes) {
        if (taken == maxDigits) {
            break;
        }
        if (c < '0' || c > '9') {
            continue;
        }
        // Counted before zeros are dropped, so they use up the limit: "0012" with a limit of 3
        // gives "1".
        ++taken;
        // Leading zeros do not change the number; dropping them makes equal
        // numbers equal strings.
        if (digits.empty() && c == '0') {
            continue;
        }
        digits.push_back(c);
    }
    return digits.empty() ? std::string("0") : digits;
}

std::optional<std::string> VersionTextProblem(std::string_view bytes) {
    const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = bytes.substr(0, lineEnd);
    std::string_view rest = bytes.substr(lineEnd);
    rest.remove_prefix(rest.substr(0, 2) == "\r\n" ? 2 : std::min<std::size_t>(rest.size(), 1));
    if (line.find_first_not_of("0123456789.") != std::string_view::npos) {
        return "line 1 " + QuoteLine(line) + " is not digits and dots";
    }
    if (line.find_first_of("0123456789") == std::string_view::npos) {
        return "line 1 " + QuoteLine(line) + " holds no digit";
    }
    if (line.size() > kVersionTextMaxChars) {
        return "line 1 is longer than " + std::to_string(kVersionTextMaxChars) + " characters";
    }
    if (!rest.empty()) {
        return "line 2 " + QuoteLine(rest.substr(0, rest.find_first_of("\r\n"))) +
               " follows the version";
    }
    return std::nullopt;
}

std::string ReadVersionFile(const std::string& path, std::size_t maxDigits, std::size_t maxBytes) {
    const FileRead file = ReadWholeFile(path, maxBytes);
    if (file.status != FileRead::Status::Read) {
        return "0";
    }
    return VersionNumber(file.bytes, maxDigits);
}

} // namespace update
