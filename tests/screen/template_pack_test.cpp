/*
 * Checks that a template pack loads numbered bitmaps from a folder on demand, keeps what it loaded
 * and logs each failure a single time. Each fixture test gets a fresh folder, writes its bitmaps
 * there and only then asks the pack for them. Log lines are caught in a vector through the logging
 * sink, so tests can count them. The searches that take a pack and a number are run alongside,
 * because a template that was not loaded must count as not found.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/template_pack.h"
#include "util/log.h"

namespace {

namespace fs = std::filesystem;

// The sink is a plain function, so the vector to fill arrives through the user pointer given to
// SetSink.
void Collect(LogLevel, std::string_view, std::string_view text, void* user) {
    static_cast<std::vector<std::string>*>(user)->emplace_back(text);
}

class TemplatePackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // '/' throughout, as the pack writes the names it logs.
        folder_ = (fs::temp_directory_path() /
                   ("velmora-pack-" + std::to_string(getpid()) + "-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                      .generic_string();
        // The folder name holds the process id and the test name, so parallel runs do not meet. A
        // reused id may still find remains of an aborted run, and these would upset the counts.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "templates");
        logging::SetSink(Collect, &lines_);
    }
    void TearDown() override {
        // The sink holds the address of lines_, so it has to be taken away before the fixture is
        // destroyed.
        logging::SetSink(nullptr, nullptr);
        fs::remove_all(folder_);
    }
    std::string TemplatePath(int n) const {
        return (folder_ / "templates" / (std::to_string(n) + ".bmp")).generic_string();
    }
    fs::path folder_;
    std::vector<std::string> lines_;
};

TEST_F(TemplatePackTest, ReadsEachTemplateOnceAndKeepsIt) {
    const Image red = PictureOf({{0x0000FF}});
    ASSERT_TRUE(SaveBitmapFile(red, TemplatePath(7)));
    TemplatePack pack(folder_.string());
    const Image* first = pack.Get(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, red);
    fs::remove(TemplatePath(7));
    // Comparing pointers and not pixels shows that the same image is handed out again, with its
    // file already gone.
    EXPECT_EQ(pack.Get(7), first); // from the cache, not the disk
    EXPECT_EQ(pack.LoadTemplate(7), red);

    Image picture = SolidPicture(5, 4, 0xFFFFFF);
    picture.setPixel(3, 2, 0x0000FF);
    // For a 1 x 1 template the centre is the pixel itself. The region search below also answers in
    // picture coordinates, not relative to its rectangle.
    EXPECT_EQ(FindTemplateInBitmap(picture, pack, 7, 0), (Point{3, 2}));
    EXPECT_EQ(FindTemplateInBitmapRegion(picture, pack, 7, Rect{2, 1, 4, 3}, 0), (Point{3, 2}));
    // The rectangle ends at column 2, and the red pixel is in column 3.
    EXPECT_EQ(FindTemplateInBitmapRegion(picture, pack, 7, Rect{0, 0, 2, 3}, 0), std::nullopt);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(TemplatePackTest, MissingOrDamagedTemplatesAreNotFoundAndLoggedOnce) {
    std::ofstream(TemplatePath(3)) << "not a bitmap";
    TemplatePack pack(folder_.string());
    const Image picture = SolidPicture(5, 4, 0x000000);
    // Number 3 has a damaged file and number 4 has none. Repeating the calls shows that failures
    // are remembered too: many lookups, yet two lines in order of first use.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(pack.Get(3), nullptr);
        EXPECT_EQ(pack.Get(4), nullptr);
        EXPECT_TRUE(pack.LoadTemplate(4).empty());
        // Tolerance 255 would accept any pixel, so finding nothing can only come from the template
        // not being loaded.
        EXPECT_EQ(FindTemplateInBitmap(picture, pack, 4, 255), std::nullopt);
        EXPECT_EQ(FindTemplateInBitmapRegion(picture, pack, 3, Rect{0, 0, 4, 3}, 255),
                  std::nullopt);
    }
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find(TemplatePath(3)), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[1].find(TemplatePath(4)), std::string::npos) << lines_[1];
}

TEST(TemplatePack, DefaultFolderIsBesideTheExecutable) {
    const std::string folder = DefaultPackFolder();
    // Without this, a shorter path would make the subtraction below wrap around.
    ASSERT_GE(folder.size(), 5u);
    EXPECT_EQ(folder.substr(folder.size() - 5), "/pack");
    // This test program lies in that folder too.
    const fs::path beside = fs::path(folder).parent_path();
    EXPECT_TRUE(fs::exists(beside / "screen_image_tests") ||
                fs::exists(beside / "screen_image_tests.exe"))
        << folder;
}

// A known template's picture of another size would match in the wrong
// places (a 1 x 1 picture matches any pixel of its colour); it is refused with
// one line naming it and the size its searches assume.
TEST_F(TemplatePackTest, KnownTemplateOfTheWrongSizeIsNotLoaded) {
    struct Case {
        int number;
        int width;
        int height;
        const char* logged; // null: loaded
    };
    const Case cases[] = {
        {325, 1, 1, "template 325: 1x1, expected 13x13; not loaded"},
        {988, 23, 22, "template 988: 23x22, expected 23x23; not loaded"},
        {171, 15, 49, "template 171: 15x49, expected 49x15; not loaded"},
        {350, 13, 13, nullptr},
        {9, 1, 1, nullptr}, // a number no search names keeps any size
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            SaveBitmapFile(SolidPicture(c.width, c.height, 0x00FF00), TemplatePath(c.number)));
    }
    TemplatePack pack(folder_.string());
    // Screen and templates share one colour, so any loaded template matches at once and a search
    // succeeds exactly when its template was loaded.
    const Image screen = SolidPicture(40, 40, 0x00FF00);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(pack.Get(c.number) != nullptr, c.logged == nullptr);
            EXPECT_EQ(FindTemplateInBitmap(screen, pack, c.number, 0).has_value(),
                      c.logged == nullptr);
        }
        if (!c.logged) {
            continue;
        }
        int count = 0;
        for (const std::string& line : lines_) {
            // The comparison counts as 0 or 1. A line must hold both the message and the path, and
            // the second round must not add another.
            count += line.find(c.logged) != std::string::npos &&
                     line.find(TemplatePath(c.number)) != std::string::npos;
        }
        EXPECT_EQ(count, 1);
    }
    // Three refusals, three lines: the two accepted templates log nothing.
    EXPECT_EQ(lines_.size(), 3u);
}

} // namespace
