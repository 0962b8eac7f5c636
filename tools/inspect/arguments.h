#pragma once
// Strict readers for velmora-inspect's arguments: a value is taken whole and
// in range, or refused with a message; nothing throws.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image/image.h"
#include "tools/inspect/commands.h"
#include "util/geometry.h"

// Rectangles past this many pixels are refused rather than walked for minutes.
constexpr long long kMaxRectPixels = 1LL << 26;
constexpr int kMaxCoordinate = 1 << 20;
// Fuzzy searches past this many pixel comparisons (positions times template
// pixels) are refused: at worst they would run for minutes.
constexpr long long kMaxFuzzySearchWork = 10'000'000'000LL;

// One line "velmora-inspect: <message>" on stderr; returns kUsageError.
int Fail(const std::string& message);

// A decimal integer, optionally signed, with nothing around it, within [min, max].
std::optional<long long> ParseInteger(std::string_view text, long long min, long long max);
// "X1,Y1,X2,Y2", each coordinate within +-kMaxCoordinate.
std::optional<Rect> ParseRect(std::string_view text);
// "X,Y", each coordinate within +-kMaxCoordinate.
std::optional<Point> ParsePoint(std::string_view text);
// "0x00BBGGRR": 0x and one to eight hexadecimal digits, at most 0x00FFFFFF.
std::optional<Colour> ParseColour(std::string_view text);

// The words of one command: positionals in order, then --name value options
// and --flag switches. Unknown options and missing values are errors.
struct SplitArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
};
std::optional<SplitArgs> Split(CommandArgs args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions, std::string& error);

// Each reader prints its own failure through Fail and answers nothing.
std::optional<Image> ReadPicture(const std::string& path);
std::optional<Rect> ReadRect(const std::string& text, const char* what);
std::optional<Colour> ReadColour(const std::string& text);
std::optional<int> ReadInt(const std::string& text, const char* what, long long min, long long max);
