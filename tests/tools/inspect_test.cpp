/*
 * Runs the velmora-inspect program as a separate process and checks its exit status, output and
 * error text. The suite first writes a few small pictures into a folder of its own, and the tests
 * then name them in the arguments, sharing the files without changing them. An answer is one line
 * on standard output with status 0, while a refusal is one line on standard error with status 2
 * and no output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "screen/image/bitmap_file.h"
#include "tests/util/run_program.h"

namespace {

namespace fs = std::filesystem;

using Outcome = ProgramRun;

// A fuzzy search of the template over the whole picture is past the work
// limit, 401 x 401 positions of 400 x 400 pixels; one over a 600 x 600
// rectangle, 201 x 201 positions, is within it.
constexpr int kPlainPictureSide = 800;
constexpr int kPlainTemplateSide = 400;

// The PNG writer hands its bytes to this callback, with the target string as context; appending
// keeps earlier bytes if it is called more than once.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// Runs velmora-inspect in a folder of small pictures it answers about.
class InspectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The random suffix keeps test processes running at the same time from writing into, or
        // removing, each other's folder.
        folder_ = fs::temp_directory_path() /
                  ("velmora-inspect-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        // 20 x 10 white, red at (15, 6) and (16, 6), blue at (2, 2).
        Image scene(20, 10);
        scene.fill(0xFFFFFF);
        scene.setPixel(15, 6, 0x0000FF);
        scene.setPixel(16, 6, 0x0000FF);
        scene.setPixel(2, 2, 0xFF0000);
        ASSERT_TRUE(SaveBitmapFile(scene, (folder_ / "scene.bmp").string()));
        Image pair(2, 1);
        pair.fill(0x0000FF);
        ASSERT_TRUE(SaveBitmapFile(pair, (folder_ / "pair.bmp").string()));
        Image nearPair(2, 1);
        // Red is 0xF0, 15 below the pair's 0xFF, while green and blue are 10 above 0. The largest
        // difference is 15, so a tolerance of 15 just accepts this picture.
        nearPair.fill(0x0A0AF0);
        ASSERT_TRUE(SaveBitmapFile(nearPair, (folder_ / "near.bmp").string()));
        Image black(1, 1);
        ASSERT_TRUE(SaveBitmapFile(black, (folder_ / "black.bmp").string()));
        WritePng(scene, "scene.png");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // program opens it.
        std::ofstream(folder_ / "notes.bmp") << "not a picture";
        // One grey all over: every fuzzy search of one in the other passes at once.
        for (const int side : {kPlainPictureSide, kPlainTemplateSide}) {
            Image plain(side, side);
            plain.fill(0x808080);
            WritePng(plain, "plain" + std::to_string(side) + ".png");
        }
    }
    static void WritePng(const Image& image, const std::string& name) {
        std::vector<unsigned char> rgb;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Colour c = image.pixel(x, y);
                // A Colour keeps red in its lowest byte, so the channels are taken apart to give
                // the PNG writer red, green, blue.
                rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
            }
        }
        std::string png;
        stbi_write_png_to_func(AppendBytes, &png, image.width(), image.height(), 3, rgb.data(),
                               image.width() * 3);
        // Binary mode matters on Windows, where text mode would put a carriage return before every
        // byte of value 10 and spoil the PNG.
        std::ofstream(folder_ / name, std::ios::binary) << png;
    }
    // Windows may still hold the folder a moment for the last program that
    // ran in it; a folder left in the temporary directory is no failure.
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The program runs inside the picture folder, which lets the cases use bare file names.
    static Outcome Run(const std::vector<std::string>& args) {
        return RunProgram(VELMORA_INSPECT, args, folder_.string());
    }

    static fs::path folder_;
};

fs::path InspectTest::folder_;

struct AnswerCase {
    std::vector<std::string> args;
    std::string out;
};

TEST_F(InspectTest, AnswersOnOneLine) {
    // A find reports the match's left and top plus half the template's size: the pair at x 15, two
    // pixels wide, gives 16. With fuzzy 50, x 14 already passes because one of its two pixels is
    // right, giving 15. Pixels outside the picture read as black, so the black template is first
    // found at x 20. The colour search leaves out the right and bottom edges unless told to be
    // inclusive, and match is one-sided: 0110 fits 0111 but not the reverse.
    const std::vector<AnswerCase> cases = {
        {{"find", "scene.bmp", "pair.bmp"}, "found 16 6\n"},
        {{"find", "scene.png", "pair.bmp"}, "found 16 6\n"},
        {{"find", "scene.bmp", "near.bmp"}, "not found\n"},
        {{"find", "scene.bmp", "near.bmp", "--tolerance", "15"}, "found 16 6\n"},
        {{"find", "scene.bmp", "pair.bmp", "--rect", "10,5,19,9"}, "found 16 6\n"},
        {{"find", "scene.bmp", "pair.bmp", "--rect", "0,0,15,9"}, "not found\n"},
        {{"find", "scene.bmp", "black.bmp", "--rect", "18,8,30,30"}, "found 20 8\n"},
        {{"find", "scene.bmp", "pair.bmp", "--fuzzy", "50"}, "found 15 6\n"},
        {{"find", "scene.bmp", "pair.bmp", "--fuzzy", "100", "--rect", "3,3,19,9"}, "found 4 3\n"},
        {{"find", "pair.bmp", "scene.bmp"}, "not found\n"},
        {{"hash", "black.bmp"}, "0x6c9a2460\n"},
        {{"hash", "scene.bmp", "--rect", "25,25,25,25"}, "0x6c9a2460\n"},
        {{"hash", "scene.bmp", "--rect", "5,0,4,0"}, "0xffffffff\n"},
        {{"sceneid", "black.bmp", "0,0,0,0"}, "0x6c9a2460\n"},
        {{"sceneid", "black.bmp", "1,0,0,0"}, "unknown\n"},
        {{"fingerprint", "scene.bmp", "14,6,17,6", "0x000000FF"}, "0110\n"},
        {{"fingerprint", "scene.bmp", "0,0,3,3", "0x000000ff"}, "\n"},
        {{"slices", "scene.bmp", "14,0,26,9", "0x000000FF", "0"}, "1,2,1,0,0,0\n"},
        {{"slices", "scene.bmp", "0,0,12,9", "0x000000FF", "0"}, "\n"},
        {{"count", "scene.bmp", "0,0,19,9", "0x00FFFFFF", "0"}, "197\n"},
        {{"count", "scene.bmp", "18,8,21,9", "0x00000000", "0"}, "4\n"},
        {{"colour", "scene.bmp", "0,0,20,10", "0x000000FF", "0", "0", "1"}, "found 16 6\n"},
        {{"colour", "scene.bmp", "0,0,16,6", "0x000000FF", "0", "1", "0"}, "not found\n"},
        {{"colour", "scene.bmp", "0,0,16,6", "0x000000FF", "0", "1", "0", "--inclusive"},
         "found 15 6\n"},
        {{"colour", "scene.bmp", "0,0,20,10", "0x000000FF", "0", "7", "0"}, "not found\n"},
        {{"match", "0110", "0111"}, "match\n"},
        {{"match", "0111", "0110"}, "no match\n"},
        {{"match", "", ""}, "match\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        // The messages use the first two arguments, so every case in this list needs at least two.
        EXPECT_EQ(o.status, 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.err, "") << c.args[0] << " " << c.args[1];
    }
}

TEST_F(InspectTest, RefusesBadInputWithOneLineAndStatusTwo) {
    // The numeric cases cover trailing letters, a negative value, a number too long for an integer
    // and values just past a limit, such as fuzzy 101 or a colour wider than 24 bits.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"find", "scene.bmp"},
        {"find", "scene.bmp", "pair.bmp", "extra"},
        {"find", "missing.bmp", "pair.bmp"},
        {"find", "scene.bmp", "notes.bmp"},
        {"find", "scene.bmp", "pair.bmp", "--tolerance"},
        {"find", "scene.bmp", "pair.bmp", "--tolerance", "12abc"},
        {"find", "scene.bmp", "pair.bmp", "--tolerance", "-1"},
        {"find", "scene.bmp", "pair.bmp", "--tolerance", "99999999999999999999999"},
        {"find", "scene.bmp", "pair.bmp", "--fuzzy", "101"},
        {"find", "scene.bmp", "pair.bmp", "--colour", "1"},
        {"hash", "scene.bmp", "--rect", "1,2,3"},
        {"hash", "scene.bmp", "--rect", "1,2,3,4,5"},
        {"hash", "scene.bmp", "--rect", "a,b,c,d"},
        {"hash", "scene.bmp", "--rect", "1,,3,4"},
        {"hash", "scene.bmp", "--rect", "0,0,2000000,0"},
        {"hash", "scene.bmp", "--rect", "0,0,100000,100000"},
        {"sceneid", "scene.bmp"},
        {"fingerprint", "scene.bmp", "0,0,1,1", "red"},
        {"fingerprint", "scene.bmp", "0,0,1,1", "0x01000000"},
        {"fingerprint", "scene.bmp", "0,0,1,1", "0x"},
        {"slices", "scene.bmp", "0,0,1,1", "0xFF", ""},
        {"count", "scene.bmp", "0,0,1,1", "0xFF", "256"},
        {"colour", "scene.bmp", "0,0,1,1", "0xFF", "0", "zero", "0"},
        {"colour", "scene.bmp", "0,0,1,1", "0xFF", "0", "0", "0", "--inclusive", "more"},
        {"match", "01", "012"},
        {"match", "01"},
    };
    for (const auto& args : cases) {
        const Outcome o = Run(args);
        // The arguments are joined for the messages because the first case has none to index.
        std::string shown;
        for (const auto& a : args) {
            shown += a + " ";
        }
        EXPECT_EQ(o.status, 2) << shown;
        EXPECT_EQ(o.out, "") << shown;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(o.err.rfind("velmora-inspect: ", 0), 0u) << shown << "-> " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << shown << "-> " << o.err;
    }
}

TEST_F(InspectTest, FuzzySearchPastTheWorkLimitIsRefusedWithItsFigures) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::vector<std::string> inError;
    };
    // The refused search costs 401 x 401 positions times 160000 pixels, which is the 25728160000
    // expected in the error, against a limit of 10000000000. The 600 x 600 rectangle brings it
    // down to 201 x 201 x 160000 = 6464160000. Both accepted searches match at the top left
    // corner, and half of 400 gives 200 200.
    const std::vector<Case> cases = {
        {{"find", "plain800.png", "plain400.png", "--fuzzy", "50"},
         2,
         "",
         {"400x400 template over 800x800 pixels", "25728160000", "10000000000"}},
        {{"find", "plain800.png", "plain400.png", "--fuzzy", "50", "--rect", "0,0,599,599"},
         0,
         "found 200 200\n",
         {}},
        // The plain search gives up on a position at its first wrong pixel.
        {{"find", "plain800.png", "plain400.png"}, 0, "found 200 200\n", {}},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        // The argument count identifies the failing case, as the three have 5, 7 and 3 arguments.
        EXPECT_EQ(o.status, c.status) << c.args.size();
        EXPECT_EQ(o.out, c.out) << c.args.size();
        for (const std::string& part : c.inError) {
            EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
        }
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), c.inError.empty() ? 0 : 1) << o.err;
    }
}

} // namespace
