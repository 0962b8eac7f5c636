/*
 * Checks that pictures survive the way through bitmap bytes and files. Helpers build BMP and PNG
 * bytes in memory from a small noise picture, and the decoder must give back the same pixels from
 * each form. Damaged copies of those bytes must decode to an empty picture, which is how both
 * decoding and loading signal failure. The file tests then save and load through a folder that is
 * created afresh for each test and removed after it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image_write.h>

#include "pictures.h"
#include "screen/image/bitmap_file.h"

namespace {

namespace fs = std::filesystem;

// Appends the lowest `bytes` bytes of `v`, least significant first, as BMP headers need: Le(out,
// 54, 4) adds 36 00 00 00 in hex.
void Le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A BMP as other programs write them: 24 or 32 bits, either row order.
std::string BmpBytes(const Image& image, int bitsPerPixel, bool topDown) {
    const int bytesPerPixel = bitsPerPixel / 8;
    // BMP rows are padded to a multiple of four bytes: five pixels of 3 bytes make 15, and (15 +
    // 3) & ~3 gives 16.
    const int rowBytes = (image.width() * bytesPerPixel + 3) & ~3;
    std::string out = "BM";
    Le(out, 54 + rowBytes * image.height(), 4);
    Le(out, 0, 4);
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    Le(out, 54, 4);
    Le(out, 40, 4);
    Le(out, image.width(), 4);
    // A negative height marks rows stored from the top down; the cast keeps its two's complement
    // bits for Le.
    Le(out, topDown ? static_cast<std::uint32_t>(-image.height()) : image.height(), 4);
    Le(out, 1, 2);
    Le(out, bitsPerPixel, 2);
    Le(out, 0, 4);
    Le(out, rowBytes * image.height(), 4);
    out.append(16, '\0'); // resolution and palette counts
    for (int i = 0; i < image.height(); ++i) {
        // Bottom-up files start with the last row, so for a height of 3 the first row written is y
        // = 2.
        const int y = topDown ? i : image.height() - 1 - i;
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = image.pixel(x, y);
            // BMP stores blue first, the reverse of the order PngBytes uses.
            row.push_back(static_cast<char>(BlueOf(c)));
            row.push_back(static_cast<char>(GreenOf(c)));
            row.push_back(static_cast<char>(RedOf(c)));
            if (bytesPerPixel == 4) {
                row.push_back(static_cast<char>(0x7F)); // a fourth byte the loader drops
            }
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    return out;
}

// Callback for the stb writer; `context` is the string that PngBytes passes in. The size is given
// explicitly because PNG data contains zero bytes, which would end a C string.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

std::string PngBytes(const Image& image) {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = image.pixel(x, y);
            rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    }
    std::string out;
    // The rows in `rgb` are packed without padding, so the stride is exactly three bytes per
    // pixel.
    stbi_write_png_to_func(AppendBytes, &out, image.width(), image.height(), 3, rgb.data(),
                           image.width() * 3);
    return out;
}

Image Decode(const std::string& bytes) {
    return DecodeBitmap(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

Image Sample() {
    TestRandom random(5);
    return NoisePicture(5, 3, 256, random); // odd width: rows need padding
}

TEST(DecodeBitmap, ReadsEveryStoredForm) {
    const Image sample = Sample();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 32-bit forms carry 0x7F in their fourth byte, so they equal the sample only if that byte
    // stays out of the colour.
    const std::vector<Case> cases = {
        {"24-bit bottom-up", BmpBytes(sample, 24, false)},
        {"24-bit top-down", BmpBytes(sample, 24, true)},
        {"32-bit bottom-up", BmpBytes(sample, 32, false)},
        {"32-bit top-down", BmpBytes(sample, 32, true)},
        {"PNG", PngBytes(sample)},
        {"our own writer", EncodeBitmap(sample)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.bytes), sample) << c.name;
    }
}

TEST(DecodeBitmap, DamagedInputGivesAnEmptyPicture) {
    const std::string good = BmpBytes(Sample(), 24, false);
    std::string hugeClaim = good;
    // Width starts at byte 18 and height at byte 22, low byte first, so two bytes of 0x7F give
    // 0x7F7F = 32639. The file still holds just 48 bytes of rows.
    hugeClaim[18] = hugeClaim[19] = hugeClaim[22] = hugeClaim[23] = '\x7F'; // 32639 x 32639
    std::string hugeChunk = PngBytes(Sample());
    // The 8-byte signature and the 25-byte header chunk fill bytes 0 to 32. Byte 33 is the top
    // byte of the next length, which becomes about two billion.
    hugeChunk[33] = '\x7A'; // the length of the chunk after the header
    std::string zeroWidth = good;
    zeroWidth[18] = zeroWidth[19] = '\0';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nothing", ""},
        {"text", "hello, this is not a picture"},
        {"header only", good.substr(0, 20)},
        {"rows cut short", good.substr(0, good.size() - 4)},
        {"huge dimensions", hugeClaim},
        {"zero width", zeroWidth},
        {"PNG cut short", PngBytes(Sample()).substr(0, 40)},
        {"PNG chunk claiming gigabytes", hugeChunk},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_TRUE(Decode(bytes).empty()) << name;
    }
    // A null pointer must be caught even when the length claims there is data.
    EXPECT_TRUE(DecodeBitmap(nullptr, 10).empty());
}

// The process id and the test name keep the folders of tests running at the same time apart.
class BitmapFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("velmora-bitmap-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so that the count of
        // files starts from nothing.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(BitmapFileTest, SavesAndLoadsTheSamePicture) {
    const Image sample = Sample();
    const std::string path = (folder_ / "picture.bmp").string();
    ASSERT_TRUE(SaveBitmapFile(sample, path));
    EXPECT_EQ(LoadBitmapFile(path), sample);
    // Saving again replaces the file whole and leaves no temporary beside it.
    ASSERT_TRUE(SaveBitmapFile(PictureOf({{0x123456}}), path));
    EXPECT_EQ(LoadBitmapFile(path), PictureOf({{0x123456}}));
    // One entry means that the picture is the only thing left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(BitmapFileTest, FailuresAreReportedNotThrown) {
    EXPECT_FALSE(SaveBitmapFile(Sample(), (folder_ / "no-such-folder" / "x.bmp").string()));
    EXPECT_FALSE(SaveBitmapFile(Image(), (folder_ / "empty.bmp").string()));
    // An empty picture must be refused without leaving a file behind.
    EXPECT_FALSE(fs::exists(folder_ / "empty.bmp"));
    EXPECT_TRUE(LoadBitmapFile((folder_ / "missing.bmp").string()).empty());
    EXPECT_TRUE(LoadBitmapFile(folder_.string()).empty()); // a folder, not a file
}

} // namespace
