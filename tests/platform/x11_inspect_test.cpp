// velmora-inspect windows and capture on the test display, checked against
// the test window's own pixels and against xdotool.

#include <regex>

#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "tests/platform/x11_fixture.h"

namespace {

// The candidates are printed with the topmost first. The small window is started last and still
// must not appear in the list.
TEST_F(X11Test, InspectWindowsListsCandidatesAndMarksTheChosenOne) {
    TestWindow lower({"--undecorated", "--title", "lower one", "--geometry", "500x450+11+13"});
    // Each window is waited for before the next one starts, so that they are stacked in the order
    // of starting.
    ASSERT_TRUE(Managed(lower.id()));
    TestWindow upper({"--undecorated", "--class", "Chromium", "--title", "upper one", "--geometry",
                      "640x480+123+45"});
    ASSERT_TRUE(Managed(upper.id()));
    TestWindow small({"--title", "too small", "--geometry", "300x200+0+0"});
    ASSERT_TRUE(Managed(small.id()));

    const RunResult r = RunProgram({VELMORA_INSPECT, "windows"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A star marks the chosen window and a space stands in its place on the other line, which
    // keeps the columns aligned.
    const std::string expected =
        "*" + std::to_string(upper.id()) + " 123,45 640x480 class=Chromium title=upper one\n" +
        " " + std::to_string(lower.id()) + " 11,13 500x450 class=VelmoraTest title=lower one\n";
    EXPECT_EQ(r.out, expected);

    const RunResult geometry =
        RunProgram({"xdotool", "getwindowgeometry", "--shell", std::to_string(upper.id())});
    EXPECT_NE(geometry.out.find("X=123\nY=45\nWIDTH=640\nHEIGHT=480\n"), std::string::npos)
        << geometry.out;
}

TEST_F(X11Test, InspectCaptureSavesTheChosenWindow) {
    // Red follows x and blue follows y, each modulo 256, so a shift by one pixel changes the
    // colours. Pixel (300, 10) has red 44 and blue 10.
    Image painted(520, 430);
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            painted.setPixel(
                x, y, MakeColour(static_cast<std::uint8_t>(x), 90, static_cast<std::uint8_t>(y)));
        }
    }
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("velmora-inspect-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SaveBitmapFile(painted, dir + "/painted.bmp"));
    {
        TestWindow w({"--undecorated", "--bmp", dir + "/painted.bmp", "--title", "capture me",
                      "--geometry", "520x430+77+61"});
        ASSERT_TRUE(Managed(w.id()));
        const RunResult r = RunProgram({VELMORA_INSPECT, "capture", dir + "/shot.bmp"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The capture is one pixel larger each way than the 520x430 window.
        EXPECT_EQ(r.out, "captured 521x431 at 77,61\n");
        const Image shot = LoadBitmapFile(dir + "/shot.bmp");
        ASSERT_EQ(shot.width(), 521);
        // Rectangle corners are inclusive, so 0 to 519 and 0 to 429 cut out exactly the 520x430
        // painted pixels and drop the extra column and row.
        EXPECT_EQ(CropBitmap(shot, {0, 0, 519, 429}), painted);
    }
    // The window gone: nothing to capture, and nothing written.
    ASSERT_TRUE(WaitFor([&] { return p->desktop->TopLevelWindows().empty(); }));
    const RunResult none = RunProgram({VELMORA_INSPECT, "capture", dir + "/none.bmp"});
    // Status 1 means there was no window to work on; a missing display gives 2, as the next test
    // checks.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "no game window\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.bmp"));
    std::filesystem::remove_all(dir);
}

TEST_F(X11Test, InspectWithoutDisplaySaysSo) {
    for (const char* command : {"windows", "capture"}) {
        // Running through env removes DISPLAY for the child alone, so this process keeps its own
        // connection.
        std::vector<std::string> args{"env", "-u", "DISPLAY", VELMORA_INSPECT, command};
        if (std::string(command) == "capture") {
            args.push_back("/tmp/never-written.bmp");
        }
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_EQ(r.err, "velmora-inspect: DISPLAY is not set: no X display to work on\n");
        EXPECT_TRUE(r.out.empty());
    }
}

} // namespace
