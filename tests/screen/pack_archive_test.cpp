// The pack as one file: the zip reader and writer, the pack.txt manifest,
// opening a pack folder or .zip, and telling what a pack lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "screen/image/pack_location.h"
#include "screen/image/pack_manifest.h"
#include "screen/image/template_catalogue.h"
#include "screen/image/zip_archive.h"
#include "tests/util/test_support.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends untranslated, which matters for zip bytes. A file that cannot be
// opened gives an empty string and no error here; the zip reader then refuses that string as not a
// zip archive.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An archive whose one entry is named name, which the writer would refuse:
// written under a stand-in of the same length, then renamed in the bytes.
std::string ArchiveNamed(const std::string& name) {
    // The length has to match because a zip header records the length of the name and the
    // directory records offsets. A longer or shorter name would shift both, and the reader would
    // then fail for some other reason than the name itself.
    const std::string standIn(name.size(), 'q');
    std::string bytes = WriteZipArchive({{standIn, "payload"}});
    // A zip holds each name twice, in the local header before the data and in the central
    // directory, so the loop goes on after the first hit. The payload contains no q, so the data
    // and its checksum stay as written.
    for (std::size_t at = bytes.find(standIn); at != std::string::npos;
         at = bytes.find(standIn, at + 1)) {
        bytes.replace(at, standIn.size(), name);
    }
    return bytes;
}

TEST(ZipArchive, WrittenEntriesReadBackAndDeflatedOnesInflate) {
    // Besides plain text this covers a long run of one byte and an entry with no bytes, which must
    // come back as an entry rather than vanish.
    const std::vector<ZipEntry> entries = {{"pack.txt", "velmora pack 1\n"},
                                           {"templates/988.bmp", std::string(3000, '\x7f')},
                                           {"empty", ""}};
    const auto back = ReadZipArchive(WriteZipArchive(entries));
    ASSERT_TRUE(back);
    // The loop below indexes back by the positions of entries, so a different count has to stop
    // the test here instead of running past the end.
    ASSERT_EQ(back->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*back)[i].name, entries[i].name);
        EXPECT_EQ((*back)[i].bytes, entries[i].bytes);
    }
    // Made by another zip tool, compressed, with a folder entry that is left out.
    std::string error;
    const auto deflated = ReadZipArchive(ReadAll(VELMORA_TEST_DATA "/deflated.zip"), &error);
    ASSERT_TRUE(deflated) << error;
    ASSERT_EQ(deflated->size(), 2u);
    EXPECT_EQ((*deflated)[1].name, "templates/letters.txt");
    EXPECT_EQ((*deflated)[1].bytes.size(), 800u);
}

TEST(ZipArchive, UnsafeNamesAreRefusedByReaderAndWriter) {
    // The names cover absolute paths, climbing out with "..", a drive letter, a backslash, an
    // empty or "." component and a control character. "dir/.." is refused although it would not
    // climb above the pack.
    for (const std::string& name :
         std::vector<std::string>{"/etc/passwd", "../up", "a/../../b", "C:/x", "a\\b", "a//b",
                                  "./a", "dir/..", std::string("a\x01", 2)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsSafeZipEntryName(name));
        std::string error;
        // The exact message matters: it shows that the reader got as far as the name and refused
        // that, and did not merely stumble over damaged bytes. The writer has no error text and
        // signals refusal with an empty string.
        EXPECT_FALSE(ReadZipArchive(ArchiveNamed(name), &error));
        EXPECT_EQ(error, "an unsafe entry name");
        EXPECT_TRUE(WriteZipArchive({{name, "x"}}).empty());
    }
    EXPECT_TRUE(IsSafeZipEntryName("templates/988.bmp"));
}

TEST(ZipArchive, DamagedArchivesGiveAReasonNotACrash) {
    const std::string good = WriteZipArchive({{"a.txt", "hello"}, {"b.txt", "world"}});
    std::string badCrc = good;
    // Turns hello into jello while the recorded checksum stays that of hello. This relies on the
    // writer storing data uncompressed: otherwise the word would not be found and the index would
    // be out of range.
    badCrc[good.find("hello")] = 'j';
    // The second entry is written as q.txt and then renamed in both places where the zip keeps its
    // name. Both names have five characters, so lengths and offsets still hold and only the
    // duplicate is wrong.
    std::string twice = WriteZipArchive({{"a.txt", "1"}, {"q.txt", "2"}});
    for (std::size_t at = twice.find("q.txt"); at != std::string::npos;
         at = twice.find("q.txt", at + 1)) {
        twice.replace(at, 5, "a.txt");
    }
    // The end record of a zip without a comment takes 22 bytes and is what a reader looks for
    // first. Cutting 30 bytes removes all of it, so nothing marks the text as a zip. Keeping only
    // the last 22 leaves a valid end record that points to a directory which is not there, hence
    // the different message.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"nothing", "", "not a zip archive"},
        {"text", "velmora pack 1\n", "not a zip archive"},
        {"cut short", good.substr(0, good.size() - 30), "not a zip archive"},
        {"bad checksum", badCrc, "the entry a.txt fails its checksum"},
        {"a name twice", twice, "the entry a.txt twice"},
        {"entries cut off", good.substr(good.size() - 22), "a damaged central directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadZipArchive(c.bytes, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PackManifest, WrittenManifestReadsBack) {
    PackManifest manifest;
    manifest.name = "Harbour skin";
    manifest.author = "Mara";
    manifest.date = "2026-12-16";
    manifest.entries = {"templates/988.bmp", "letters.txt"};
    // Formatting and parsing are checked against each other, so a change to the written form has
    // to be made on both sides.
    const auto back = ParsePackManifest(FormatPackManifest(manifest));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formatVersion, kPackFormatVersion);
    EXPECT_EQ(back->name, manifest.name);
    EXPECT_EQ(back->author, manifest.author);
    EXPECT_EQ(back->date, manifest.date);
    EXPECT_EQ(back->entries, manifest.entries);
    // A line break in a field cannot smuggle in an entry.
    manifest.name = "x\nentry: ../../evil";
    const auto smuggled = ParsePackManifest(FormatPackManifest(manifest));
    // This already guards the entry: had the line break survived, the parser would have met
    // "../../evil" as an entry of its own and refused the whole manifest as unsafe.
    ASSERT_TRUE(smuggled);
    EXPECT_EQ(smuggled->entries.size(), 2u);
    // Windows line ends and unknown keys of later versions are taken.
    const auto crlf = ParsePackManifest("velmora pack 1\r\nname: A\r\ncolour: red\r\n");
    ASSERT_TRUE(crlf);
    // An exact match, so a carriage return left at the end of the value would fail here.
    EXPECT_EQ(crlf->name, "A");
}

TEST(PackManifest, BadManifestsSayWhatIsWrong) {
    const struct {
        // A std::string and not a char pointer, because the last case contains a NUL. Its length
        // of 16 counts the 14 characters of the heading, the line break and the NUL; a plain
        // literal would end before the NUL and look like a valid manifest.
        std::string text;
        const char* error;
    } cases[] = {
        {"", "pack.txt is empty"},
        {"name: A\n", "pack.txt line 1: not a pack manifest (no \"velmora pack 1\")"},
        {"velmora pack x\n", "pack.txt line 1: not a pack manifest (no \"velmora pack 1\")"},
        {"velmora pack 2\n", "pack.txt line 1: format 2 is newer than this program reads"},
        {"velmora pack 1\nentry: ../x\n", "pack.txt line 2: unsafe entry \"../x\""},
        {"velmora pack 1\nentry: a\nentry: a\n", "pack.txt line 3: entry \"a\" twice"},
        {"velmora pack 1\njust words\n", "pack.txt line 2: no key: \"just words\""},
        {std::string("velmora pack 1\n\0", 16), "pack.txt is not plain text: a NUL byte on line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParsePackManifest(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

class PackFolders : public ::testing::Test {
  protected:
    // A pack with every known template (one byte each: only their presence counts here).
    std::string MakePack(const std::string& name) {
        const std::string folder = temp.File(name);
        fs::create_directories(folder + "/templates");
        // The numbers come from the catalogue itself, so a template added there is also created
        // here and the pack stays complete.
        for (const TemplateInfo& known : KnownTemplates()) {
            // The stream is a temporary and closes at the end of the statement, so the file is
            // written before anything checks or zips the folder.
            std::ofstream(folder + "/templates/" + std::to_string(known.number) + ".bmp") << "B";
        }
        return folder;
    }
    TempFolder temp;
};

TEST_F(PackFolders, MissingTemplatesAndEntriesAreCountedAndNamed) {
    const std::string pack = MakePack("pack");
    // The starting point: a folder with every known template is complete even without a pack.txt.
    // Without this check, the count of twelve below could include templates that were missing from
    // the start.
    EXPECT_EQ(PackCompletenessStatus(CheckPackFolder(pack)), "");
    const int removed[] = {988, 433, 331, 157, 292, 170, 175, 301, 302, 434, 293, 396};
    for (const int number : removed) {
        // Removing a file that does not exist is no error, so a number outside the catalogue would
        // only show up as a count below twelve.
        fs::remove(pack + "/templates/" + std::to_string(number) + ".bmp");
    }
    PackManifest manifest;
    // 998 is not 988: it is not among the removed numbers, so its file is expected to be there,
    // and letters.txt is the one entry reported missing.
    manifest.entries = {"templates/998.bmp", "letters.txt"};
    std::ofstream(pack + "/pack.txt") << FormatPackManifest(manifest);
    const PackCompleteness check = CheckPackFolder(pack);
    // The status counts templates only. The missing letters.txt appears in missingEntries but not
    // in this text.
    EXPECT_EQ(PackCompletenessStatus(check), "Pack incomplete: 12 templates missing");
    EXPECT_EQ(check.missingTemplates.size(), 12u);
    for (const int number : removed) {
        EXPECT_NE(std::find(check.missingTemplates.begin(), check.missingTemplates.end(), number),
                  check.missingTemplates.end())
            << number;
    }
    EXPECT_EQ(check.missingEntries, std::vector<std::string>{"letters.txt"});

    // Opening the stream again replaces the old manifest. The twelve templates are still missing,
    // yet the unreadable manifest takes precedence in the status.
    std::ofstream(pack + "/pack.txt") << "not a manifest";
    const PackCompleteness bad = CheckPackFolder(pack);
    EXPECT_EQ(PackCompletenessStatus(bad), "Pack manifest unreadable");
    EXPECT_NE(bad.manifestProblem.find("not a pack manifest"), std::string::npos);
}

TEST_F(PackFolders, AZipPackIsUnpackedAndADamagedOneLeavesNothing) {
    const std::string pack = MakePack("pack");
    std::ofstream(pack + "/pack.txt") << "velmora pack 1\nname: Shared\n";
    // The capital extension is deliberate input: a zip has to be recognised whatever the case of
    // its ending.
    const std::string zip = temp.File("shared.ZIP");
    std::ofstream(zip, std::ios::binary) << ZipPackFolder(pack);
    const std::string unpacked = temp.File("unpacked");
    // Something of an older pack, which must not survive.
    fs::create_directories(unpacked);
    std::ofstream(unpacked + "/stale.bmp") << "old";

    std::string error;
    const auto folder = OpenPackLocation(zip, unpacked, &error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, unpacked);
    EXPECT_EQ(PackCompletenessStatus(CheckPackFolder(*folder)), "");
    // The name shows that pack.txt travelled through the zip along with the templates.
    EXPECT_EQ(CheckPackFolder(*folder).manifest->name, "Shared");
    EXPECT_FALSE(fs::exists(unpacked + "/stale.bmp"));

    // A folder is used where it is.
    EXPECT_EQ(OpenPackLocation(pack, unpacked).value_or(""), pack);

    std::string bytes = ReadAll(zip);
    // The end record sits at the end of a zip, so half a file has none and is refused as not a zip
    // archive.
    bytes.resize(bytes.size() / 2);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(OpenPackLocation(zip, unpacked, &error));
    EXPECT_EQ(error, zip + " is not a usable pack: not a zip archive");
    // The templates unpacked by the earlier successful call were still in this folder, so a failed
    // open has to clear them as well. Otherwise the old pack could pass for the new one.
    EXPECT_FALSE(fs::exists(unpacked + "/templates"));
    EXPECT_FALSE(OpenPackLocation(temp.File("none.zip"), unpacked, &error));
    EXPECT_EQ(error, "no pack at " + temp.File("none.zip"));
}

} // namespace

namespace {

// Inputs that once broke the manifest fuzzer's round trip: whatever is read
// writes back to the same manifest.
TEST(PackManifest, FuzzerFindingsRoundTrip) {
    // Each file in the folder is a case of its own, so a new input needs no change here. The
    // iterator throws if the folder does not exist.
    for (const auto& file : fs::directory_iterator(VELMORA_TEST_DATA "/manifest-regressions")) {
        SCOPED_TRACE(file.path().string());
        const auto manifest = ParsePackManifest(ReadAll(file.path().string()));
        // Refusing an input is an acceptable outcome; the round trip is only asked of manifests
        // that were read.
        if (!manifest) {
            continue;
        }
        const auto again = ParsePackManifest(FormatPackManifest(*manifest));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->name, manifest->name);
        EXPECT_EQ(again->author, manifest->author);
        EXPECT_EQ(again->date, manifest->date);
        EXPECT_EQ(again->entries, manifest->entries);
    }
}

} // namespace
