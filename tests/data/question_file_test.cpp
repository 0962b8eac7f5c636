/*
 * Checks how the bytes of a question file become records and what happens to the list already held
 * when they cannot. The tests work at three levels: text in memory, a file read into a caller's
 * vector, and a load into the Context's shared list with its loaded flag. Non-empty lines pair up
 * as question and answer. An unreadable or non-text file leaves the old list in place, while a
 * readable one without records empties it. QuestionFileProblem is stricter than the reader and can
 * refuse text the reader would load.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "data/question_file.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reduces the records to plain string pairs, so that gtest can compare whole lists in order with
// one EXPECT_EQ and print both sides on a mismatch.
Pairs AsPairs(const std::vector<qna>& list) {
    Pairs pairs;
    for (const qna& q : list) {
        pairs.emplace_back(q.question, q.answer);
    }
    return pairs;
}

TEST(QuestionText, PairsNonEmptyLines) {
    struct Case {
        const char* name;
        std::string bytes;
        Pairs expected;
    };
    const Pairs hallPair{{"Hall:1,2,3,4,5,6", "(10,20)"}};
    // A key left without a second line yields no record, as the trailing "Hall:star" in the first
    // row shows. The NUL row needs its length, 16 + 1 + 7 = 24 bytes, because a string built from
    // the bare literal would end at the NUL.
    const Case cases[] = {
        {"three lines give one record", "Hall:1,2,3,4,5,6\n(10,20)\nHall:star\n", hallPair},
        {"blank lines between key and position", "Hall:1,2,3,4,5,6\n\n\r\n\n(10,20)\n", hallPair},
        {"CR LF", "Hall:1,2,3,4,5,6\r\n(10,20)\r\n", hallPair},
        {"bare CR", "Hall:1,2,3,4,5,6\r(10,20)", hallPair},
        {"NUL ends a line", std::string("Hall:1,2,3,4,5,6\0(10,20)", 24), hallPair},
        {"empty", "", {}},
        {"only blank lines", "\r\n\n\r", {}},
        {"two records",
         "Hall:star\n[1,2]\nAttic:popbox\n(3,4)\n",
         {{"Hall:star", "[1,2]"}, {"Attic:popbox", "(3,4)"}}},
        {"malformed lines load as they are",
         "no colon\nnot a position\n",
         {{"no colon", "not a position"}}},
    };
    for (const Case& c : cases) {
        std::vector<qna> list(3); // stale entries must go
        bool any = ReadQuestionText(c.bytes, list);
        EXPECT_EQ(AsPairs(list), c.expected) << c.name;
        // The return value tells whether the text held a record, so it has to agree with the list.
        EXPECT_EQ(any, !c.expected.empty()) << c.name;
    }
}

TEST(QuestionFile, CrLfAndLfFilesGiveTheSameRecords) {
    TempFolder folder;
    folder.Write("lf.txt", "Hall:star\n(1,2)\nAttic:9,9,9,9,9,9\n[3,4]\n");
    folder.Write("crlf.txt", "Hall:star\r\n(1,2)\r\nAttic:9,9,9,9,9,9\r\n[3,4]\r\n");
    std::vector<qna> lf, crlf;
    EXPECT_TRUE(ReadQuestionFile(folder.File("lf.txt"), lf));
    EXPECT_TRUE(ReadQuestionFile(folder.File("crlf.txt"), crlf));
    // Without this count, two equally empty lists would pass the comparison below.
    EXPECT_EQ(AsPairs(lf).size(), 2u);
    EXPECT_EQ(AsPairs(lf), AsPairs(crlf));
}

TEST(QuestionFile, UnreadableFileKeepsThePreviousList) {
    TempFolder folder;
    // A folder with a text file's name exists but has no content to read, which is a different
    // failure from a missing path.
    std::filesystem::create_directory(folder.File("a-folder.txt"));
    for (const std::string& name : {std::string("missing.txt"), std::string("a-folder.txt")}) {
        std::vector<qna> list(1);
        list[0].question = "Hall:star";
        list[0].answer = "(1,2)";
        LogCatcher log;
        EXPECT_FALSE(ReadQuestionFile(folder.File(name), list)) << name;
        EXPECT_EQ(AsPairs(list), (Pairs{{"Hall:star", "(1,2)"}})) << name;
        // The full path has to appear in exactly one log entry, so a failure is neither silent nor
        // reported twice.
        EXPECT_EQ(log.CountContaining(folder.File(name)), 1) << name;
    }
}

// A 200 GB file (sparse: it costs no disk) must not take the process down.
TEST(QuestionFile, HugeFileIsRefusedAndThePreviousListKept) {
    TempFolder folder;
    const std::uint64_t hugeBytes = 200ull << 30;
    // The text is a valid record that differs from the one held, so a reader that took in part of
    // the file would show up as "Attic:star" in the list.
    folder.WriteSparse("questions.txt", hugeBytes, "Attic:star\n(3,4)\n");
    const Pairs previous{{"Hall:star", "(1,2)"}};
    std::vector<qna> list(1);
    list[0].question = "Hall:star";
    list[0].answer = "(1,2)";
    {
        // The inner scope ends this catcher before the second one below is created.
        LogCatcher log;
        EXPECT_FALSE(ReadQuestionFile(folder.File("questions.txt"), list));
        EXPECT_EQ(log.CountContaining(folder.File("questions.txt")), 1);
        EXPECT_EQ(log.CountContaining(std::to_string(hugeBytes) + " bytes"), 1);
    }
    EXPECT_EQ(AsPairs(list), previous);

    // The same refusal again through LoadQuestions: the shared list must keep its record, and the
    // flag starts true so that its drop can be seen.
    Context ctx;
    ctx.Questions.Replace(list);
    bool loaded = true;
    LogCatcher log;
    EXPECT_FALSE(LoadQuestions(ctx, folder.Folder(), loaded, [](unsigned) {}));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(AsPairs(ctx.Questions.Copy()), previous);
}

// The lone key has no answer, so there is no record. The result is false, as for an unreadable
// file, but here the old entries go: callers cannot tell the two cases apart by the return value
// alone.
TEST(QuestionFile, ReadableFileWithoutRecordsEmptiesTheList) {
    TempFolder folder;
    folder.Write("questions.txt", "Hall:star\n");
    std::vector<qna> list(2);
    EXPECT_FALSE(ReadQuestionFile(folder.File("questions.txt"), list));
    EXPECT_TRUE(list.empty());
}

TEST(LoadQuestions, SwapsTheListInAndSetsTheFlag) {
    TempFolder folder;
    Context ctx;
    bool loaded = true;
    std::vector<unsigned> waits;
    // Runs inside LoadQuestions, so it sees the flag as other code would during the wait: already
    // false, before the list is replaced.
    auto wait = [&](unsigned ms) {
        EXPECT_FALSE(loaded) << "the flag drops before the wait";
        waits.push_back(ms);
    };

    // Missing file: false, flag false, list unchanged, one line naming the path.
    ctx.Questions.Replace(std::vector<qna>(1));
    {
        LogCatcher log;
        EXPECT_FALSE(LoadQuestions(ctx, folder.Folder(), loaded, wait));
        EXPECT_EQ(log.CountContaining(folder.File("questions.txt")), 1);
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ctx.Questions.Copy().size(), 1u);

    folder.Write("questions.txt", "Hall:star\n(1,2)\nHall:popbox\n(5,6)\n");
    EXPECT_TRUE(LoadQuestions(ctx, folder.Folder(), loaded, wait));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(AsPairs(ctx.Questions.Copy()),
              (Pairs{{"Hall:star", "(1,2)"}, {"Hall:popbox", "(5,6)"}}));
    // Two loads have used this callback so far, the failed one and the good one, and together they
    // asked for two waits of 200 ms. A missing file therefore does not skip the wait.
    EXPECT_EQ(waits, (std::vector<unsigned>{200, 200}));

    // A file without records empties the list and leaves the flag down.
    folder.Write("questions.txt", "\n\n");
    // The flag may also be a std::atomic<bool>, and it has to behave like the plain one.
    std::atomic<bool> atomicLoaded{true};
    EXPECT_FALSE(LoadQuestions(ctx, folder.Folder(), atomicLoaded, [](unsigned) {}));
    EXPECT_FALSE(atomicLoaded.load());
    EXPECT_TRUE(ctx.Questions.Copy().empty());
}

// Readers copying the list while loads swap it in must always see one whole
// file's list. Run under the thread sanitizer to check the locking as well.
TEST(LoadQuestions, ReadersNeverSeeAHalfList) {
    // The two files differ in both size and first letter, 3 records with "S" and 400 with "L", so
    // a mixture of them can be recognised from a copy alone.
    TempFolder small, large;
    std::string smallText, largeText;
    for (int i = 0; i < 3; ++i) {
        smallText += "S:" + std::to_string(i) + "\n(1,1)\n";
    }
    for (int i = 0; i < 400; ++i) {
        largeText += "L:" + std::to_string(i) + "\n(2,2)\n";
    }
    small.Write("questions.txt", smallText);
    large.Write("questions.txt", largeText);

    LogCatcher quiet;
    Context ctx;
    std::atomic<bool> stop{false};
    // The reader thread counts bad copies here, and the main thread asserts on the total after the
    // join.
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop.load()) {
            std::vector<qna> copy = ctx.Questions.Copy();
            // The list is empty until the first load is through, and front() on an empty vector
            // would be undefined.
            if (copy.empty()) {
                continue;
            }
            // The first record tells which file the copy should be. One that starts with "S" but
            // holds 400 records, or ends with an "L" record, counts as torn.
            std::size_t expected = copy.front().question[0] == 'S' ? 3 : 400;
            if (copy.size() != expected || copy.back().question[0] != copy.front().question[0]) {
                torn.fetch_add(1);
            }
        }
    });
    bool loaded = false;
    // Even rounds load the large file and odd rounds the small one, so each load replaces a list
    // of the other size. The plain bool is enough, as the reader thread never touches it.
    for (int i = 0; i < 200; ++i) {
        LoadQuestions(ctx, (i % 2 ? small : large).Folder(), loaded, [](unsigned) {});
    }
    // Must come before the join, since the reader loops until it sees the flag.
    stop.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// ASCII text as UTF-16, little-endian with a byte-order mark or big-endian
// without one, as an editor may save it.
std::string Utf16(std::string_view text, bool littleEndianWithMark) {
    std::string bytes = littleEndianWithMark ? "\xFF\xFE" : "";
    for (char c : text) {
        // The braces build a string of two characters: 'H' becomes 48 00 in little-endian order
        // and 00 48 in big-endian. Parentheses would select the count-and-character constructor
        // instead.
        bytes += littleEndianWithMark ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
}

// Two-byte text and binary data would split into hundreds of nonsense
// records; they are refused whole with the reason, and the list is kept.
TEST(QuestionFile, FileThatIsNotSingleByteTextIsNotLoaded) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // null: read
    };
    const std::string good = "Hall:star\r\n(1,2)\r\n";
    const Case cases[] = {
        {"UTF-16 with a mark", Utf16(good, true), "UTF-16 text"},
        {"UTF-16 without a mark", Utf16(good, false), "a NUL byte on line 1"},
        {"UTF-32", std::string("\xFF\xFE\0\0H\0\0\0", 8), "UTF-32 text"},
        {"NUL after the first lines", good + std::string("Attic:star\n(3,\0004)\n", 18),
         "a NUL byte on line 4"},
        {"escape byte", good + "Attic:star\r(3,4)\x1B[0m\n", "control byte 0x1B on line 4"},
        {"binary junk", std::string("\x89PNG\r\n\x1A\n\0\0", 10), "control byte 0x1A on line 2"},
        {"UTF-8 mark, code-page letters and tabs",
         "\xEF\xBB\xBFHall:star\n(1,2)\nCaf\xE9:star\t\n(3,4)\n", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("questions.txt", c.bytes);
        Context ctx;
        ctx.Questions.Replace(std::vector<qna>(1));
        bool loaded = true;
        std::string error;
        LogCatcher log;
        // The empty braces take the place of the wait callback, so a load has to work without one.
        const bool any = LoadQuestions(ctx, folder.Folder(), loaded, {}, &error);
        if (!c.reason) {
            EXPECT_TRUE(any) << c.name;
            EXPECT_EQ(ctx.Questions.Copy().size(), 2u) << c.name;
            EXPECT_EQ(error, "") << c.name;
            continue;
        }
        EXPECT_FALSE(any) << c.name;
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(ctx.Questions.Copy().size(), 1u) << c.name << ": the old list stays";
        // The caller gets a short message with the bare file name, while the log entry below
        // carries the full path and adds "; not loaded".
        EXPECT_EQ(error, "questions.txt is not plain text (" + std::string(c.reason) + ")")
            << c.name;
        EXPECT_EQ(log.CountContaining(folder.File("questions.txt") + " is not plain text (" +
                                      c.reason + "); not loaded"),
                  1)
            << c.name;
    }
}

// The failed loads are told apart by the error text, which the second call must overwrite rather
// than extend.
TEST(LoadQuestions, SaysWhyNothingWasLoaded) {
    TempFolder folder;
    Context ctx;
    bool loaded = false;
    std::string error;
    LogCatcher log;
    EXPECT_FALSE(LoadQuestions(ctx, folder.Folder(), loaded, {}, &error));
    EXPECT_EQ(error, "questions.txt not found");
    folder.Write("questions.txt", "Hall:star\n");
    EXPECT_FALSE(LoadQuestions(ctx, folder.Folder(), loaded, {}, &error));
    EXPECT_EQ(error, "questions.txt holds no question");
}

// A text file is loaded as it is, but its malformed records are counted and
// the first one named, so a wrong file does not pass in silence.
TEST(QuestionFile, MalformedRecordsAreLoadedAndReported) {
    TempFolder folder;
    folder.Write("questions.txt", "Hall:star\n(1,2)\n<html>\n<body>\nHall:1,2,3,4,5,6\n(x,y)\n");
    std::vector<qna> list;
    LogCatcher log;
    EXPECT_TRUE(ReadQuestionFile(folder.File("questions.txt"), list));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(log.CountContaining("2 of 3 records are malformed, the first at line 3 \"<html>\" is "
                                  "not a question key"),
              1);
}

TEST(QuestionText, ProblemsThatRefuseADownload) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem; // null: accepted
    };
    auto wellFormed = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text +=
                "Hall:" + std::to_string(i) + ",-2,3,4,5,6\r\n(" + std::to_string(i) + ",2)\r\n";
        }
        return text;
    };
    const std::string fiveNumbers = "Hall:1,2,3,4,5\n(1,2)\n";
    const Case cases[] = {
        {"keywords and both brackets",
         "Hall:star\n(1,2)\nHall:multipleobj\n[ 3 , -4 ]\nHall:popbox\n(5,6)\n", nullptr},
        {"one bad record in twenty", wellFormed(19) + fiveNumbers, nullptr},
        {"two bad records in twenty", wellFormed(18) + fiveNumbers + "Hall:star\n(1;2)\n",
         "2 of 20 records are malformed, the first at line 37 \"Hall:1,2,3,4,5\" is not a "
         "question key"},
        {"a captive portal's page",
         "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>\n<body>\nPlease log in: "
         "<a href=\"http://portal/\">here</a>\n</body></html>\n",
         "2 of 2 records are malformed, the first at line 1 \"<!DOCTYPE html>\" is not a question "
         "key"},
        {"a position that does not parse", "Hall:star\n(1,2)\nHall:popbox\nabout here\n",
         "1 of 2 records are malformed, the first at line 4 \"about here\" is not a position"},
        {"no scene before the colon", ":star\n(1,2)\n",
         "1 of 1 records are malformed, the first at line 1 \":star\" is not a question key"},
        {"binary junk",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0",
                     9),
         "it is not plain text: control byte 0x7F on line 1"},
        {"no record", "Hall:star\n", "it holds no question"},
    };
    for (const Case& c : cases) {
        const auto problem = QuestionFileProblem(c.bytes);
        // An absent problem and a null expectation both become "(accepted)", so one comparison
        // covers both outcomes and prints readably.
        EXPECT_EQ(problem.value_or("(accepted)"), c.problem ? c.problem : "(accepted)") << c.name;
    }
}

// Inputs that once broke the reader.
TEST(QuestionText, RegressionsStillParse) {
    const std::filesystem::path folder = std::string(VELMORA_TEST_DATA) + "/regressions";
    // Iterating throws if the folder is missing, so the test then fails instead of passing with
    // nothing read.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::vector<qna> list;
        bool any = ReadQuestionFile(entry.path().string(), list);
        EXPECT_EQ(any, !list.empty()) << entry.path();
        for (const qna& q : list) {
            EXPECT_FALSE(q.question.empty() || q.answer.empty()) << entry.path();
            EXPECT_EQ(q.answer.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
            // The results of these two calls are dropped: what counts is that they return normally
            // for whatever strings the reader let through.
            ParsePosition(q.answer, true);
            NamesMatch(NamePart(q.question), "0,0,0,0,0,0", 3);
        }
    }
}

} // namespace
