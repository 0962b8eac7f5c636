// The capture preparation every screen backend shares: a picture whose
// memory cannot be had is a failed capture with a log line, never an
// exception that ends the program.

#include <gtest/gtest.h>

#include "platform/capture_area.h"
#include "tests/util/test_support.h"

namespace {

TEST(PrepareCapture, NoMemoryIsAFailedCaptureWithOneLogLine) {
    if (kSanitizedBuild) {
        GTEST_SKIP() << "the sanitizer stops on the allocation itself";
    }
    constexpr int kSide = 1 << 30; // three exbibytes of pixels: no machine holds them
    const Rect screen{0, 0, 1279, 1023};
    Image picture(16, 16);
    LogCatcher log;
    std::optional<Rect> area;
    EXPECT_NO_THROW(area = platform::PrepareCapture({0, 0, kSide - 1, kSide - 1}, screen, picture));
    EXPECT_FALSE(area);
    EXPECT_TRUE(picture.empty());
    EXPECT_EQ(log.CountContaining("no memory for a capture of 1073741824x1073741824 pixels"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);

    // The same picture serves the next, ordinary capture.
    EXPECT_EQ(platform::PrepareCapture({10, 10, 19, 29}, screen, picture), (Rect{10, 10, 19, 29}));
    EXPECT_EQ(picture.width(), 10);
    EXPECT_EQ(picture.height(), 20);
}

} // namespace
