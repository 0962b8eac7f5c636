#include "update/version_number.h"

#include "util/file_io.h"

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

std::string ReadVersionFile(const std::string& path, std::size_t maxDigits, std::size_t maxBytes) {
    const FileRead file = ReadWholeFile(path, maxBytes);
    if (file.status != FileRead::Status::Read) {
        return "0";
    }
    return VersionNumber(file.bytes, maxDigits);
}

} // namespace update
