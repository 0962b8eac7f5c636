/*
 * Turns the text of a key chord into a KeyChord and back. ParseKeyChord trims the text, splits it
 * at each '+', reads the last piece as the key and those before it as modifiers, then checks the
 * finished chord. Its refusals go through Refuse, which gives nullopt and the reason.
 * FormatKeyChord writes the modifiers in a fixed order, so "shift + ctrl+f9" comes back as
 * "Ctrl+Shift+F9".
 */
#include <cctype>
#include <vector>

#include "platform/stop_key.h"

namespace platform {

namespace {

constexpr int kLastFunctionKey = 12;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Quotes the caller's text untrimmed; a null `error` loses the reason but still refuses.
std::optional<KeyChord> Refuse(std::string_view text, const std::string& why, std::string* error) {
    if (error) {
        *error = "stop key \"" + std::string(text) + "\": " + why;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyChord> ParseKeyChord(std::string_view text, std::string* error) {
    const std::string whole = Trimmed(text);
    if (whole.empty() || Lower(whole) == kNoStopKey) {
        return KeyChord{};
    }
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto plus = whole.find('+', start);
        // For the last piece `plus` is npos, so the length runs past the end and substr cuts it to
        // what is left. A doubled or trailing '+' leaves an empty piece, which is refused below.
        parts.push_back(Trimmed(std::string_view(whole).substr(start, plus - start)));
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 1;
    }
    KeyChord chord;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string modifier = Lower(parts[i]);
        bool* flag = modifier == "ctrl"    ? &chord.ctrl
                     : modifier == "alt"   ? &chord.alt
                     : modifier == "shift" ? &chord.shift
                                           : nullptr;
        if (!flag) {
            return Refuse(text, "\"" + parts[i] + "\" is not Ctrl, Alt or Shift", error);
        }
        if (*flag) {
            return Refuse(text, parts[i] + " is given twice", error);
        }
        *flag = true;
    }
    const std::string key = parts.back();
    // "F" alone has one character, so it is taken here as the letter.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        chord.key = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    } else if (key.size() >= 2 && (key[0] == 'F' || key[0] == 'f') &&
               key.find_first_not_of("0123456789", 1) == std::string::npos && key.size() <= 3) {
        // At most two digits reach stoi, so it cannot overflow: "F05" gives 5, "F13" is refused
        // here and "F123" goes to the last branch.
        const int number = std::stoi(key.substr(1));
        if (number < 1 || number > kLastFunctionKey) {
            return Refuse(text, "there is no key " + key, error);
        }
        chord.functionKey = number;
    } else {
        return Refuse(text, "\"" + key + "\" is not a letter, a digit or F1 to F12", error);
    }
    // A function key skips this test, so "F9" alone passes while "Shift+S" is refused.
    if (chord.key != 0 && !chord.ctrl && !chord.alt) {
        return Refuse(text, "a letter or digit needs Ctrl or Alt, or typing would lose it", error);
    }
    return chord;
}

std::string FormatKeyChord(const KeyChord& chord) {
    if (!HasKey(chord)) {
        return kNoStopKey;
    }
    std::string out;
    if (chord.ctrl) {
        out += "Ctrl+";
    }
    if (chord.alt) {
        out += "Alt+";
    }
    if (chord.shift) {
        out += "Shift+";
    }
    if (chord.functionKey != 0) {
        out += "F" + std::to_string(chord.functionKey);
    } else {
        out += chord.key;
    }
    return out;
}

} // namespace platform
