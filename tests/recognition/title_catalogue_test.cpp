// The pack's title fingerprints and fixed pair lists: what the practice skin
// writes, and what a replaced file with faults in it still gives.

#include <gmock/gmock.h>

#include <algorithm>

#include "recognition/minigames/title_catalogue.h"
#include "screen/image/matching.h"
#include "tests/util/test_support.h"
#include "util/file_io.h"

namespace {

using ::testing::HasSubstr;

// EXPECT is not fatal, so a failed read is recorded and the test carries on with whatever bytes
// came back.
std::string PackFile(const std::string& name) {
    const FileRead file = ReadWholeFile(std::string(VELMORA_PACK_DIR) + "/" + name, 1u << 20);
    EXPECT_EQ(file.status, FileRead::Status::Read) << name;
    return file.bytes;
}

// Gives a full-length mask whose first `count` characters are ones, so the ones of a smaller count
// lie inside those of a larger one: those of Ones(60) are also set in Ones(80). `count` must not
// exceed kTitleFingerprintLength, or fill_n would write past the end.
std::string Ones(int count) {
    std::string mask(kTitleFingerprintLength, '0');
    std::fill_n(mask.begin(), count, '1');
    return mask;
}

TEST(PracticeTitles, FingerprintsAreTheGamesFirstAndDistinctCaptions) {
    LogCatcher log;
    const std::vector<std::string> stored =
        ParseTitleFingerprints(PackFile("fingerprints.txt"), "fingerprints.txt");
    // The parser logs the lines it rejects, so a silent log shows that no entry was blanked.
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(stored.size(), 94u);
    // The five literals of 62 characters join into one mask of 310.
    EXPECT_EQ(stored[0], "00000100011000000100000000000100110000100010001000010000001000"
                         "00000100011000000100000000001000110000100010001000010000000000"
                         "11000100011001100110000000001000010000100010001000010010000001"
                         "01100100011001000110000000010000010000100010001000010001000001"
                         "01000100011001100010000011110000011000100010001000010001100001");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto ones = std::count(stored[i].begin(), stored[i].end(), '1');
        EXPECT_GE(ones, 56) << "fingerprint " << i + 1;
        EXPECT_LE(ones, 106) << "fingerprint " << i + 1;
        // Comparing each fingerprint with the ones before it covers every pair once. The match is
        // tried both ways round, so the check does not depend on it being symmetric.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(FingerprintMatches(stored[i], stored[j]) ||
                         FingerprintMatches(stored[j], stored[i]))
                << "fingerprints " << j + 1 << " and " << i + 1 << " match";
        }
    }
}

TEST(PracticeTitles, PairListsHaveTheirLengthsAndTheGamesRouteOf40) {
    LogCatcher log;
    const auto lists = ParseFixedPairLists(PackFile("pairs.txt"), "pairs.txt", FixedPairListKeys());
    EXPECT_TRUE(log.Lines().empty());
    const std::vector<std::pair<int, std::size_t>> lengths = {
        {40, 8}, {41, 10}, {42, 8}, {43, 8},  {44, 8},  {45, 5}, {46, 5}, {47, 10}, {48, 7},
        {49, 8}, {50, 9},  {51, 8}, {52, 10}, {53, 10}, {54, 7}, {55, 9}, {7, 7},   {12, 5},
        {56, 8}, {57, 6},  {6, 8},  {58, 10}, {59, 10}, {8, 5},  {60, 8}, {61, 7}};
    // Equal sizes, together with the check below that every key is present, rule out an extra
    // list, since the keys in the table all differ.
    ASSERT_EQ(lists.size(), lengths.size());
    for (const auto& [key, length] : lengths) {
        // This has to stop the test, because at() throws on a missing key.
        ASSERT_TRUE(lists.count(key)) << key;
        EXPECT_EQ(lists.at(key).size(), length) << key;
    }
    const std::vector<FixedPair> route40 = {
        {{70, -509}, {180, -259}},  {{30, -358}, {235, -369}},  {{666, -439}, {345, -369}},
        {{667, -234}, {453, -367}}, {{503, -104}, {566, -259}}, {{53, -162}, {183, -366}},
        {{233, -103}, {564, -366}}, {{387, -476}, {344, -201}},
    };
    EXPECT_EQ(lists.at(40), route40);
}

// Each faulty line costs its own entry and one log line that names the file
// and the line; its neighbours are kept.
TEST(TitleFile, MalformedLinesAreLoggedAndSkipped) {
    std::string text;
    for (int n = 1; n <= kTitleFingerprintCount; ++n) {
        std::string mask = Ones(60);
        // The extra one moves from index 101 to 194, so all 94 masks start out different and stay
        // within 310 characters.
        mask[static_cast<std::size_t>(100 + n)] = '1';
        if (n == 3) {
            mask.pop_back(); // 309 characters
        }
        if (n == 7) {
            // The length stays at 310, so only the character check can turn this line down.
            mask[5] = 'x';
        }
        text += mask + (n == 9 ? "\r\n" : "\n");
    }
    text += Ones(70) + "\n"; // a 95th line
    LogCatcher log;
    const std::vector<std::string> stored = ParseTitleFingerprints(text, "pack/fingerprints.txt");
    ASSERT_EQ(stored.size(), 94u);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.CountContaining("pack/fingerprints.txt line 3: 309 characters"), 1);
    EXPECT_EQ(log.CountContaining("pack/fingerprints.txt line 7: a character other than"), 1);
    EXPECT_EQ(log.CountContaining("lines after 94 are ignored"), 1);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].empty(), i == 2 || i == 6) << "fingerprint " << i + 1;
    }
    EXPECT_EQ(stored[8].size(), 310u);

    // A single line with no line break at its end still counts. The 93 gaps after it share one
    // message.
    const std::vector<std::string> shortFile = ParseTitleFingerprints(Ones(60), "f.txt");
    EXPECT_EQ(shortFile[0], Ones(60));
    EXPECT_TRUE(shortFile[1].empty());
    EXPECT_EQ(log.CountContaining("f.txt holds 1 lines; title fingerprints 2 to 94 are missing"),
              1);
}

TEST(PairFile, MalformedLinesAreLoggedAndSkipped) {
    // The leading space lets this text follow a key or a broken move directly. Its five moves are
    // the fewest a list may have.
    const std::string good = " 1,-2>3,-4 5,6>7,8 9,10>11,12 13,14>15,16 17,18>19,20";
    const std::vector<FixedPair> goodMoves = {{{1, -2}, {3, -4}},
                                              {{5, 6}, {7, 8}},
                                              {{9, 10}, {11, 12}},
                                              {{13, 14}, {15, 16}},
                                              {{17, 18}, {19, 20}}};
    struct Bad {
        std::string line;
        std::string logged;
    };
    // The line numbers start at 2 because the valid list for 40 comes first in the text. Three
    // copies of `good` make 15 moves, over the limit of 10. The last four cases put five
    // well-formed moves after the broken one, so a shortage of moves cannot be what gets them
    // rejected.
    const std::vector<Bad> bad = {
        {"41 1,2>3,4", "line 2: no '<fingerprint>:' at its start"},
        {"x:" + good, "line 3: no '<fingerprint>:'"},
        {"62:" + good, "line 4: title fingerprint 62 has no fixed pair list"},
        {"40:" + good, "line 5: the list of title fingerprint 40 appears a second time"},
        {"42: 1,2>3,4 5,6>7,8", "line 6: 2 moves, fewer than 5"},
        {"43:" + good + good + good, "line 7: more than 10 moves"},
        {"44: 1,2>3" + good, "line 8: '1,2>3' is not a move x,y>x,y"},
        {"45: 1,2-3,4" + good, "line 9: '1,2-3,4' is not a move"},
        {"46: 99999,2>3,4" + good, "line 10: '99999,2>3,4' is not a move"},
        {"47: 1,2>3,4x" + good, "line 11: '1,2>3,4x' is not a move"},
    };
    std::string text = "40:" + good + "\n";
    for (const Bad& b : bad) {
        text += b.line + "\n";
    }
    // A comment, a blank line, a tab before the key and a carriage return at the end must all pass
    // without a message; the count of log lines below would show one.
    text += "# a comment\n\n\t48:" + good + "\r\n";
    LogCatcher log;
    const auto lists = ParseFixedPairLists(text, "pack/pairs.txt", FixedPairListKeys());
    EXPECT_EQ(log.Lines().size(), bad.size());
    for (const Bad& b : bad) {
        EXPECT_EQ(log.CountContaining("pack/pairs.txt " + b.logged), 1) << b.line;
    }
    // One broken move costs the whole list: 44 to 47 are absent although each still had five good
    // moves.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at(40), goodMoves);
    EXPECT_EQ(lists.at(48), goodMoves);
}

// A pack without the files recognises no level, says so once, and reads
// the files again only for another folder.
TEST(TitleCatalogueFiles, MissingFilesAreReportedOncePerFolder) {
    TempFolder pack;
    LogCatcher log;
    TitleCatalogue titles;
    titles.Use(pack.Folder());
    // Naming the same folder again must not add to the two messages, one for each file.
    titles.Use(pack.Folder());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("fingerprints.txt cannot be read"));
    EXPECT_THAT(log.Lines()[1], HasSubstr("pairs.txt cannot be read"));
    EXPECT_FALSE(titles.Matches(Ones(60), 1));
    // A list that was not loaded comes back as a null pointer, so a caller has to test for it.
    EXPECT_EQ(titles.PairList(40), nullptr);

    TempFolder other;
    std::string lines;
    for (int n = 1; n <= kTitleFingerprintCount; ++n) {
        // Fingerprint 2 gets 80 ones and the others 60 + n, so 61 for the first and 154 for the
        // last.
        lines += Ones(n == 2 ? 80 : 60 + n) + "\n";
    }
    other.Write("fingerprints.txt", lines);
    other.Write("pairs.txt", "41: 1,1>2,2 1,1>2,2 1,1>2,2 1,1>2,2 1,1>2,2\n");
    titles.Use(other.Folder());
    // These are still the two messages of the first folder. A list for 41 alone, with the same
    // move five times, is accepted silently.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(titles.Matches(Ones(60), 2));
    // Fingerprint numbers run from 1 to 94, so 0 and 95 must give false rather than reach an
    // entry.
    EXPECT_FALSE(titles.Matches(Ones(60), 0));
    EXPECT_FALSE(titles.Matches(Ones(60), 95));
    ASSERT_NE(titles.PairList(41), nullptr);
    EXPECT_EQ(titles.PairList(41)->size(), 5u);
}

} // namespace
