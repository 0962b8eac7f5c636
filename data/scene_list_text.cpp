/*
 * Judges whether bytes or a file hold a usable scene list and, if not, words the reason. The file
 * check reads the bytes and hands them to the byte check, which rules out non-text, then splits
 * lines and tallies those that pass the line test.
 */
#include "data/scene_list_text.h"

#include <filesystem>

#include "util/file_io.h"
#include "util/plain_text.h"

namespace {

constexpr std::string_view kIdPrefix = "0x";
constexpr std::size_t kIdHexDigits = 8;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The run of hex digits must be exactly eight long: 0x1234567 and 0x123456789 both fail. The
// search resumes one character on, so 0x0x12345678 passes.
bool HoldsSceneId(std::string_view text) {
    for (std::size_t at = text.find(kIdPrefix); at != std::string_view::npos;
         at = text.find(kIdPrefix, at + 1)) {
        std::size_t digits = 0;
        const std::size_t first = at + kIdPrefix.size();
        while (first + digits < text.size() && IsHexDigit(text[first + digits])) {
            ++digits;
        }
        if (digits == kIdHexDigits) {
            return true;
        }
    }
    return false;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

bool IsSceneLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos && HoldsSceneId(line.substr(colon + 1));
}

std::optional<std::string> SceneListProblem(std::string_view bytes) {
    if (auto why = NotPlainText(bytes)) {
        return "not plain text (" + *why + ")";
    }
    std::size_t lines = 0;
    std::size_t sceneLines = 0;
    std::string firstBad;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        // After a last line without a newline this lies past the size, which ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines count here but not in the tally, so the number gives the line's place in the
        // file.
        ++number;
        if (IsBlankLine(line)) {
            continue;
        }
        ++lines;
        if (IsSceneLine(line)) {
            ++sceneLines;
        } else if (firstBad.empty()) {
            firstBad = "line " + std::to_string(number) + " " + QuoteLine(line);
        }
    }
    if (lines == 0) {
        return std::string("an empty list");
    }
    // Exactly half is refused: 2 of 4 fails, 3 of 5 passes. Getting here takes at least one bad
    // line, so firstBad is set.
    if (sceneLines * 2 <= lines) {
        return "not a scene list: " + std::to_string(lines - sceneLines) + " of " +
               std::to_string(lines) + " lines are not \"name:ids\" lines, the first at " +
               firstBad;
    }
    return std::nullopt;
}

std::optional<std::string> SceneListFileProblem(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const FileRead file = ReadWholeFile(path, kSceneListMaxBytes);
    switch (file.status) {
    case FileRead::Status::Read:
        break;
    case FileRead::Status::Missing:
        return name + " not found";
    case FileRead::Status::Failed:
        return name + " cannot be read";
    }
    // Reasons are worded to follow "is", as in "mps.txt is an empty list".
    if (auto why = SceneListProblem(file.bytes)) {
        return name + " is " + *why;
    }
    return std::nullopt;
}
