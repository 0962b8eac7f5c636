/*
 * Checks the small helpers for scene records: splitting keys, reading positions, comparing names
 * by their numbers, comparing lists and turning a tile. The text helpers are tested as plain
 * functions of their arguments, mostly through tables of input and expected result. The tables
 * lean on odd input, because the helpers answer malformed text with a fixed fallback that callers
 * can rely on. The tile tests work on one object whose sides change with each turn.
 */
#include <gtest/gtest.h>

#include "state/records.h"

namespace {

TEST(Records, KeySplitting) {
    struct Case {
        const char* key;
        const char* scene;
        const char* name;
    };
    // The split is at the first colon, so "Hall:star:2" keeps "star:2" as its name. Without a
    // colon the scene is empty and the name is the whole key. When nothing follows the colon, the
    // name is again the whole key, as in "Hall:".
    const Case cases[] = {
        {"Hall:12,3,4,5,6,7", "Hall", "12,3,4,5,6,7"},
        {"Hall:", "Hall", "Hall:"},
        {"Hall", "", "Hall"},
        {"", "", ""},
        {"Hall:star:2", "Hall", "star:2"},
        {":popbox", "", "popbox"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScenePart(c.key), c.scene) << c.key;
        EXPECT_EQ(NamePart(c.key), c.name) << c.key;
    }
    EXPECT_EQ(AfterComma("1,2,3"), "2,3");
    // With nothing after the comma the whole text comes back, as NamePart does for a colon.
    EXPECT_EQ(AfterComma("1,"), "1,");
    EXPECT_EQ(AfterComma("7"), "7");
}

TEST(Records, ParsePosition) {
    struct Case {
        const char* text;
        bool squareAllowed;
        Point expected;
    };
    // The bracket must be the first character, otherwise the result is (-1,-1); the kind of
    // closing bracket does not matter. One number fills both coordinates, empty pieces are
    // skipped, and letters read as 0. Numbers too large for an int stop at its limits; the lower
    // one is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"(120,45)", false, {120, 45}},
        {"(120)", false, {120, 120}},
        {"( -3 , 8 )", false, {-3, 8}},
        {"(1,,2)", false, {1, 2}},
        {"(a,b)", false, {0, 0}},
        {"()", false, {0, 0}},
        {"(99999999999,-99999999999)", false, {2147483647, -2147483647 - 1}},
        {"x(1,2)", true, {-1, -1}},
        {" (1,2)", true, {-1, -1}},
        {"", true, {-1, -1}},
        {"[7,8]", true, {7, 8}},
        {"[7,8]", false, {-1, -1}},
        {"(7,8]", false, {7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePosition(c.text, c.squareAllowed), c.expected)
            << '"' << c.text << "\" square=" << c.squareAllowed;
    }
}

TEST(Records, NamesMatch) {
    struct Case {
        const char* a;
        const char* b;
        int tolerance;
        bool match;
    };
    // Each pair of numbers may differ by the tolerance itself: 60 against 63 passes at 3, 59
    // against 63 does not. A word reads as zeros, so "star" matches 1,2,3,0,0,0 but not a 4. The
    // two int limits are 4294967295 apart, which an int difference could not hold. A negative
    // tolerance refuses even equal names.
    const Case cases[] = {
        {"10,20,30,40,50,60", "12,17,33,40,50,63", 3, true},
        {"10,20,30,40,50,59", "12,17,33,40,50,63", 3, false},
        {"star", "1,2,3,0,0,0", 3, true},
        {"star", "1,2,4,0,0,0", 3, false},
        // Fewer than six numbers repeat the last one.
        {"5,9", "5,9,9,9,9,9", 0, true},
        {"5,9", "5,9,9,9,9,10", 0, false},
        {"10,20,30,40,50,60", "10,20,30,40,50,60", 0, true},
        {"", "", 0, true},
        {"2147483647", "-2147483648", 3, false},
        {"1,2,3,4,5,6", "1,2,3,4,5,6", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesMatch(c.a, c.b, c.tolerance), c.match)
            << c.a << " vs " << c.b << " within " << c.tolerance;
    }
}

TEST(Records, ListsDiffer) {
    using List = std::vector<std::string>;
    EXPECT_FALSE(ListsDiffer({}, {}));
    EXPECT_FALSE(ListsDiffer(List{"a", "b"}, List{"a", "b"}));
    EXPECT_TRUE(ListsDiffer(List{"a", "b"}, List{"b", "a"}));
    EXPECT_TRUE(ListsDiffer(List{"a"}, List{"a", "b"}));
    EXPECT_TRUE(ListsDiffer(List{"a"}, List{"A"}));
}

TEST(Records, QuarterTurnMovesUpToRight) {
    curcuit tile;
    tile.x = 5;
    tile.y = 6;
    tile.onPath = true;
    tile.left = 1;
    tile.up = 0;
    tile.right = 0;
    tile.down = 1;
    // Each side moves on clockwise: up takes the old left (1), right the old up (0), down the old
    // right (0) and left the old down (1).
    tile.Rotate();
    EXPECT_EQ(tile.left, 1);
    EXPECT_EQ(tile.up, 1);
    EXPECT_EQ(tile.right, 0);
    EXPECT_EQ(tile.down, 0);

    curcuit single;
    single.up = 1;
    single.left = single.right = single.down = 0;
    single.Rotate();
    EXPECT_EQ(single.right, 1);
    EXPECT_EQ(single.up, 0);

    // Three more turns make four in all, which has to bring back the starting sides and leave
    // position and path flag alone.
    for (int i = 0; i < 3; ++i) {
        tile.Rotate();
    }
    EXPECT_EQ((std::vector<int>{tile.left, tile.up, tile.right, tile.down}),
              (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(tile.x, 5);
    EXPECT_EQ(tile.y, 6);
    EXPECT_TRUE(tile.onPath);
}

TEST(Records, DefaultsAreUnread) {
    curcuit tile;
    // -1 marks a value not read yet, distinct from the 0 and 1 a side holds once it is known.
    EXPECT_EQ((std::vector<int>{tile.x, tile.y, tile.left, tile.up, tile.right, tile.down}),
              (std::vector<int>(6, -1)));
    EXPECT_FALSE(tile.onPath);
    qna record;
    EXPECT_TRUE(record.question.empty());
    EXPECT_TRUE(record.answer.empty());
}

} // namespace
