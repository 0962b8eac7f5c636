// velmora-packer --batch refusing what it cannot use (each refusal is one
// clear line, exit status 2, and nothing is written to the pack), the
// manifest it refreshes, and the screenshot words it shares with checkpack.

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"
#include "tests/util/test_support.h"
#include "tools/inspect/pack_check.h"
#include "tools/packer/batch_mode.h"
#include "tools/packer/pack_builder.h"

namespace {

using ::testing::HasSubstr;

// A run that could not start keeps status -1, which differs from the refusal status, so it cannot
// pass for a refusal.
struct BatchRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Takes over the stream and closes it, so the caller must not use f afterwards. The rewind is
// needed twice over: the position stands at the end of what was written, and a stream opened for
// update must be repositioned between writing and reading.
std::string ReadBack(std::FILE* f) {
    std::string text;
    std::rewind(f);
    // c stays an int until the EOF test, so that a 0xFF byte is not taken for the end of the file.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        text += static_cast<char>(c);
    }
    std::fclose(f);
    return text;
}

// Batch mode's streams are files in temp, read back after the run.
BatchRun Batch(const TempFolder& temp, const std::vector<std::string>& args) {
    // Opening with "w+b" empties the file, so no case sees an earlier case's output, and binary
    // mode keeps line ends as they were written, which the newline count relies on.
    std::FILE* out = std::fopen(temp.File("out.txt").c_str(), "w+b");
    std::FILE* err = std::fopen(temp.File("err.txt").c_str(), "w+b");
    BatchRun run;
    // ADD_FAILURE is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns a BatchRun.
    if (!out || !err) {
        ADD_FAILURE() << "cannot open the stream files";
        return run;
    }
    run.status = RunBatch(args, out, err);
    run.out = ReadBack(out);
    run.err = ReadBack(err);
    return run;
}

TEST(PackerBatch, RefusesWhatItCannotUseWithOneLineAndWritesNothing) {
    TempFolder temp;
    const std::string pack = temp.File("pack");
    const std::string shot = temp.File("shot.bmp");
    // A readable screenshot, so that the cases using it are refused for their arguments and not
    // for the picture.
    Image picture(64, 48);
    picture.fill(0x336699);
    ASSERT_TRUE(SaveBitmapFile(picture, shot));
    temp.Write("garbage.bmp", "not a picture");
    // No folder can be made below a regular file, so blocker/pack is sure to fail.
    temp.Write("blocker", "a file where the pack folder should be");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Each case gets past the checks it is not about. The missing screenshot, for example, is
    // given as 6@1,2, which supplies both kind and origin, so reading the file is what is left to
    // fail.
    const Case cases[] = {
        {"no origin and no anchors", {"--batch", "--pack", pack, "6=" + shot}, "no game origin"},
        {"no kind and no anchors",
         {"--batch", "--pack", pack, "--origin", "10,10", shot},
         "cannot tell the screen kind"},
        {"unreadable screenshot",
         {"--batch", "--pack", pack, "--origin", "10,10", "6=" + temp.File("garbage.bmp")},
         "cannot read screenshot"},
        {"missing screenshot",
         {"--batch", "--pack", pack, "6@1,2=" + temp.File("missing.png")},
         "cannot read screenshot"},
        {"unwritable pack folder",
         {"--batch", "--pack", temp.File("blocker") + "/pack", "6@1,2=" + shot},
         "cannot make pack folder"},
        {"unknown kind", {"--batch", "--pack", pack, "3@1,2=" + shot}, "no screen kind"},
        {"malformed origin",
         {"--batch", "--pack", pack, "--origin", "1;2", shot},
         "malformed origin"},
        {"no batch switch", {"--pack", pack, "6@1,2=" + shot}, "give --batch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun run = Batch(temp, c.args);
        EXPECT_EQ(run.status, kPackerRefused);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // Exactly one newline means one finished line: a second message would give 2, and an
        // unterminated one 0.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(run.out, "");
        // The pack path is shared by the cases, so whatever one of them wrote would show here in
        // the later ones too.
        EXPECT_FALSE(std::filesystem::exists(pack + "/templates"));
        EXPECT_FALSE(std::filesystem::exists(pack + "/pack.txt"));
    }
}

} // namespace

namespace {

// The refreshed manifest lists what the folder holds and keeps who made it.
TEST(PackerManifest, RefreshListsEveryFilePresentAndKeepsNameAndAuthor) {
    TempFolder temp;
    const std::string pack = temp.File("pack");
    std::filesystem::create_directories(pack + "/templates");
    std::filesystem::create_directories(pack + "/skin");
    temp.Write("pack/templates/988.bmp", "x");
    temp.Write("pack/skin/156.bmp", "x");
    // The old manifest names gone.bmp, which is not on disk, and neither of the two files that
    // are. The refresh must drop the first and add the others, sorted by path, with pack.txt
    // itself left out.
    temp.Write("pack/pack.txt", "velmora pack 1\nname: Harbour skin\nauthor: Mara\n"
                                "date: 2026-12-16\nentry: gone.bmp\n");
    ASSERT_EQ(RefreshPackManifest(pack), std::nullopt);
    EXPECT_EQ(temp.Read("pack/pack.txt"),
              "velmora pack 1\nname: Harbour skin\nauthor: Mara\ndate: 2026-12-16\n"
              "entry: skin/156.bmp\nentry: templates/988.bmp\n");
}

} // namespace

namespace {

// A screenshot word's kind and origin prefix; anything else is a file name.
TEST(ShotWords, PrefixGivesKindAndOriginElseTheWholeWordIsTheFile) {
    struct Case {
        std::string word;
        std::string path;
        int phase;
        int variant;
        std::optional<Point> origin;
    };
    // The word is split at its first '=', so 17/2@316,-80=a=b.png leaves a=b.png as the path. One
    // bad part of the prefix rejects all of it: 6@1;2=a.bmp keeps neither kind 6 nor an origin and
    // comes back whole, with phase -1 and variant 0. A well-formed number is not enough either, as
    // 32=a.bmp shows.
    const Case cases[] = {
        {"6=a.bmp", "a.bmp", 6, 0, std::nullopt},
        {"6/7=a.bmp", "a.bmp", 6, 7, std::nullopt},
        {"17/2@316,-80=a=b.png", "a=b.png", 17, 2, Point{316, -80}},
        {"a.bmp", "a.bmp", -1, 0, std::nullopt},
        {"x=a.bmp", "x=a.bmp", -1, 0, std::nullopt},
        {"6@1;2=a.bmp", "6@1;2=a.bmp", -1, 0, std::nullopt},
        {"6/x=a.bmp", "6/x=a.bmp", -1, 0, std::nullopt},
        {"32=a.bmp", "32=a.bmp", -1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ShotWord shot = ParseShotWord(c.word);
        EXPECT_EQ(shot.path, c.path);
        EXPECT_EQ(shot.phase, c.phase);
        EXPECT_EQ(shot.variant, c.variant);
        EXPECT_EQ(shot.origin, c.origin);
    }
}

} // namespace
