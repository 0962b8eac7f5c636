#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/image/bitmap_file.h"

namespace {

// Every input that once upset the picture loader is read again and must come
// back as an empty picture or a picture, never a crash.
TEST(LoaderRegressions, EveryKeptInputLoadsSafely) {
    const std::filesystem::path folder = std::filesystem::path(VELMORA_TEST_DATA) / "regressions";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const Image image =
            DecodeBitmap(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_EQ(image.byteCount(), static_cast<std::size_t>(image.width()) * image.height() * 3)
            << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
