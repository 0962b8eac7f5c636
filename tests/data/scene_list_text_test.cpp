// Telling a scene list from what only looks like a file of lines.

#include <gtest/gtest.h>

#include <string>

#include "data/scene_list_text.h"
#include "tests/util/test_support.h"

namespace {

// SceneListProblem returns nothing for a scene list, otherwise a phrase saying what the text is
// instead. Unlike the check on question files, a single bad line among good ones is enough to
// refuse the text.
TEST(SceneListText, ProblemsNameTheFirstLineThatIsNoSceneLine) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem; // null: a scene list
    };
    // Blank lines and "#" comments are accepted but do not make a list by themselves if blank. Ids
    // are written as 0x and eight hex digits in either case, so seven digits fail. The error
    // page's third line contains a colon and still counts as bad, which gives 4 of 4.
    const Case cases[] = {
        {"scenes with a comment",
         "# scenes\r\nPark:0x12345678,0x9abcdef0\r\n\r\nHall:0x00000001\r\n", nullptr},
        {"an id in capitals", "Park:0x12AB56EF\n", nullptr},
        {"empty", "", "an empty list"},
        {"blank lines only", "\n \r\n\t\n", "an empty list"},
        {"UTF-16", std::string("\xFF\xFEP\0a\0r\0k\0:\0", 12), "not plain text (UTF-16 text)"},
        {"binary", std::string("Park:0x12345678\n\0\0\0", 19),
         "not plain text (a NUL byte on line 2)"},
        {"an error page",
         "<html>\n<head><title>502 Bad Gateway</title></head>\n<body>Try: "
         "http://x/</body>\n</html>\n",
         "not a scene list: 4 of 4 lines are not \"name:ids\" lines, the first at line 1 "
         "\"<html>\""},
        {"ids without a colon", "Park 0x12345678\nHall:0x00000001\n",
         "not a scene list: 1 of 2 lines are not \"name:ids\" lines, the first at line 1 \"Park "
         "0x12345678\""},
        {"an id one digit short", "Park:0x1234567\n",
         "not a scene list: 1 of 1 lines are not \"name:ids\" lines, the first at line 1 "
         "\"Park:0x1234567\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneListProblem(c.bytes).value_or("(accepted)"),
                  c.problem ? c.problem : "(accepted)")
            << c.name;
    }
}

// The file check puts the bare file name before the phrase, as in "mps.txt is an empty list". A
// missing file gets its own wording, and a good one gives nullopt.
TEST(SceneListText, FileProblemIsALineForTheStatusLine) {
    TempFolder folder;
    EXPECT_EQ(SceneListFileProblem(folder.File("mps.txt")), "mps.txt not found");
    folder.Write("mps.txt", "");
    EXPECT_EQ(SceneListFileProblem(folder.File("mps.txt")), "mps.txt is an empty list");
    folder.Write("mps.txt", "Park:0x12345678\n");
    EXPECT_EQ(SceneListFileProblem(folder.File("mps.txt")), std::nullopt);
}

} // namespace
