/*
 * Turns command-line words into typed values in two layers. The Parse functions are silent and
 * answer nullopt unless the whole word fits. The Read functions call them, or the picture loader,
 * and print one line through Fail before answering nullopt, so a caller needs no message of its
 * own. Split sorts a command's words into positionals, options and flags, and hands its error text
 * back instead of printing it. Nothing is remembered between calls.
 */
#include "tools/inspect/arguments.h"

#include <charconv>
#include <cstdio>

#include "screen/image/bitmap_file.h"

// Returning the status lets a command print its message and leave in one statement, "return
// Fail(...)".
int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora-inspect: %s\n", message.c_str());
    return kUsageError;
}

std::optional<long long> ParseInteger(std::string_view text, long long min, long long max) {
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars reads a minus sign but not a plus, so a leading plus is dropped first.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // ptr stops at the first character that is no digit, so "12px" fails on ptr != end although 12
    // was read. A number too big for long long fails on ec.
    if (ec != std::errc() || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<Rect> ParseRect(std::string_view text) {
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at i = 2, "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string_view::npos)) {
            return std::nullopt;
        }
        // For the fourth number comma is npos, and substr then takes all that is left.
        auto v = ParseInteger(text.substr(0, comma), -kMaxCoordinate, kMaxCoordinate);
        if (!v) {
            return std::nullopt;
        }
        values[i] = static_cast<int>(*v);
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

std::optional<Point> ParsePoint(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    // A second comma stays in the y part and is refused there: "1,2,3" leaves "2,3" for y.
    const auto x = ParseInteger(text.substr(0, comma), -kMaxCoordinate, kMaxCoordinate);
    const auto y = ParseInteger(text.substr(comma + 1), -kMaxCoordinate, kMaxCoordinate);
    if (!x || !y) {
        return std::nullopt;
    }
    return Point{static_cast<int>(*x), static_cast<int>(*y)};
}

std::optional<Colour> ParseColour(std::string_view text) {
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' ||
        (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    // from_chars does not accept the 0x prefix even in base 16.
    text.remove_prefix(2);
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    if (ec != std::errc() || ptr != end || value > 0x00FFFFFFul) {
        return std::nullopt;
    }
    return static_cast<Colour>(value);
}

std::optional<SplitArgs> Split(CommandArgs args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions, std::string& error) {
    SplitArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A bare "--" and words such as "-5" count as positionals, so negative numbers need no
        // special form.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            out.positional.push_back(word);
        } else if (valueOptions.count(word)) {
            if (i + 1 == args.size()) {
                error = "option " + word + " needs a value";
                return std::nullopt;
            }
            // The next word is taken whatever it looks like, even if it starts with "--". A
            // repeated option keeps its last value.
            out.options[word] = args[++i];
        } else if (flagOptions.count(word)) {
            out.flags.insert(word);
        } else {
            error = "unknown option " + word;
            return std::nullopt;
        }
    }
    return out;
}

std::optional<Image> ReadPicture(const std::string& path) {
    Image image = LoadBitmapFile(path);
    if (image.empty()) {
        Fail("cannot read picture '" + path + "' (missing, unreadable or not a BMP/PNG picture)");
        return std::nullopt;
    }
    return image;
}

std::optional<Rect> ReadRect(const std::string& text, const char* what) {
    auto rect = ParseRect(text);
    if (!rect) {
        Fail(std::string("malformed ") + what + " '" + text +
             "': expected X1,Y1,X2,Y2 with whole numbers");
        return std::nullopt;
    }
    // The corners are inclusive, hence the + 1. The sum is widened first because the area can
    // reach about 2^42, far beyond an int.
    const long long width = static_cast<long long>(rect->x2) - rect->x1 + 1;
    const long long height = static_cast<long long>(rect->y2) - rect->y1 + 1;
    // Only a rectangle with its corners in order is measured; a reversed one is returned as read.
    // 0,0,8191,8191 covers exactly 2^26 pixels and still passes.
    if (width > 0 && height > 0 && width * height > kMaxRectPixels) {
        Fail(std::string(what) + " '" + text + "' is too large (over " +
             std::to_string(kMaxRectPixels) + " pixels)");
        return std::nullopt;
    }
    return rect;
}

std::optional<Colour> ReadColour(const std::string& text) {
    auto colour = ParseColour(text);
    if (!colour) {
        Fail("malformed colour '" + text + "': expected 0x00BBGGRR in hexadecimal");
    }
    return colour;
}

std::optional<int> ReadInt(const std::string& text, const char* what, long long min,
                           long long max) {
    auto value = ParseInteger(text, min, max);
    if (!value) {
        Fail(std::string("malformed ") + what + " '" + text + "': expected a whole number from " +
             std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    // The cast keeps the value only while callers pass a min and max that fit an int.
    return static_cast<int>(*value);
}
