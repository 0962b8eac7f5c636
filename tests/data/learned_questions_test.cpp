// The learned question file: records written once per place, in the question
// file's format, junk lines kept but skipped on reading, and no record lost
// when writers meet.

#include <gtest/gtest.h>

#include <thread>

#include "data/learned_questions.h"
#include "data/question_file.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

constexpr const char* kName = "questions.learned.txt";

LearnedRecord Record(int x, int y, std::string fingerprint = "10,20,30,40,50,60",
                     bool centrePanel = false) {
    return {"Harbour", std::move(fingerprint), {x, y}, centrePanel};
}

TEST(LearnedQuestions, EachPlaceIsWrittenOnceInTheQuestionFormat) {
    TempFolder folder;
    const std::string path = folder.File(kName);
    const std::string lock = folder.File("Korvalen.ini.lock");
    struct Step {
        const char* name;
        LearnedRecord record;
        LearnOutcome outcome;
    };
    const Step steps[] = {
        {"first place", Record(100, 200), LearnOutcome::Added},
        {"the same place again", Record(100, 200), LearnOutcome::AlreadyKnown},
        {"a place 8 pixels off is the same", Record(108, 200), LearnOutcome::AlreadyKnown},
        {"the name read 3 off is the same item", Record(103, 204, "13,17,30,40,50,63"),
         LearnOutcome::AlreadyKnown},
        {"9 pixels off is another place", Record(109, 200), LearnOutcome::Added},
        {"another item at the same place", Record(100, 200, "90,20,30,40,50,60"),
         LearnOutcome::Added},
        {"the centre-panel layout is another place", Record(100, 200, "10,20,30,40,50,60", true),
         LearnOutcome::Added},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const LearnResult result = AddLearnedRecord(path, lock, step.record);
        EXPECT_EQ(result.outcome, step.outcome) << result.error;
    }
    EXPECT_EQ(folder.Read(kName), "Harbour:10,20,30,40,50,60\n(100,200)\n"
                                  "Harbour:10,20,30,40,50,60\n(109,200)\n"
                                  "Harbour:90,20,30,40,50,60\n(100,200)\n"
                                  "Harbour:10,20,30,40,50,60\n[100,200]\n");

    // The shipped question file's places count as known too; other scenes do not.
    std::vector<qna> list;
    ReadQuestionText("Harbour:11,20,30,40,50,60\n(300,300)\nMarket:10,20,30,40,50,60\n(5,5)\n",
                     list);
    EXPECT_TRUE(KnowsPlace(list, Record(303, 304)));
    EXPECT_FALSE(KnowsPlace(list, Record(312, 300)));
    EXPECT_FALSE(KnowsPlace(list, Record(5, 5)));
}

TEST(LearnedQuestions, JunkIsKeptInTheFileAndSkippedWithALogLine) {
    TempFolder folder;
    // No line end at the end, a malformed key and a malformed place.
    folder.Write(kName, "Harbour:1,2,3,4,5,6\n(5,6)\nnot a key\n(1,1)\n"
                        "Harbour:7,7,7,7,7,7\nsomewhere\nHarbour:star\n[7,8]");
    LogCatcher log;
    std::vector<qna> list;
    EXPECT_EQ(AppendLearnedQuestions(folder.File(kName), list), 2u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].question, "Harbour:1,2,3,4,5,6");
    EXPECT_EQ(list[1].answer, "[7,8]");
    EXPECT_EQ(log.CountContaining("is malformed; skipped"), 2);

    // Adding keeps every line as it was, and starts the record on a line of its own.
    const std::string before = folder.Read(kName);
    EXPECT_EQ(AddLearnedRecord(folder.File(kName), folder.File("lock"), Record(1, 2)).outcome,
              LearnOutcome::Added);
    EXPECT_EQ(folder.Read(kName), before + "\nHarbour:10,20,30,40,50,60\n(1,2)\n");

    // A missing file adds nothing and says nothing.
    LogCatcher quiet;
    EXPECT_EQ(AppendLearnedQuestions(folder.File("none.txt"), list), 0u);
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST(LearnedQuestions, TheLoaderReadsThemAfterTheQuestionFile) {
    TempFolder folder;
    Context ctx;
    bool loaded = false;
    // Learned records alone are enough to play.
    folder.Write(kName, "Harbour:1,2,3,4,5,6\n(5,6)\n");
    EXPECT_TRUE(LoadQuestions(ctx, folder.Folder(), loaded, {}));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(ctx.Questions.Copy().size(), 1u);

    folder.Write("questions.txt", "Harbour:9,9,9,9,9,9\n(1,1)\nHarbour:star\n(2,2)\n");
    EXPECT_TRUE(LoadQuestions(ctx, folder.Folder(), loaded, {}));
    const std::vector<qna> list = ctx.Questions.Copy();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].question, "Harbour:9,9,9,9,9,9");
    EXPECT_EQ(list[2].question, "Harbour:1,2,3,4,5,6");
}

TEST(LearnedQuestions, WritersThatMeetLoseNoRecord) {
    TempFolder folder;
    const std::string path = folder.File(kName);
    const std::string lock = folder.File("Korvalen.ini.lock");
    constexpr int kWriters = 4;
    constexpr int kRecordsEach = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kRecordsEach; ++i) {
                // Far enough apart that every one is a new place.
                AddLearnedRecord(path, lock, Record(w * 1000 + i * 20, 0));
            }
        });
    }
    // A data update replacing the question file and loading both meanwhile
    // leaves this file alone and never sees half a record.
    LogCatcher log;
    Context ctx;
    bool loaded = false;
    for (int i = 0; i < kRecordsEach; ++i) {
        folder.Write("questions.txt", "Harbour:star\n(1,1)\n");
        EXPECT_TRUE(LoadQuestions(ctx, folder.Folder(), loaded, {}));
    }
    for (auto& t : writers) {
        t.join();
    }
    EXPECT_EQ(log.CountContaining("malformed"), 0);
    std::vector<qna> list;
    EXPECT_EQ(AppendLearnedQuestions(path, list),
              static_cast<std::size_t>(kWriters * kRecordsEach));
}

} // namespace
