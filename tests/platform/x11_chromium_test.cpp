// Debian's Chromium on the test display: the zoom reset brings a page shown
// at 125 percent back to 100, and the size correction makes its page area
// 848 x 600. The page's red square, 100 pixels at 100 percent, is the ruler.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/platform.h"
#include "platform/window_rules.h"
#include "screen/game_screen.h"
#include "screen/page_area.h"
#include "tests/platform/hand_tick_clock.h"
#include "tests/platform/test_window_log.h"

// POSIX leaves this declaration to the program. Handing it to posix_spawn gives the browser the
// test's own environment, the display setting included.
extern char** environ;

namespace {

// Each poll captures the screen; a slower pace leaves Chromium the cores.
constexpr int kPollMs = 50;

constexpr Colour kRed = 0x0000FF;

// Width of the longest run of red pixels in any row of the picture.
int RedSquareWidth(const Image& image) {
    int best = 0;
    // Every other row is enough, because the square is about as many rows high as it is wide.
    for (int y = 0; y < image.height(); y += 2) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = image.pixel(x, y);
            // The limits leave a little room for colour changes in rendering. The page's
            // background, #3060a0, has a red of only 48, so the run ends at the square's edge.
            const bool red = RedOf(c) > 240 && GreenOf(c) < 15 && BlueOf(c) < 15;
            run = red ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// SetUp writes a page, starts a browser on it in its own process group and returns without waiting
// for a window. TearDown ends the group and then removes the directory, and it copes with a SetUp
// that skipped early.
class ChromiumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/chromium")) {
            GTEST_SKIP() << "chromium is not installed";
        }
        p = platform::OpenPlatform();
        if (!p->available()) {
            GTEST_SKIP() << p->problem;
        }
        // mkdtemp replaces the X's in place, so this must be a writable array. The name goes into
        // dir only after success, so TearDown has no directory to remove if the call fails.
        char pattern[] = "/tmp/velmora-chromium-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the browser opens the page.
        std::ofstream(dir + "/page.html")
            << "<html><head><title>velmora zoom page</title></head>"
               "<body style=\"margin:0;background:#3060a0\">"
               "<div style=\"position:absolute;left:40px;top:30px;width:100px;height:100px;"
               "background:#ff0000\"></div></body></html>";
        // A profile of its own keeps the launch from being handed to a Chromium that is already
        // running, which would make the new process exit. A scale factor of 1 makes the page's 100
        // pixels 100 screen pixels.
        std::vector<std::string> args{"/usr/bin/chromium",
                                      "--no-sandbox",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--no-default-browser-check",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--password-store=basic",
                                      "--force-device-scale-factor=1",
                                      "--user-data-dir=" + dir + "/profile",
                                      "--window-size=1000,800",
                                      "--window-position=50,40",
                                      "file://" + dir + "/page.html"};
        // The pointers lead into the strings of args, so args must not change or go away before
        // the spawn. The null entry marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP); // its helpers go with it
        // Group 0 means that the child's process id becomes its group id. The kill(-pid) in
        // TearDown depends on this.
        posix_spawnattr_setpgroup(&attr, 0);
        // posix_spawn returns the error number itself and 0 on success, so the result is compared
        // directly.
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }

    void TearDown() override {
        if (pid > 0) {
            // A negative id sends the signal to the whole group, so the browser's helper processes
            // in it get it too.
            kill(-pid, SIGTERM);
            int status = 0;
            // The browser is waited for before its profile directory is deleted, and so that no
            // zombie remains.
            waitpid(pid, &status, 0);
        }
        if (!dir.empty()) {
            // With an error code the removal does not throw if a helper still holds or writes
            // files; what is left then stays behind.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

    std::unique_ptr<platform::Platform> p;
    std::string dir;
    // Zero means that nothing was started. TearDown must check for it, since kill with 0 would
    // signal the test's own group.
    pid_t pid = 0;
};

TEST_F(ChromiumTest, ZoomResetAndPageSizeCorrection) {
    Context ctx;
    // The game screen gets a clock whose tick the test moves by hand, so the 3000 ms wait further
    // down takes no real time.
    HandTickClock clock(*p->clock, 1000);
    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, clock);

    // The browser's window, found as the game window would be.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The window is described only after the find has succeeded. The title test also waits
            // for the page itself, since a browser window may appear before its page has loaded.
            return game.FindGameWindow() &&
                   p->desktop->Describe(game.gameWindow)->title.find("velmora zoom page") !=
                       std::string::npos;
        },
        60000, kPollMs));
    const WindowId browser = game.gameWindow;
    const auto info = p->desktop->Describe(browser);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->className, "Chromium");
    EXPECT_TRUE(platform::BrowserTraitsOf(*info, *p->desktop).zoomReset);
    EXPECT_TRUE(platform::BrowserTraitsOf(*info, *p->desktop).sizeCorrection);
    ASSERT_TRUE(p->desktop->Activate(browser));
    // The keys sent below go to whichever window has the focus, so the browser must really be in
    // front first.
    ASSERT_TRUE(WaitFor([&] { return p->desktop->ForegroundWindow() == browser; }, 10000, kPollMs));

    // Each call takes a new capture, so a wait built on it sees the current screen and not an old
    // picture.
    auto squareWidth = [&] {
        game.RefreshWindowCapture(browser);
        return RedSquareWidth(ctx.WindowCapture);
    };
    // This fixes the ruler: unless the square measures 100 at the start, the 125 and the later 100
    // would prove nothing about zoom.
    ASSERT_TRUE(WaitFor([&] { return squareWidth() == 100; }, 30000, kPollMs)) << squareWidth();

    // Zoom in twice: 110, then 125 percent.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(std::system("xdotool key ctrl+equal"), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(WaitFor([&] { return squareWidth() == 125; }, 10000, kPollMs)) << squareWidth();

    // The locate step owes the new window Ctrl+0, and pays once it has been
    // in front for 3000 ms.
    game.LocateGameArea();
    EXPECT_TRUE(ctx.ZoomResetPending);
    // The tick advances by exactly 3000 between the two locate steps, so the reset must come at
    // the limit itself and not only beyond it.
    clock.tick += 3000;
    game.LocateGameArea();
    EXPECT_FALSE(ctx.ZoomResetPending);
    EXPECT_TRUE(WaitFor([&] { return squareWidth() == 100; }, 10000, kPollMs)) << squareWidth();

    // The page area measured, corrected, measured again.
    auto pageArea = [&]() -> std::optional<Rect> {
        // The window is described and captured anew each time, because both its size and its
        // picture change from round to round. The result is empty when no page area is found.
        const auto now = p->desktop->Describe(browser);
        game.RefreshWindowCapture(browser);
        const auto page = FindPageArea(*now, ctx.WindowCapture);
        return page ? std::optional<Rect>(page->rect) : std::nullopt;
    };
    const auto before = pageArea();
    ASSERT_TRUE(before);
    // One correction need not hit the size at once, so it may take up to four rounds, each
    // starting from a new measurement. The loop ends early when x2 - x1 is 848 and y2 - y1 is 600.
    for (int round = 0; round < 4; ++round) {
        const auto page = pageArea();
        ASSERT_TRUE(page);
        if (page->x2 - page->x1 == 848 && page->y2 - page->y1 == 600) {
            break;
        }
        const auto sizeBefore = p->desktop->Describe(browser);
        game.CorrectBrowserSize();
        // The result of the wait is ignored: if the size does not change within 5 seconds, the
        // next round simply measures again, and the checks after the loop decide.
        WaitFor(
            [&] {
                const auto now = p->desktop->Describe(browser);
                return now->width != sizeBefore->width || now->height != sizeBefore->height;
            },
            5000, kPollMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the page repaints
    }
    const auto after = pageArea();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x2 - after->x1, 848);
    EXPECT_EQ(after->y2 - after->y1, 600);
    // The resize must leave the zoom alone, so the square still has to measure 100.
    EXPECT_EQ(squareWidth(), 100);
}

} // namespace
