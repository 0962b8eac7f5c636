#pragma once
// The stop key: one key combination, taken for the whole desktop, that stops
// play whichever window has the keyboard. While velmora plays, the pointer is
// busy; this is the user's way out that never needs it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A letter or digit, or a function key, with its modifiers.
struct KeyChord {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    // 'A' to 'Z' or '0' to '9'; 0 when `functionKey` names the key.
    char key = 0;
    // 1 to 12 for F1 to F12; 0 when `key` names it.
    int functionKey = 0;

    bool operator==(const KeyChord&) const = default;
};

// The stop key of a first start.
inline constexpr const char* kDefaultStopKey = "Ctrl+Alt+S";
// The setting's text that turns the stop key off.
inline constexpr const char* kNoStopKey = "none";

// "Ctrl+Alt+S", "Shift+F9": modifiers Ctrl, Alt and Shift in any order and
// case, joined by '+', then one key. Empty or "none" gives a chord with no
// key (no stop key). Anything else, or a letter or digit without Ctrl or Alt
// (typing would lose it), is nullopt with the reason in *error.
std::optional<KeyChord> ParseKeyChord(std::string_view text, std::string* error = nullptr);
// The chord as ParseKeyChord reads it, modifiers in the order Ctrl, Alt,
// Shift; "none" for a chord with no key.
std::string FormatKeyChord(const KeyChord& chord);
// The chord names a key.
inline bool HasKey(const KeyChord& chord) {
    return chord.key != 0 || chord.functionKey != 0;
}

class StopKey {
  public:
    virtual ~StopKey() = default;
    // Takes `chord` for this program, releasing any chord taken before; a
    // chord with no key only releases. False, with nothing taken and the
    // reason in *error, when another program holds it or the window system
    // refuses it.
    virtual bool Register(const KeyChord& chord, std::string* error = nullptr) = 0;
    // Whether the chord was pressed since the last call; a press counts once,
    // a key held down once.
    virtual bool TakePressed() = 0;
};

} // namespace platform
