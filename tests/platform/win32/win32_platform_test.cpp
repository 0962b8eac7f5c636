// The Win32 backend on a real desktop (Wine on Xvfb in the test command):
// discovery chooses a browser-class window, capture reads exactly its
// pixels, SendInput clicks land where the window says, the hint ring stays
// out of the way, and a vanished window gives empty answers and a log line.

#include <gmock/gmock.h>

#include "platform/window_rules.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/mouse_input.h"
#include "tests/platform/win32/win32_checks.h"

namespace {

using ::testing::HasSubstr;

// One screen pixel, layered windows included (CAPTUREBLT).
Colour ScreenPixelWithLayered(Point at) {
    using namespace platform::win32;
    // Reads the pixel by copying it into a 1x1 bitmap in memory and asking that for its colour.
    // The flag has to be given to BitBlt: a GetPixel straight on the screen DC has no way to ask
    // for layered windows.
    WindowDc screen(nullptr);
    MemoryDcPtr memory(CreateCompatibleDC(screen.get()));
    // Made from the screen DC, not the memory DC: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    BitmapPtr bitmap(CreateCompatibleBitmap(screen.get(), 1, 1));
    // Declared last, so it ends before the bitmap and the DC do. GDI does not delete a bitmap that
    // is still selected into a DC.
    const SelectionScope selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, 1, 1, screen.get(), at.x, at.y, SRCCOPY | CAPTUREBLT);
    return GetPixel(memory.get(), 0, 0);
}

// Wine's ntdll exports its version; Windows' does not.
bool RunningUnderWine() {
    // ntdll is loaded in every Windows process, so a handle lookup is enough and there is nothing
    // to free.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<std::string> Titles(const std::vector<platform::WindowInfo>& windows) {
    std::vector<std::string> out;
    for (const auto& w : windows) {
        out.push_back(w.title);
    }
    return out;
}

// Adds the game screen and a mouse on top of the opened platform. The tests call into `game` and
// read the results from `ctx`, or set fields of `ctx` first where a step needs them. Both objects
// are built on parts of `p`, which belongs to the base class and so outlives them.
class GameTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone, so this one still runs
        // on. Without the check it would use the parts of a platform that is not available.
        if (!IsSkipped()) {
            game = std::make_unique<GameScreen>(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
            mouse = std::make_unique<Mouse>(*p->desktop, *p->input, *p->clock);
        }
    }
    // Declared before `game`, which is built on it, so it is destroyed after it.
    Context ctx;
    std::unique_ptr<GameScreen> game;
    std::unique_ptr<Mouse> mouse;
};

TEST_F(GameTest, DiscoveryChoosesTheBrowserWindowAndPassesOverTheExcludedOnes) {
    TestWindow button({L"--class", L"VelmoraButtonHost", L"--title", L"button host", L"--geometry",
                       L"700x560+60+50"});
    TestWindow store({L"--class", L"Chrome_WidgetWin_1", L"--title", L"Microsoft Store",
                      L"--geometry", L"700x560+70+60"});
    TestWindow small(
        {L"--class", L"Chrome_WidgetWin_1", L"--title", L"small", L"--geometry", L"450x400+80+70"});
    // One pixel larger each way than the 450x400 window above, and expected among the candidates
    // below.
    TestWindow justBig({L"--class", L"MozillaWindowClass", L"--title", L"just big", L"--geometry",
                        L"451x401+90+80"});
    // Started last, so it lies on top of the others. The order of the candidates, the foreground
    // check and the point test below depend on that.
    TestWindow browser({L"--class", L"Chrome_WidgetWin_1", L"--title",
                        L"Velmora Spiel \u2013 \u00fcber", L"--geometry", L"700x560+40+30"});
    ASSERT_NE(browser.id(), kNoWindow);

    const auto info = p->desktop->Describe(browser.id());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->className, "Chrome_WidgetWin_1");
    // The title comes back as UTF-8: the dash is E2 80 93 and the u-umlaut C3 BC. The literal is
    // split because a hex escape takes in every hex digit that follows, and the "b" and "e" of
    // "ber" would be read as part of \xbc.
    EXPECT_EQ(info->title, "Velmora Spiel \xe2\x80\x93 \xc3\xbc"
                           "ber");
    EXPECT_EQ(info->origin, (Point{40, 30}));
    EXPECT_EQ(info->width, 700);
    EXPECT_EQ(info->height, 560);
    EXPECT_TRUE(info->visible);
    EXPECT_FALSE(info->minimised);
    EXPECT_FALSE(info->ownProcess);

    // The desktop may hold windows of its own; ours come in Z order.
    std::vector<std::string> ours;
    for (const auto& title : Titles(game->EnumerateCandidateWindows())) {
        if (title == info->title || title == "just big") {
            ours.push_back(title);
        }
    }
    EXPECT_EQ(ours, (std::vector<std::string>{info->title, "just big"}));
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, browser.id());

    const auto traits = platform::BrowserTraitsOf(*info, *p->desktop);
    EXPECT_TRUE(traits.zoomReset);
    EXPECT_TRUE(traits.sizeCorrection);
    EXPECT_EQ(p->desktop->ForegroundWindow(), browser.id());
    // 400,300 lies inside the browser, which spans 40..739 by 30..589, and inside the windows
    // beneath it as well, so the answer also shows which one is on top.
    EXPECT_EQ(p->desktop->TopLevelAncestor(p->desktop->WindowAtPoint({400, 300})), browser.id());
}

TEST_F(GameTest, ClickThroughOverlayOverTheBrowserIsPassedOver) {
    TestWindow browser({L"--class", L"Chrome_WidgetWin_1", L"--title", L"game under an overlay",
                        L"--geometry", L"700x560+40+30"});
    ASSERT_NE(browser.id(), kNoWindow);
    // Started after the browser and large enough to cover it whole, 0..999 by 0..799 against
    // 40..739 by 30..589, so a search that took the topmost window would stop here.
    TestWindow overlay({L"--class", L"VelmoraOverlay", L"--title", L"overlay", L"--geometry",
                        L"1000x800+0+0", L"--overlay", L"--no-activate"});
    ASSERT_NE(overlay.id(), kNoWindow);

    const auto over = p->desktop->Describe(overlay.id());
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->visible);
    EXPECT_TRUE(over->clickThrough);
    const auto under = p->desktop->Describe(browser.id());
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->clickThrough);
    // Wine's window manager cloaks nothing, and may not answer at all.
    EXPECT_FALSE(under->offDesktop);

    std::vector<std::string> ours;
    for (const auto& title : Titles(game->EnumerateCandidateWindows())) {
        if (title == "overlay" || title == "game under an overlay") {
            ours.push_back(title);
        }
    }
    // The filter above lets the overlay's title through, so this fails if the overlay is listed as
    // well as if the browser is missing.
    EXPECT_EQ(ours, (std::vector<std::string>{"game under an overlay"}));
    ASSERT_TRUE(game->FindGameWindow());
    EXPECT_EQ(game->gameWindow, browser.id());
    // The point test that confirms the game looks through the overlay too.
    EXPECT_EQ(p->desktop->TopLevelAncestor(p->desktop->WindowAtPoint({400, 300})), browser.id());
}

TEST_F(GameTest, ChromiumPageViewDrivesTheSizeCorrection) {
    TestWindow browser({L"--class", L"Chrome_WidgetWin_1", L"--title", L"sized", L"--geometry",
                        L"1000x800+20+10", L"--child", L"Chrome_RenderWidgetHostHWND",
                        L"848x590+70+150"});
    ASSERT_NE(browser.id(), kNoWindow);
    const auto info = p->desktop->Describe(browser.id());
    ASSERT_TRUE(info);
    const auto view = platform::ContentViewOf(*info, *p->desktop);
    ASSERT_TRUE(view);
    // The child's place is relative to the window: 20 + 70 = 90 and 10 + 150 = 160. The far corner
    // is start plus size, 90 + 848 = 938 and 160 + 590 = 750, one past the last pixel.
    EXPECT_EQ(view->rect, (Rect{90, 160, 938, 750}));
    EXPECT_FALSE(view->heightFromHomeIcon);

    game->gameWindow = browser.id();
    game->CorrectBrowserSize();
    // The window belongs to another process, so its new size is waited for. The wait watches the
    // width, which works because the wanted width differs from the starting 1000.
    ASSERT_TRUE(WaitFor([&] { return p->desktop->Describe(browser.id())->width != 1000; }));
    const auto resized = p->desktop->Describe(browser.id());
    EXPECT_EQ(resized->origin, (Point{20, 10}));
    // The window changes by what the page view is off: 1000 + (853 - 848) = 1005 wide and 800 +
    // (600 - 590) = 810 high. The position must stay as it was.
    EXPECT_EQ(resized->width, 1005);
    EXPECT_EQ(resized->height, 810);
}

// The Edge frame counts as a browser by its page window's title, and its
// wanted page height follows the home icon's depth in that page.
TEST_F(GameTest, EdgePageHeightFollowsTheHomeIcon) {
    // The page window starts 100 below the frame's top, at 10 + 100 = 110 on the screen, and is as
    // wide as the frame.
    TestWindow edge({L"--class", L"ApplicationFrameWindow", L"--title", L"Edge", L"--geometry",
                     L"1000x800+20+10", L"--child", L"Windows.UI.Core.CoreWindow",
                     L"1000x690+0+100", L"--child-title", L"Game - Microsoft Edge"});
    ASSERT_NE(edge.id(), kNoWindow);
    const auto info = p->desktop->Describe(edge.id());
    ASSERT_TRUE(info);
    EXPECT_TRUE(platform::BrowserTraitsOf(*info, *p->desktop).sizeCorrection);

    game->gameWindow = edge.id();
    // Set by hand, since the test window paints a pattern with no icon to find. The point is
    // relative to the window, and the rectangle is the window's own on the screen: 20 + 1000 =
    // 1020 and 10 + 800 = 810.
    ctx.HomeIconPoint = {970, 150};
    ctx.CurrentWindowRect = {20, 10, 1020, 810};
    game->CorrectBrowserSize();
    // 150 + 10 - 110 + 520 = 570 wanted; the page is 690 high.
    ASSERT_TRUE(WaitFor([&] { return p->desktop->Describe(edge.id())->width != 1000; }));
    const auto resized = p->desktop->Describe(edge.id());
    // The same sum as for Chromium, here shrinking the window: 1000 + (853 - 1000) = 853 and 800 +
    // (570 - 690) = 680.
    EXPECT_EQ(resized->width, 853);
    EXPECT_EQ(resized->height, 680);
}

TEST_F(GameTest, CaptureReadsExactlyTheWindowsPixels) {
    TestWindow w({L"--class", L"Chrome_WidgetWin_1", L"--title", L"capture me", L"--geometry",
                  L"640x480+37+29"});
    ASSERT_NE(w.id(), kNoWindow);
    game->RefreshWindowCapture(w.id());
    // One column and one row more than the window, as the far edge is start plus size. The size is
    // asserted before the pixels because PatternMismatches compares just the overlap: an empty
    // picture would count 0 mismatches.
    ASSERT_EQ(ctx.WindowCapture.width(), 641);
    ASSERT_EQ(ctx.WindowCapture.height(), 481);
    // Limited to 640x480, which leaves out the extra column and row that lie outside the window.
    EXPECT_EQ(PatternMismatches(ctx.WindowCapture, 640, 480), 0);

    // Both ends of a capture rectangle are included: 137..139 is 3 pixels wide and 79..79 one row
    // high. The offset 100,50 below turns picture coordinates back into window ones.
    const Image part = p->screen->Capture({37 + 100, 29 + 50, 37 + 102, 29 + 50});
    ASSERT_EQ(part.width(), 3);
    EXPECT_EQ(PatternMismatches(part, 3, 1, {100, 50}), 0);
}

TEST_F(GameTest, CaptureBeyondTheScreenIsBlack) {
    TestWindow w({L"--title", L"corner", L"--geometry", L"500x450+0+0"});
    ASSERT_NE(w.id(), kNoWindow);
    // From -4 to 9 is 14 columns and from -3 to 9 is 13 rows, so screen point 0,0, which is also
    // the window's corner, falls on picture pixel 4,3.
    const Rect corner{-4, -3, 9, 9};
    const auto mismatches = [](const Image& shot) {
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const bool beyond = x < 4 || y < 3;
                wrong += shot.pixel(x, y) != (beyond ? 0u : PatternAt(x - 4, y - 3));
            }
        }
        return wrong;
    };
    const Image shot = p->screen->Capture(corner);
    ASSERT_EQ(shot.width(), 14);
    ASSERT_EQ(shot.height(), 13);
    EXPECT_EQ(mismatches(shot), 0);
    // Wholly off the screen: -100..-51 is 50 pixels each way, and the result must equal a new
    // picture of that size.
    EXPECT_EQ(p->screen->Capture({-100, -100, -51, -51}), Image(50, 50));
    // The right end is one less than the left, so the width is 4 - 5 + 1 = 0.
    EXPECT_TRUE(p->screen->Capture({5, 5, 4, 5}).empty());

    // A reused picture keeps none of its old pixels beyond the edge.
    Image reused(14, 13);
    // White, so that a pixel left unwritten beyond the edge would differ from the expected black.
    reused.fill(0xFFFFFF);
    p->screen->CaptureInto(corner, reused);
    EXPECT_EQ(mismatches(reused), 0);
    p->screen->CaptureInto({5, 5, 4, 5}, reused);
    EXPECT_TRUE(reused.empty());
}

// Gives each test a fresh window whose top left is at 113,67, so window point x,y is screen point
// 113 + x, 67 + y. A failed assertion in SetUp keeps the test body from running, so the tests may
// use `window` unchecked.
class ClickTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!IsSkipped()) {
            window = std::make_unique<TestWindow>(
                std::vector<std::wstring>{L"--class", L"Chrome_WidgetWin_1", L"--title", L"input",
                                          L"--geometry", L"640x480+113+67"});
            ASSERT_NE(window->id(), kNoWindow);
        }
    }
    // Waits up to 3 seconds for `n` events and returns the number really recorded. That may be
    // fewer after a timeout or more if extra ones came, so callers compare it for equality.
    std::size_t WaitButtons(std::size_t n) {
        WaitFor([&] { return Buttons(*window).size() >= n; }, 3000);
        return Buttons(*window).size();
    }
    std::unique_ptr<TestWindow> window;
};

TEST_F(ClickTest, ClickLandsOnThePointTheWindowReports) {
    struct Case {
        Point at;
        int code;
        const char* button;
    };
    const Case cases[] = {
        {{0, 0}, kPrimaryButton, "left"},     {{321, 123}, kPrimaryButton, "left"},
        {{639, 479}, kPrimaryButton, "left"}, {{17, 400}, kSecondaryButton, "right"},
        {{600, 3}, kMiddleButton, "middle"},
    };
    // Outside the window, which spans 113..752 by 67..546, so a pointer left on a clicked point
    // cannot pass for one that went back.
    p->input->MoveTo({5, 700});
    for (const auto& c : cases) {
        // The window's record grows over the whole loop, so this case's press is at index `before`
        // and its release right after it.
        const std::size_t before = Buttons(*window).size();
        ASSERT_TRUE(mouse->ClickAt(window->id(), c.at.x, c.at.y, c.code, true, false, 20, 0));
        ASSERT_EQ(WaitButtons(before + 2), before + 2) << c.at.x << "," << c.at.y;
        const auto b = Buttons(*window);
        EXPECT_EQ(b[before].kind, "press");
        EXPECT_EQ(b[before + 1].kind, "release");
        EXPECT_EQ(b[before].button, c.button);
        EXPECT_EQ(b[before].at, c.at);
        EXPECT_EQ(b[before + 1].at, c.at);
        // The pointer went back where it was.
        EXPECT_EQ(p->input->PointerPosition(), (Point{5, 700}));
    }
}

// A left-handed user's setting: the system swaps what the buttons mean, for
// real and synthesised presses alike, so the primary code still presses the
// button that acts as primary.
TEST_F(ClickTest, SwappedButtonsKeepThePrimaryCodePrimary) {
    if (RunningUnderWine()) {
        GTEST_SKIP() << "Wine reports the swap but does not apply it to synthesised presses";
    }
    // The call returns the former setting, which is kept to be put back, as the swap applies to
    // the whole session and not just this process.
    const BOOL before = SwapMouseButton(TRUE);
    ASSERT_TRUE(p->input->ButtonsSwapped());
    ASSERT_TRUE(mouse->ClickAt(window->id(), 50, 60, kPrimaryButton, false, false, 0, 0));
    const std::size_t n = WaitButtons(2);
    // Put back once the clicks have been waited for, so they are handled under the swap, and ahead
    // of the assertion on `n`, which leaves the test when it fails.
    SwapMouseButton(before);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(Buttons(*window)[0].button, "left");
}

TEST_F(ClickTest, DragPassesThroughItsSteps) {
    ASSERT_TRUE(mouse->DragFromTo(window->id(), 100, 100, 160, 40, kPrimaryButton, false, 0, 0, 0,
                                  false, 0));
    ASSERT_EQ(WaitButtons(2), 2u);
    const auto b = Buttons(*window);
    EXPECT_EQ(b[0].at, (Point{100, 100}));
    EXPECT_EQ(b[1].at, (Point{160, 40}));
    std::vector<std::string> moves = window->Events("motion");
    // Halfway is 130,70, and 161,39 is one pixel past the end each way before the pointer settles
    // on 160,40. Other moves may be recorded too, so the list is tested as a superset, without
    // regard to order.
    EXPECT_THAT(moves,
                ::testing::IsSupersetOf({"motion 130 70", "motion 161 39", "motion 160 40"}));
}

TEST_F(ClickTest, PrimaryButtonHeldIsSeen) {
    // Over the test window, so that the press goes there and not to something else on the desktop.
    p->input->MoveTo({113 + 50, 67 + 50});
    p->input->SetButton(platform::MouseButton::Left, true);
    // EXPECT and not ASSERT: the test must go on to the release below, or the button would stay
    // down for whatever runs next.
    EXPECT_TRUE(WaitFor([&] { return IsPrimaryButtonDown(*p->input); }, 2000));
    p->input->SetButton(platform::MouseButton::Left, false);
    EXPECT_TRUE(WaitFor([&] { return !IsPrimaryButtonDown(*p->input); }, 2000));
}

TEST_F(ClickTest, OwnCtrlZeroIsNotTheUsersPress) {
    p->input->WasControlPressed(); // forget what came before
    p->input->SetKey(platform::Key::Control, true);
    p->input->SetKey(platform::Key::Digit0, true);
    p->input->SetKey(platform::Key::Digit0, false);
    p->input->SetKey(platform::Key::Control, false);
    // Once the window has reported both releases, the whole sequence has been through the system.
    // Asking earlier could give false merely because the keys had not arrived yet.
    ASSERT_TRUE(WaitFor([&] { return window->Events("key-release").size() >= 2; }, 3000));
    // 17 and 48 are the virtual-key codes of Ctrl and 0.
    EXPECT_EQ(window->Events("key-press"),
              (std::vector<std::string>{"key-press 17", "key-press 48"}));
    EXPECT_FALSE(p->input->WasControlPressed());

    // A tap from elsewhere between two queries is the user's.
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_CONTROL;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Sent straight to the system and not through p->input, so the backend does not know this
    // press as its own.
    SendInput(2, keys, sizeof(INPUT));
    // The third release: two came from the keys above.
    ASSERT_TRUE(WaitFor([&] { return window->Events("key-release").size() >= 3; }, 3000));
    // Wine keeps a key state read for up to 50 ms; Windows asks afresh.
    Sleep(100);
    EXPECT_TRUE(p->input->WasControlPressed());
    // Asking uses the press up, so the second query finds nothing new.
    EXPECT_FALSE(p->input->WasControlPressed());
}

TEST_F(ClickTest, HintRingIsNeitherCapturedNorClickedNorFound) {
    // Window point 300,200, written as a screen point.
    const Point centre{113 + 300, 67 + 200};
    constexpr int kRadius = 40;
    p->overlay->ShowRing(centre, kRadius);
    ASSERT_TRUE(p->overlay->Visible());
    // The ring's fill, two pixels inside its outer edge.
    const Point fill{centre.x + kRadius - 2, centre.y};
    // Guards the test's own premise: if the ring's bands changed width, the point could fall on
    // another part and the checks below would mean something else.
    ASSERT_EQ(platform::RingPartAt(kRadius - 2, 0, kRadius), platform::RingPart::Fill);

    // On the screen, as a capture that asks for layered windows sees it
    // (Wine's screen reads leave layered windows out)...
    if (!RunningUnderWine()) {
        EXPECT_EQ(ScreenPixelWithLayered(fill), platform::kHintRingFill);
        // The middle of the ring is open, so the window's pattern shows there.
        EXPECT_EQ(ScreenPixelWithLayered(centre), PatternAt(300, 200));
    }
    // ...but not in ours.
    game->RefreshWindowCapture(window->id());
    EXPECT_EQ(PatternMismatches(ctx.WindowCapture, 640, 480), 0);
    // The ring must still be up after the capture, so a picture without it was not had by taking
    // the ring down for good.
    EXPECT_TRUE(p->overlay->Visible());
    EXPECT_EQ(p->desktop->TopLevelAncestor(p->desktop->WindowAtPoint(fill)), window->id());
    for (const auto& w : game->EnumerateCandidateWindows()) {
        // The test windows run in child processes, while the ring is shown by this one, so a
        // listed ring would be marked as the process's own.
        EXPECT_FALSE(w.ownProcess) << w.title;
    }

    // Clicks right on the ring's fill, at window point 338,200. The press must reach the window
    // beneath.
    ASSERT_TRUE(mouse->ClickAt(window->id(), fill.x - 113, fill.y - 67, kPrimaryButton, false,
                               false, 0, 0));
    ASSERT_EQ(WaitButtons(2), 2u);
    EXPECT_EQ(Buttons(*window)[0].at, (Point{fill.x - 113, fill.y - 67}));
    p->overlay->Hide();
    EXPECT_FALSE(p->overlay->Visible());
}

TEST_F(GameTest, VanishedWindowGivesEmptyAnswersAndALogLine) {
    TestWindow w({L"--class", L"Chrome_WidgetWin_1", L"--title", L"short-lived", L"--geometry",
                  L"600x500+10+10"});
    const WindowId id = w.id();
    ASSERT_NE(id, kNoWindow);
    w.Close();
    // Close has waited for the process to end, but the calls below need the id itself to be dead,
    // so that is waited for too.
    ASSERT_TRUE(WaitFor([&] { return !p->desktop->IsLive(id); }));

    // Started after the window is gone, so the lines it holds come from the calls below and not
    // from the closing.
    LogCapture log;
    EXPECT_FALSE(p->desktop->Describe(id));
    EXPECT_FALSE(p->desktop->ResizeKeepingPosition(id, 700, 600));
    EXPECT_TRUE(p->desktop->Descendants(id).empty());
    EXPECT_FALSE(p->desktop->Activate(id));
    // Gives no result to check; it has to return without harm when the window is gone.
    p->screen->DrawFrameOnWindow(id, {0, 0, 10, 10}, 0xFF);
    EXPECT_FALSE(mouse->ClickAt(id, 10, 10, kPrimaryButton, false, false, 0, 0));
    // Asks for at least one such line among those the calls wrote, not one per call.
    EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("no longer exists")));
}

TEST_F(GameTest, InspectListsAndCapturesTheChosenWindow) {
    TestWindow w({L"--class", L"Chrome_WidgetWin_1", L"--title", L"inspect me", L"--geometry",
                  L"520x430+77+61"});
    ASSERT_NE(w.id(), kNoWindow);
    const auto inspect = ProgramFolder() / "velmora-inspect.exe";

    const RunResult list = RunProgram(inspect, {L"windows"});
    ASSERT_EQ(list.status, 0u) << list.out;
    // A substring, because the desktop may list other windows as well. The newline at the end
    // makes sure the title stops there.
    EXPECT_THAT(list.out, HasSubstr("*" + std::to_string(w.id()) +
                                    " 77,61 520x430 class=Chrome_WidgetWin_1 title=inspect me\n"));

    const auto shot = ScratchFolder() / "shot.bmp";
    // RunProgram returns after the tool has ended, so the picture file is finished before it is
    // loaded below.
    const RunResult capture = RunProgram(inspect, {L"capture", shot.wstring()});
    ASSERT_EQ(capture.status, 0u) << capture.out;
    // Again one more than the window each way, 520 + 1 by 430 + 1. The pattern is compared over
    // the window's own 520x430.
    EXPECT_EQ(capture.out, "captured 521x431 at 77,61\n");
    const Image picture = LoadBitmapFile(shot.string());
    ASSERT_EQ(picture.width(), 521);
    EXPECT_EQ(PatternMismatches(picture, 520, 430), 0);
}

} // namespace
