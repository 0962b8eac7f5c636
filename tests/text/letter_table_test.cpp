/*
 * Checks how a glyph, coded as rows of run lengths, is looked up in a letter table, first with
 * hand-written tables, then with the generated digit table and tables loaded from files. A table
 * is one flat integer list: a section opens with a font number and two limits, its entries are
 * rows closed by 0 and then a negative character number, and a section end closes it. Matching
 * answers '.' when nothing fits, while loading answers with an empty table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <numeric>

#include "text/letter_table.h"
#include "tools/packgen/digit_font.h"
#include "util/test_support.h"

namespace {

// Section 77: mismatch limit 1, skip limit 1; two 3-row entries and a third
// that matches anything the first two do, to show the first match wins.
const std::vector<int> kTable = {5,   0, 0, 2000, // another font first
                                 77,  1, 1,       // the tested section
                                 1,   3, 1, 0,    1, 1, 1, 1, 1, 0, 1, 3, 1,     0, -65, // 'A'
                                 2,   1, 2, 0,    2, 1, 2, 0, 2, 1, 2, 0, -9999,         // '0'
                                 2,   1, 2, 0,    2, 1, 2, 0, 2, 1, 2, 0, -7, // never reached
                                 2000};

struct MatchCase {
    const char* what;
    LetterCode code;
    int fontId;
    char expected;
};

// A value off by one costs nothing, but a value off by two counts as a mismatch. The code with a 3
// for a 1 in both its first and second rows has two of them, over the section's limit of 1, and
// reads '.'. A row with another number of runs counts against the skip limit instead, and another
// number of rows never matches here.
TEST(MatchLetterCode, LimitsAndOrder) {
    const std::vector<MatchCase> cases = {
        {"exact", {1, 3, 1, 0, 1, 1, 1, 1, 1, 0, 1, 3, 1, 0, -1}, 77, 'A'},
        {"every value off by one", {2, 2, 2, 0, 2, 2, 2, 2, 2, 0, 2, 2, 2, 0, -1}, 77, 'A'},
        {"one value off by two", {1, 3, 1, 0, 1, 1, 3, 1, 1, 0, 1, 3, 1, 0, -1}, 77, 'A'},
        {"two values off by two", {1, 3, 3, 0, 1, 1, 3, 1, 1, 0, 1, 3, 1, 0, -1}, 77, '.'},
        {"one row with other runs", {1, 3, 1, 0, 1, 3, 1, 0, 1, 3, 1, 0, -1}, 77, 'A'},
        {"two rows with other runs", {1, 3, 1, 0, 5, 0, 5, 0, -1}, 77, '.'},
        {"one row taller", {2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 0, -1}, 77, '.'},
        {"one row shorter", {2, 1, 2, 0, 2, 1, 2, 0, -1}, 77, '.'},
        {"first match wins", {2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 0, -1}, 77, '0'},
        {"unknown font", {2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 0, -1}, 78, '.'},
        {"section without entries", {2, 1, 2, 0, -1}, 5, '.'},
        {"code without its closing -1", {2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 0}, 77, '0'},
        {"stray negative value ends the code", {2, 1, 2, -5, 1, 0, -1}, 77, '.'},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MatchLetterCode(c.code, c.fontId, kTable), c.expected) << c.what;
    }
}

TEST(MatchLetterCode, BrokenTablesReadUnknown) {
    // Tables below that hold an entry repeat these exact rows, so a '.' comes from the damage to
    // the table and not from a differing shape.
    const LetterCode code = {2, 1, 2, 0, -1};
    const std::vector<std::vector<int>> tables = {
        {},
        {77},
        {77, 8, 1},
        {77, 8, 1, 2, 1, 2, 0},         // an entry cut off before its character
        {77, 8, 1, 2, 1, 2, 0, 2000},   // a section end inside an entry
        {77, 8, 1, 2, 1, 2, 0, -99999}, // a character number out of range
        {77, 8, 1, 2, 1, 2, 0, INT_MIN},
        {77, 8, 1, 2, 1, 2, 0, -256},
    };
    for (const auto& table : tables) {
        EXPECT_EQ(MatchLetterCode(code, 77, table), '.');
    }
}

TEST(MatchLetterCode, CharacterNumbersAtTheirEdges) {
    const LetterCode code = {2, 1, 2, 0, -1};
    // Numbers -1 to -9 name digits, and from -10 down the size is the character code, so -9 is '9'
    // but -10 is a line feed. The digit 0 needs -9999 because a plain 0 closes a row.
    const std::vector<std::pair<int, char>> cases = {{-1, '1'},  {-9, '9'},      {-10, '\n'},
                                                     {-65, 'A'}, {-255, '\xff'}, {-9999, '0'}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(MatchLetterCode(code, 77, {77, 8, 1, 2, 1, 2, 0, number}), expected) << number;
    }
}

// Tables that once stopped the fuzzer, replayed through the same calls.
TEST(LetterTableFile, RegressionsReadWithoutFault) {
    // The iterator throws when this folder is missing, so a wrong data path fails the test.
    const std::filesystem::path folder = std::string(VELMORA_TEST_DATA) + "/regressions";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string error;
        const std::vector<int> table = LoadLetterTable(entry.path().string(), &error);
        ASSERT_FALSE(table.empty()) << entry.path() << ": " << error;
        for (const LetterCode& code : {LetterCode{2, 1, 2, 0, -1}, LetterCode{}, table}) {
            // The first number is the opening section's font, so that section gets searched even
            // when it is not 77.
            for (int font : {77, table.front()}) {
                EXPECT_EQ(MatchLetterCode(code, font, table), '.') << entry.path();
            }
        }
    }
}

TEST(DigitLetterTable, HoldsTheShownEntriesInOrder) {
    std::string error;
    const std::vector<int> table = skin::BuildDigitLetterTable(&error);
    ASSERT_FALSE(table.empty()) << error;
    ASSERT_EQ((std::vector<int>{table[0], table[1], table[2]}), (std::vector<int>{2003, 8, 1}));
    // This is a single entry, the first one for the digit 3: thirteen rows whose runs each add up
    // to eight columns, then -3.
    const std::vector<int> firstThree = {
        3, 2, 3, 0, 2, 4, 2, 0, 1, 1, 4, 1, 1, 0, 1, 1, 4, 1, 1, 0, 5, 2, 1, 0, 4, 2, 2, 0, 4, 2, 2,
        0, 6, 1, 1, 0, 6, 1, 1, 0, 1, 1, 4, 1, 1, 0, 1, 1, 4, 1, 1, 0, 1, 6, 1, 0, 3, 2, 3, 0, -3};
    ASSERT_TRUE(std::equal(firstThree.begin(), firstThree.end(), table.begin() + 3));

    // Walk the entries: characters in the stated order, the third ten pixels wide.
    std::string characters;
    std::vector<int> firstRowWidths;
    int rowWidth = 0;
    bool firstRow = true;
    for (std::size_t i = 3; i < table.size() && table[i] != kSectionEnd; ++i) {
        const int v = table[i];
        if (v < 0) {
            // For -3 this gives '0' + 3, which is '3'; the sum only holds for digits.
            characters.push_back(v == -9999 ? '0' : static_cast<char>('0' - v));
            firstRow = true;
            rowWidth = 0;
        } else if (v == 0) {
            // Only the first 0 of an entry records a width, so 3, 2, 3, 0 stores 8 and later rows
            // are passed over until the next negative number.
            if (firstRow) {
                firstRowWidths.push_back(rowWidth);
            }
            firstRow = false;
        } else if (firstRow) {
            rowWidth += v;
        }
    }
    EXPECT_EQ(characters, skin::kDigitEntryOrder);
    ASSERT_GE(firstRowWidths.size(), 3u);
    EXPECT_EQ(firstRowWidths[0], 8);
    EXPECT_EQ(firstRowWidths[2], 10);
    EXPECT_EQ(table.back(), kSectionEnd);
}

TEST(LetterTableFile, ReadsIntegersAndRejectsOtherText) {
    TempFolder folder;
    folder.Write("good.txt", "# comment line\n2003 8 1\n1, 2, 0 -3\n2000\n");
    folder.Write("bad.txt", "2003 8 1\n1 2 x 0 -3\n2000\n");
    std::string error;
    EXPECT_EQ(LoadLetterTable(folder.File("good.txt"), &error),
              (std::vector<int>{2003, 8, 1, 1, 2, 0, -3, 2000}));
    EXPECT_TRUE(LoadLetterTable(folder.File("bad.txt"), &error).empty());
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_TRUE(LoadLetterTable(folder.File("none.txt"), &error).empty());
}

TEST(LetterTableFile, MissingTableReadsEveryGlyphUnknownAndLogsOnce) {
    TempFolder folder;
    LogCatcher log;
    // The reference must stay valid across the second call, which asks for the same folder again
    // to show that the failed load is not logged twice.
    const std::vector<int>& table = SharedLetterTable(folder.Folder() + "pack");
    SharedLetterTable(folder.Folder() + "pack");
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(MatchLetterCode({3, 2, 3, 0, -1}, 2003, table), '.');
    EXPECT_EQ(log.CountContaining("letter table"), 1);
}

} // namespace
