// Window discovery on a real X server with openbox: stacking order, the
// candidate rules, confirmation, own windows, and a cross-check with xdotool.

#include <gmock/gmock.h>

#include "screen/game_screen.h"
#include "tests/platform/x11_fixture.h"
// Xlib's macros last: they clash with names in the test framework.
#include "platform/x11/x11_connection.h"

namespace {

// Keeps the order of the list, so comparing titles also checks the stacking order.
std::vector<std::string> Titles(const std::vector<platform::WindowInfo>& windows) {
    std::vector<std::string> out;
    for (const auto& w : windows) {
        out.push_back(w.title);
    }
    return out;
}

class DiscoveryTest : public X11Test {
  protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip in the base SetUp returns only from that function, so execution continues here.
        // Without this check the game screen would be built from a platform that may not be
        // usable.
        if (!IsSkipped()) {
            game = std::make_unique<GameScreen>(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
        }
    }
    // Declared before game, which works on it, so it is destroyed after game.
    Context ctx;
    std::unique_ptr<GameScreen> game;
};

// Each window is managed before the next one starts, so the later ones lie on top and the expected
// order is the reverse of creation.
TEST_F(DiscoveryTest, CandidatesInStackingOrderTopmostFirst) {
    TestWindow a({"--title", "A", "--geometry", "600x500+10+10"});
    ASSERT_TRUE(Managed(a.id()));
    TestWindow b({"--title", "B", "--geometry", "600x500+40+40"});
    ASSERT_TRUE(Managed(b.id()));
    TestWindow c({"--title", "C", "--geometry", "600x500+70+70"});
    ASSERT_TRUE(Managed(c.id()));
    EXPECT_TRUE(WaitFor([&] {
        return Titles(game->EnumerateCandidateWindows()) == std::vector<std::string>{"C", "B", "A"};
    })) << ::testing::PrintToString(Titles(game->EnumerateCandidateWindows()));

    // Activating A raises it to the top while C and B keep their order: C, B, A becomes A, C, B.
    // The find then takes the topmost candidate.
    ASSERT_TRUE(p->desktop->Activate(a.id()));
    EXPECT_TRUE(WaitFor([&] {
        return Titles(game->EnumerateCandidateWindows()) == std::vector<std::string>{"A", "C", "B"};
    })) << ::testing::PrintToString(Titles(game->EnumerateCandidateWindows()));
    EXPECT_TRUE(WaitFor([&] { return p->desktop->ForegroundWindow() == a.id(); }));
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, a.id());
}

TEST_F(DiscoveryTest, SizeLimitsAreStrict) {
    struct Case {
        int width, height;
        bool candidate;
    };
    // Both sizes must exceed their limit, 450 wide and 400 high. The two middle rows pass one
    // limit and only meet the other, so each limit is tested on its own.
    const Case cases[] = {
        {450, 400, false}, {451, 400, false}, {450, 401, false}, {451, 401, true}};
    // All four windows stay open until the end, so a single enumeration has to pick the right one
    // among them.
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (const auto& c : cases) {
        const std::string title = std::to_string(c.width) + "x" + std::to_string(c.height);
        windows.push_back(std::make_unique<TestWindow>(std::vector<std::string>{
            "--undecorated", "--title", title, "--geometry", Geometry(c.width, c.height, 20, 20)}));
        ASSERT_TRUE(Managed(windows.back()->id()));
        const auto info = p->desktop->Describe(windows.back()->id());
        ASSERT_TRUE(info);
        // Without decoration the outer size is the size asked for. With a frame, a 450 wide window
        // could measure more and pass the limit.
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
    }
    EXPECT_EQ(Titles(game->EnumerateCandidateWindows()), std::vector<std::string>{"451x401"});
}

TEST_F(DiscoveryTest, SkipsHiddenUntitledHelperAndOwnWindows) {
    TestWindow normal({"--title", "normal", "--geometry", "600x500+10+10"});
    ASSERT_TRUE(Managed(normal.id()));
    std::vector<std::unique_ptr<TestWindow>> others;
    // The order of these calls matters, since the checks below use positions: 0 is iconic, 1
    // unmapped, 2 untitled, 3 to 9 the seven types, 10 ours and 11 the dialog.
    auto add = [&](std::vector<std::string> args) {
        args.push_back("--geometry");
        args.push_back("600x500+30+30");
        others.push_back(std::make_unique<TestWindow>(args));
    };
    add({"--title", "iconic", "--iconic"});
    add({"--title", "unmapped", "--unmapped"});
    add({"--no-title"});
    for (const char* type :
         {"dock", "desktop", "menu", "tooltip", "notification", "splash", "toolbar"}) {
        add({"--title", type, "--type", type});
    }
    add({"--title", "ours", "--pid", std::to_string(getpid())});
    add({"--title", "dialog", "--type", "dialog"});
    ASSERT_TRUE(Managed(others.back()->id()));

    // The minimised one is known to the window manager, and marked so.
    const auto iconic = p->desktop->Describe(others[0]->id());
    ASSERT_TRUE(iconic);
    // The minimised state may reach the window's description late, so it is polled.
    EXPECT_TRUE(WaitFor([&] { return p->desktop->Describe(others[0]->id())->minimised; }));
    EXPECT_TRUE(p->desktop->Describe(others[10]->id())->ownProcess);

    // The dialog type remains a candidate, and it comes first because it was opened after the
    // normal window.
    EXPECT_EQ(Titles(game->EnumerateCandidateWindows()),
              (std::vector<std::string>{"dialog", "normal"}));
}

// Four windows are opened, and the two that must be left out are the later ones. The choice
// therefore cannot come out right merely by taking the topmost window.
TEST_F(DiscoveryTest, OverlaysAndWindowsOfOtherDesktopsAreNeverChosen) {
    TestWindow sticky(
        {"--title", "on every desktop", "--desktop", "all", "--geometry", "600x500+10+10"});
    ASSERT_TRUE(Managed(sticky.id()));
    TestWindow browser(
        {"--class", "Chromium", "--title", "game - Chromium", "--geometry", "700x600+40+40"});
    ASSERT_TRUE(Managed(browser.id()));
    TestWindow overlay({"--title", "overlay", "--no-input", "--geometry", "900x800+0+0"});
    ASSERT_TRUE(Managed(overlay.id()));
    TestWindow elsewhere({"--title", "elsewhere", "--desktop", "1", "--geometry", "700x600+60+60"});
    ASSERT_TRUE(Managed(elsewhere.id()));

    struct Expected {
        WindowId id;
        bool clickThrough;
        bool offDesktop;
    };
    for (const Expected& e :
         {Expected{sticky.id(), false, false}, Expected{browser.id(), false, false},
          Expected{overlay.id(), true, false}, Expected{elsewhere.id(), false, true}}) {
        const auto info = p->desktop->Describe(e.id);
        ASSERT_TRUE(info);
        // All four count as visible, so the overlay and the window on the other desktop must be
        // dropped for their own flags, clickThrough and offDesktop.
        EXPECT_TRUE(info->visible) << info->title;
        EXPECT_EQ(info->clickThrough, e.clickThrough) << info->title;
        EXPECT_EQ(info->offDesktop, e.offDesktop) << info->title;
    }
    // The browser was opened after the sticky window and lies above it, so it heads the list and
    // is the one found.
    EXPECT_EQ(Titles(game->EnumerateCandidateWindows()),
              (std::vector<std::string>{"game - Chromium", "on every desktop"}));
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, browser.id());
}

TEST_F(DiscoveryTest, ConfirmedWindowKeptOwnDialogNeverChosen) {
    TestWindow gameWindow({"--title", "game", "--geometry", "700x600+50+50"});
    ASSERT_TRUE(Managed(gameWindow.id()));
    // With an origin set, the find is expected to record its window in ConfirmedGameWindow. Both
    // values matter to the next find, which is why the test later clears both.
    game->originX = 200;
    game->originY = 150;
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(ctx.ConfirmedGameWindow, gameWindow.id());

    TestWindow dialog({"--title", "Velmora", "--geometry", "700x600+60+60"});
    ASSERT_TRUE(Managed(dialog.id()));
    ctx.OwnDialogWindow = dialog.id();
    TestWindow other({"--title", "other", "--geometry", "700x600+70+70"});
    ASSERT_TRUE(Managed(other.id()));
    // The other window is now on top and would win by stacking order, but the confirmed one is
    // kept.
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, gameWindow.id());

    // Without a confirmed window and origin, the dialog is passed over.
    other.Close();
    ctx.ConfirmedGameWindow = kNoWindow;
    game->originX = game->originY = 0;
    // The dialog is still listed as a candidate, even in first place; it is the find that passes
    // over it by comparing with OwnDialogWindow. The list cannot be empty here, since the game
    // window and the dialog are both open.
    ASSERT_TRUE(
        WaitFor([&] { return game->EnumerateCandidateWindows().front().id == dialog.id(); }));
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, gameWindow.id());
}

TEST_F(DiscoveryTest, XdotoolSeesTheWindowWeChoose) {
    // The title has to be unlike any other on the display, because the xdotool search must return
    // a single id. Without a frame, the client's position and size equal the outer ones, so both
    // sides can be compared.
    TestWindow w(
        {"--undecorated", "--title", "velmora xdotool peer", "--geometry", "640x480+123+45"});
    ASSERT_TRUE(Managed(w.id()));
    ASSERT_TRUE(game->FindGameWindow());
    ASSERT_EQ(game->gameWindow, w.id());
    const auto info = p->desktop->Describe(w.id());
    ASSERT_TRUE(info);

    const RunResult search =
        RunProgram({"xdotool", "search", "--onlyvisible", "--name", "velmora xdotool peer"});
    ASSERT_EQ(search.status, 0) << search.err;
    // stoull reads the leading number and ignores the line break after it.
    EXPECT_EQ(std::stoull(search.out), w.id());
    const RunResult geometry =
        RunProgram({"xdotool", "getwindowgeometry", "--shell", std::to_string(w.id())});
    ASSERT_EQ(geometry.status, 0) << geometry.err;
    std::ostringstream expected;
    expected << "WINDOW=" << w.id() << "\nX=" << info->origin.x << "\nY=" << info->origin.y
             << "\nWIDTH=" << info->width << "\nHEIGHT=" << info->height << "\n";
    // Only the start is compared, so further lines that xdotool prints after the height do not
    // matter.
    EXPECT_THAT(geometry.out, ::testing::StartsWith(expected.str()));
}

TEST_F(X11Test, VanishedWindowIsEmptyAndErrorHandlerRestored) {
    // Static, because the lambda must capture nothing to convert to the plain function pointer
    // that XSetErrorHandler takes.
    static int calls = 0;
    auto handler = [](Display*, XErrorEvent*) -> int {
        ++calls;
        return 0;
    };
    std::string problem;
    auto connection = platform::x11::Connection::Open(problem);
    ASSERT_TRUE(connection);
    // The error handler belongs to the whole process, not to one connection, so errors from the
    // platform's calls would arrive here if they were not trapped.
    auto previous = XSetErrorHandler(handler);

    TestWindow w({"--title", "short-lived", "--geometry", "600x500+10+10"});
    ASSERT_TRUE(Managed(w.id()));
    const WindowId id = w.id();
    w.Close();
    // The server needs a moment to destroy the window. The calls below only test the vanished case
    // once its id is no longer live.
    ASSERT_TRUE(WaitFor([&] { return !p->desktop->IsLive(id); }));
    // Each call with a dead id must report failure or an empty result. DrawFrameOnWindow returns
    // nothing to check, so for it the error count below is the only evidence.
    EXPECT_FALSE(p->desktop->Describe(id));
    EXPECT_FALSE(p->desktop->ResizeKeepingPosition(id, 700, 600));
    EXPECT_TRUE(p->desktop->Descendants(id).empty());
    EXPECT_FALSE(p->desktop->Activate(id));
    p->screen->DrawFrameOnWindow(id, {0, 0, 10, 10}, 0xFF);

    // Our handler is back and was never called for the trapped errors.
    EXPECT_EQ(XSetErrorHandler(previous), handler);
    EXPECT_EQ(calls, 0);
}

// Run on a server without a window manager (with-x11.sh --no-wm).
class NoWindowManagerTest : public DiscoveryTest {
  protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        std::string problem;
        auto connection = platform::x11::Connection::Open(problem);
        // The skip needs a connection that reports a window manager. The connection is local to
        // SetUp and is used for this question only.
        if (connection && connection->HasWindowManager()) {
            GTEST_SKIP() << "a window manager runs on this display";
        }
    }
};

// With no window manager to keep a client list or to raise windows, this covers the order of the
// root's children and activation done without such help.
TEST_F(NoWindowManagerTest, RootChildrenTopmostFirstAndFocus) {
    TestWindow a({"--title", "A", "--geometry", "600x500+10+10"});
    TestWindow b({"--title", "B", "--geometry", "600x500+40+40"});
    TestWindow menu({"--title", "menu", "--type", "menu", "--geometry", "600x500+0+0"});
    ASSERT_TRUE(Managed(b.id()));
    // The menu is left out because of its type, which holds without a window manager too.
    EXPECT_EQ(Titles(game->EnumerateCandidateWindows()), (std::vector<std::string>{"B", "A"}));
    const auto info = p->desktop->Describe(a.id());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->origin, (Point{10, 10}));
    EXPECT_EQ(info->width, 600);

    ASSERT_TRUE(p->desktop->Activate(a.id()));
    EXPECT_TRUE(WaitFor([&] { return p->desktop->ForegroundWindow() == a.id(); }));
    // Activation must raise the window as well as focus it, so A now comes before B.
    EXPECT_EQ(Titles(game->EnumerateCandidateWindows()), (std::vector<std::string>{"A", "B"}));
    // The point lies in A, which starts at 10, 10, and in the menu, which starts at 0, 0, but not
    // in B, which starts at 40, 40. A is the answer only if it is above the menu.
    EXPECT_EQ(p->desktop->WindowAtPoint({20, 20}), a.id());
    // Nothing has wrapped the window in a frame, so it is its own top-level ancestor.
    EXPECT_EQ(p->desktop->TopLevelAncestor(a.id()), a.id());
}

} // namespace
