// Reading the stop key's setting: what is a chord, what turns the key off,
// and what is refused with a reason.

#include <gtest/gtest.h>

#include "platform/stop_key.h"

namespace {

using platform::FormatKeyChord;
using platform::ParseKeyChord;

TEST(KeyChord, ReadsChordsAndWritesThemBackTheSameWay) {
    struct Case {
        const char* setting;
        const char* written; // nullptr: refused
    };
    const Case cases[] = {
        {"Ctrl+Alt+S", "Ctrl+Alt+S"},
        {" alt + ctrl + s ", "Ctrl+Alt+S"},
        {"Ctrl+Shift+9", "Ctrl+Shift+9"},
        {"Shift+F9", "Shift+F9"},
        {"F12", "F12"},
        {"", "none"},
        {"None", "none"},
        {"S", nullptr},            // a letter alone would be lost to typing
        {"Shift+S", nullptr},      // so would a capital
        {"Ctrl+Alt+", nullptr},    // no key
        {"Ctrl+Ctrl+S", nullptr},  // a modifier twice
        {"Win+S", nullptr},        // not a modifier we take
        {"Ctrl+Alt+Esc", nullptr}, // not a letter, digit or function key
        {"Ctrl+F13", nullptr},
        {"Ctrl+F0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::string error;
        const auto chord = ParseKeyChord(c.setting, &error);
        if (c.written) {
            ASSERT_TRUE(chord) << error;
            EXPECT_EQ(FormatKeyChord(*chord), c.written);
            EXPECT_EQ(ParseKeyChord(FormatKeyChord(*chord)), chord);
        } else {
            EXPECT_FALSE(chord);
            EXPECT_NE(error.find(c.setting), std::string::npos) << error;
        }
    }
}

} // namespace
