/*
 * Looks for the first sign that bytes are not single-byte text, and puts places and lines into
 * words for a log. Byte-order marks are tried first, then the bytes in order; the first forbidden
 * control byte ends the scan, and LineNumberAt turns its offset into a line number.
 */
#include "util/plain_text.h"

#include <cstdio>

namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstPrintable = 0x20;

bool IsControl(unsigned char c) {
    return (c < kFirstPrintable && c != '\t' && c != '\n' && c != '\r') || c == kDelete;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    // substr clamps its count, so bytes shorter than prefix compare unequal instead of being read
    // past their end.
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<std::string> NotPlainText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv)) {
        return "UTF-32 text";
    }
    if (StartsWith(bytes, "\xFF\xFE"sv) || StartsWith(bytes, "\xFE\xFF"sv)) {
        return "UTF-16 text";
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!IsControl(c)) {
            continue;
        }
        const std::string line = std::to_string(LineNumberAt(bytes, i));
        if (c == 0) {
            return "a NUL byte on line " + line;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        return std::string("control byte ") + hex + " on line " + line;
    }
    return std::nullopt;
}

std::size_t LineNumberAt(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    const std::size_t end = offset < bytes.size() ? offset : bytes.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

std::string QuoteLine(std::string_view line, std::size_t maxChars) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < line.size() && i < maxChars; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        quoted += IsControl(c) || c == '\n' || c == '\r' ? '?' : line[i];
    }
    if (line.size() > maxChars) {
        quoted += "...";
    }
    return quoted + "\"";
}
