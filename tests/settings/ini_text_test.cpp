/*
 * Checks reading a value from ini text and writing one back, both on strings without touching a
 * file. The lookup table fixes which line wins and what counts as a comment. The edit table
 * compares the whole resulting text, so that changes to other lines show up, and then reads the
 * new value back through the lookup. Section names, keys or values that would not survive as one
 * line are refused.
 */
#include <gtest/gtest.h>

#include "settings/ini_text.h"

namespace {

TEST(IniLookup, ReadsLikeTheProfileServices) {
    // The text mixes CR LF with plain LF and ends without a line break. The colon belongs to the
    // key, and the value starts after the first equals sign, so SoundFile: keeps the second one in
    // a=b.wav.
    const std::string text = "; settings\r\n"
                             "[SPEED]\r\n"
                             "PlaySpeed:=  7  \r\n"
                             "Empty:=\r\n"
                             "PlaySpeed:=8\r\n"
                             "  [ general ]  \r\n"
                             "AlwaysHint: = 0\r\n"
                             "# note=1\r\n"
                             "NoEquals\r\n"
                             "[SPEED]\r\n"
                             "Later:=1\r\n"
                             "[SOUND]\n"
                             "SoundFile:=a=b.wav";
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"SPEED", "PlaySpeed:", "7"}, // trimmed; the first of two counts
        {"speed", "playspeed:", "7"}, // names ignore case
        {"SPEED", "Empty:", ""},
        {"GENERAL", "AlwaysHint:", "0"}, // blanks around names do not count
        {"GENERAL", "# note", std::nullopt},
        {"GENERAL", "NoEquals", std::nullopt},
        {"SPEED", "Later:", std::nullopt}, // only the first section of a name counts
        {"SOUND", "SoundFile:", "a=b.wav"},
        {"SOUND", "Missing:", std::nullopt},
        {"MISSING", "PlaySpeed:", std::nullopt},
        {"", "PlaySpeed:", std::nullopt},
    };
    // An absent optional differs from an empty string: Empty: is there with no value, while
    // Missing: is not there at all.
    for (const Case& c : cases) {
        EXPECT_EQ(IniLookup(text, c.section, c.key), c.value) << c.section << " " << c.key;
    }
}

TEST(IniLookup, SkipsAByteOrderMark) {
    // If the mark stayed, the first line would not begin with a bracket and its section would be
    // lost.
    EXPECT_EQ(IniLookup("\xEF\xBB\xBF[SPEED]\nPlaySpeed:=3\n", "SPEED", "PlaySpeed:"), "3");
}

TEST(IniWithValue, EditsInPlaceAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A replaced line is written anew: it takes the caller's spelling of the key and drops what
    // followed the old value, here "; x". Added lines use the line ending already in the text, or
    // plain LF for a new file.
    const Case cases[] = {
        {"replace in place, CR LF kept", "; c\r\n[SPEED]\r\nplayspeed:=2 ; x\r\nOther=1\r\n",
         "SPEED", "PlaySpeed:", "5", "; c\r\n[SPEED]\r\nPlaySpeed:=5\r\nOther=1\r\n"},
        {"append to its section before the blank line", "[A]\nx=1\n\n[B]\ny=2\n", "a", "z", "3",
         "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"append to an empty last section without final line break", "[A]", "A", "k", "v",
         "[A]\nk=v\n"},
        {"new section at the end, in the file's line ending", "[A]\r\nx=1", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new file", "", "SPEED", "PlaySpeed:", "2", "[SPEED]\nPlaySpeed:=2\n"},
        {"replace the last line without line break", "[A]\nk=1", "A", "k", "22", "[A]\nk=22"},
        {"comment that looks like the key is kept", "[A]\n;k=1\n", "A", "k", "2",
         "[A]\n;k=1\nk=2\n"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> after = IniWithValue(c.before, c.section, c.key, c.value);
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(*after, c.after) << c.name;
        // Reading back catches a value put where the lookup would not see it, such as in a later
        // section of the same name.
        EXPECT_EQ(IniLookup(*after, c.section, c.key), c.value) << c.name;
    }
}

TEST(IniWithValue, RefusesWhatCannotBeOneLine) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // A line break could start a new line, an equals sign would move the end of the key, and a
    // leading bracket or semicolon would turn the line into a section or a comment.
    const Case cases[] = {
        {"", "k", "v"},     {"A", "", "v"},    {"A\nB", "k", "v"}, {"A", "k\rj", "v"},
        {"A", "k", "v\nw"}, {"A", "k=j", "v"}, {"A", "[k]", "v"},  {"A", ";k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IniWithValue("[A]\nk=1\n", c.section, c.key, c.value))
            << c.section << "|" << c.key << "|" << c.value;
    }
}

} // namespace
