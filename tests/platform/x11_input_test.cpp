// Input on a real X server: XTest clicks, drags, swapped buttons, the held
// primary button and the zoom-reset keys, as the test window receives them;
// and the user's Ctrl taps, as the program hears them.

#include <gmock/gmock.h>

#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "tests/platform/x11_fixture.h"
#include "tools/compose/screen_composer.h"
// After the fixture's Xlib, as it asks.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// One press or release line of the window's log, with the members in the order of the line's
// fields. A line "press 1 321 123 5017" gives button 1 at (321, 123) with time 5017.
struct ButtonEvent {
    std::string kind;
    unsigned button;
    Point at; // client coordinates
    // Only the difference between a release and its press is used, so the starting point of this
    // clock does not matter.
    unsigned long timeMs;
};

// Parses the whole log again on each call. The tests take the size before they act and use it as
// the index of the first new event, so the order of the lines must be kept.
std::vector<ButtonEvent> Buttons(const TestWindow& w) {
    std::vector<ButtonEvent> out;
    for (const auto& line : w.Lines()) {
        std::istringstream in(line);
        ButtonEvent e;
        in >> e.kind;
        // Checked before the numbers are read, because other kinds of line carry other fields: a
        // motion line has its x where a press has its button.
        if (e.kind != "press" && e.kind != "release") {
            continue;
        }
        in >> e.button >> e.at.x >> e.at.y >> e.timeMs;
        out.push_back(e);
    }
    return out;
}

std::vector<Point> Motions(const TestWindow& w) {
    std::vector<Point> out;
    for (const auto& line : w.Events("motion")) {
        // The word "motion" and its space are 7 characters, so the rest starts at x: "motion 130
        // 70" becomes (130, 70).
        std::istringstream in(line.substr(7));
        Point pt;
        in >> pt.x >> pt.y;
        out.push_back(pt);
    }
    return out;
}

// Swaps the first and third button of the server's pointer mapping, as a
// left-handed user's setting does.
void SetMapping(bool swapped) {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // X numbers buttons in one byte, so 256 entries hold any mapping the server can return.
    unsigned char map[256] = {};
    const int n = XGetPointerMapping(d, map, sizeof map);
    // Builds the plain order anew instead of editing what the server returned, so asking for a
    // swap twice still swaps once. With five buttons the swapped map is 3, 2, 1, 4, 5.
    for (int i = 0; i < n; ++i) {
        map[i] = static_cast<unsigned char>(i + 1);
    }
    if (swapped && n >= 3) {
        std::swap(map[0], map[2]);
    }
    // The server answers MappingBusy while a button that would change is held down, so the request
    // is repeated until it succeeds. The length must be the n the server reported, or the request
    // is an error.
    WaitFor([&] { return XSetPointerMapping(d, map, n) == MappingSuccess; });
    XCloseDisplay(d);
}

// Keeps one managed 640x480 window per test. Mouse takes points relative to the window's outer
// rectangle while the log records client points; frame is the offset between the two, and Outer
// applies it.
class InputTest : public X11Test {
  protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the platform is used.
        if (IsSkipped()) {
            return;
        }
        // The window stands away from the screen's corner, so a screen point mistaken for a client
        // point shows up as a different number.
        window = std::make_unique<TestWindow>(
            std::vector<std::string>{"--title", "input", "--geometry", "640x480+113+67"});
        // The window manager may move the window when it puts a frame around it, so the positions
        // below are read only once it is listed.
        ASSERT_TRUE(Managed(window->id()));
        info = *p->desktop->Describe(window->id());
        const Point client = ClientOrigin(window->id());
        // The left border's width and the title bar's height. An outer corner at (110, 45) with
        // the client area at (113, 67) would give (3, 22).
        frame = {client.x - info.origin.x, client.y - info.origin.y};
        mouse = std::make_unique<Mouse>(*p->desktop, *p->input, *p->clock);
        game = std::make_unique<GameScreen>(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    }
    // The pointer mapping belongs to the server and outlives the connection that set it, so it is
    // put back even after a failed test; otherwise later tests would start with swapped buttons.
    void TearDown() override {
        if (p && p->available()) {
            SetMapping(false);
        }
    }
    // Window point (outer rectangle) of a client point.
    Point Outer(Point c) const { return {c.x + frame.x, c.y + frame.y}; }
    // Returns the count it finds even when the wait runs out. Callers compare it for equality: a
    // smaller number means a lost event, a larger one an event nobody asked for.
    size_t WaitButtons(size_t n) {
        WaitFor([&] { return Buttons(*window).size() >= n; }, 3000);
        return Buttons(*window).size();
    }

    std::unique_ptr<TestWindow> window;
    platform::WindowInfo info;
    Point frame;
    std::unique_ptr<Mouse> mouse;
    Context ctx;
    std::unique_ptr<GameScreen> game;
};

// The points include both extreme corners of the 640x480 client area, (0, 0) and (639, 479), where
// an offset wrong by one pixel would put the click outside it.
TEST_F(InputTest, ClickArrivesAtExactPointWithHumanPressLength) {
    std::vector<unsigned long> pressMs;
    for (const Point c :
         {Point{0, 0}, Point{321, 123}, Point{639, 479}, Point{17, 400}, Point{600, 3}}) {
        const size_t before = Buttons(*window).size();
        const Point w = Outer(c);
        ASSERT_TRUE(mouse->ClickAt(window->id(), w.x, w.y, kPrimaryButton, true, false, 20, 0));
        ASSERT_EQ(WaitButtons(before + 2), before + 2);
        const auto b = Buttons(*window);
        const ButtonEvent& press = b[before];
        const ButtonEvent& release = b[before + 1];
        EXPECT_EQ(press.kind, "press");
        EXPECT_EQ(release.kind, "release");
        EXPECT_EQ(press.button, 1u);
        EXPECT_EQ(press.at, c);
        EXPECT_EQ(release.at, c);
        pressMs.push_back(release.timeMs - press.timeMs);
    }
    // Server timestamps. On a busy machine either side may now and then wake
    // late; the median shows the press length the program asked for.
    EXPECT_THAT(pressMs, ::testing::Each(::testing::Ge(8u)));
    // Of five sorted values index 2 is the median. Lengths of 9, 10, 11, 12 and 60 ms give 11 and
    // pass, so one late wake does not fail the test, while the lower bound above holds for every
    // press.
    std::sort(pressMs.begin(), pressMs.end());
    EXPECT_LE(pressMs[pressMs.size() / 2], 15u) << ::testing::PrintToString(pressMs);
}

TEST_F(InputTest, DoubleClickIsTwoClicks) {
    const Point w = Outer({200, 100});
    ASSERT_TRUE(mouse->ClickAt(window->id(), w.x, w.y, kPrimaryButton, false, true, 0, 0));
    ASSERT_EQ(WaitButtons(4), 4u);
    const auto b = Buttons(*window);
    // Joining the four kinds checks their order in one comparison: two presses followed by two
    // releases would give a different string.
    EXPECT_EQ(b[0].kind + b[1].kind + b[2].kind + b[3].kind, "pressreleasepressrelease");
    // The first press and the last release share a point, so the pointer did not end up elsewhere
    // between the two clicks.
    EXPECT_EQ(b[0].at, b[3].at);
}

TEST_F(InputTest, DragsPassThroughTheirStepsInOrder) {
    struct Case {
        bool threeSteps;
        std::vector<Point> path; // client coordinates after the start
    };
    // The drag covers (60, -60). Two steps stop halfway at (130, 70); three steps stop at the
    // thirds, (120, 80) and (140, 60). Both then go one pixel past the end, to (161, 39), and come
    // back to (160, 40).
    const Case cases[] = {
        {false, {{130, 70}, {161, 39}, {160, 40}}},
        {true, {{120, 80}, {140, 60}, {161, 39}, {160, 40}}},
    };
    for (const auto& c : cases) {
        // Takes the pointer off the window first, so that reaching the start point is a real
        // movement and gets logged. The counts below are taken after this move.
        p->input->MoveTo({5, 5});
        const size_t before = Buttons(*window).size();
        const size_t motionsBefore = Motions(*window).size();
        const Point from = Outer({100, 100});
        const Point to = Outer({160, 40});
        ASSERT_TRUE(mouse->DragFromTo(window->id(), from.x, from.y, to.x, to.y, kPrimaryButton,
                                      false, 0, 0, 0, c.threeSteps, 0));
        ASSERT_EQ(WaitButtons(before + 2), before + 2);
        const auto b = Buttons(*window);
        EXPECT_EQ(b[before].at, (Point{100, 100}));
        EXPECT_EQ(b[before + 1].at, (Point{160, 40}));
        // The extra one is the arrival at the start point: the two-step case waits for 4 motions,
        // the three-step case for 5.
        WaitFor([&] { return Motions(*window).size() >= motionsBefore + c.path.size() + 1; });
        const auto m = Motions(*window);
        std::vector<Point> seen(m.begin() + static_cast<long>(motionsBefore), m.end());
        std::vector<Point> expected{{100, 100}};
        expected.insert(expected.end(), c.path.begin(), c.path.end());
        EXPECT_EQ(seen, expected) << (c.threeSteps ? "three steps" : "two steps");
    }
}

TEST_F(InputTest, SwappedButtonsExchangePrimaryAndSecondary) {
    struct Case {
        bool swapped;
        int code;
        unsigned logical; // what the window receives
    };
    // The expected numbers are the same in both halves. With the mapping swapped the server turns
    // physical button 3 into logical 1, so code 0 must press physical button 3 for the window to
    // receive 1.
    const Case cases[] = {{false, 0, 1}, {false, 1, 3}, {false, 2, 2},
                          {true, 0, 1},  {true, 1, 3},  {true, 2, 2}};
    for (const auto& c : cases) {
        SetMapping(c.swapped);
        // Confirms that the program sees the new mapping before it clicks; with the old one in
        // mind it would press the wrong physical button.
        ASSERT_EQ(p->input->ButtonsSwapped(), c.swapped);
        const size_t before = Buttons(*window).size();
        const Point w = Outer({50, 60});
        ASSERT_TRUE(mouse->ClickAt(window->id(), w.x, w.y, c.code, false, false, 0, 0));
        ASSERT_EQ(WaitButtons(before + 2), before + 2);
        EXPECT_EQ(Buttons(*window)[before].button, c.logical)
            << "swapped " << c.swapped << " code " << c.code;
    }
}

TEST_F(InputTest, PrimaryButtonDownWhileHeld) {
    for (const bool swapped : {false, true}) {
        SetMapping(swapped);
        // SetButton works on physical buttons, so under a swapped mapping the primary one is the
        // right button.
        const auto primary = swapped ? platform::MouseButton::Right : platform::MouseButton::Left;
        EXPECT_FALSE(IsPrimaryButtonDown(*p->input));
        p->input->SetButton(primary, true);
        EXPECT_TRUE(WaitFor([&] { return IsPrimaryButtonDown(*p->input); }));
        // The button has to be up again before SetMapping runs in the next pass or in TearDown,
        // because the server refuses to remap a button that is held.
        p->input->SetButton(primary, false);
        EXPECT_TRUE(WaitFor([&] { return !IsPrimaryButtonDown(*p->input); }));
    }
}

// The locate step's zoom reset reaches a browser-class window once, and
// only once it has been in front for 3000 ms of the program's tick count.
TEST_F(X11Test, CtrlZeroReachesBrowserOncePerAcquisition) {
    // One reset is four events: Control down, 0 down, 0 up, Control up. A window of another class
    // must get none, though ZoomResetPending goes through the same changes for both.
    struct Case {
        const char* cls;
        int keyEvents;
    };
    for (const Case c : {Case{"Chromium", 4}, Case{"VelmoraTest", 0}}) {
        TestWindow browser({"--class", c.cls, "--title", "browser", "--geometry", "700x600+20+20"});
        ASSERT_TRUE(Managed(browser.id()));
        ASSERT_TRUE(p->desktop->Activate(browser.id()));
        // Keys go to the window with the focus, so the browser must be in front before the first
        // locate call starts the count.
        ASSERT_TRUE(WaitFor([&] { return p->desktop->ForegroundWindow() == browser.id(); }));

        Context ctx;
        HandTickClock clock(*p->clock, 5000);
        GameScreen game(ctx, *p->desktop, *p->screen, *p->input, clock);
        auto keys = [&] {
            return browser.Events("key-press").size() + browser.Events("key-release").size();
        };
        // The first call at tick 5000 starts the wait. At 7999 only 2999 ms have passed, so the
        // reset must still be pending.
        for (const std::uint32_t advance : {0u, 2999u}) {
            clock.tick = 5000 + advance;
            game.LocateGameArea();
        }
        EXPECT_TRUE(ctx.ZoomResetPending);
        // Exactly 3000 ms after the first call, the first tick at which the reset is due.
        clock.tick = 8000;
        // The repeated calls at the same tick show that the keys go out once: a reset on each call
        // would log 16 events instead of 4.
        for (int call = 0; call < 4; ++call) {
            game.LocateGameArea();
        }
        EXPECT_FALSE(ctx.ZoomResetPending);
        if (c.keyEvents) {
            ASSERT_TRUE(WaitFor([&] { return keys() >= 4u; }));
            EXPECT_THAT(browser.Lines(),
                        ::testing::IsSupersetOf({::testing::StartsWith("key-press Control_L"),
                                                 ::testing::StartsWith("key-press 0"),
                                                 ::testing::StartsWith("key-release 0"),
                                                 ::testing::StartsWith("key-release Control_L")}));
        }
        // Gives surplus keys time to arrive. For the class that expects none there is no event to
        // wait for, so without this pause the count could pass too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(keys(), static_cast<size_t>(c.keyEvents)) << c.cls;
        // The Control press the program sent itself must not be taken for a tap by the user.
        EXPECT_FALSE(p->input->WasControlPressed());
    }
}

// Another client's XTest keys stand for the user's keyboard: the program
// hears them as it would hear a real one.
class CtrlTapTest : public X11Test {
  protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A connection of its own makes these keys come from a different client than the
        // program's, which is how they count as the user's.
        peer = XOpenDisplay(nullptr);
        ASSERT_NE(peer, nullptr);
        p->input->WasControlPressed(); // forget whatever came before the test
    }
    void TearDown() override {
        if (peer) {
            // Key state lives in the server, so a Ctrl left down by a test that stopped early
            // would still be held in the next one.
            Key(XK_Control_L, false);
            XCloseDisplay(peer);
        }
    }
    // Synced: the server has handled the key when this returns.
    void Key(KeySym sym, bool down) {
        const KeyCode code = XKeysymToKeycode(peer, sym);
        // Xlib returns 0, which is no valid key code, when the keyboard map has no key for the
        // symbol.
        ASSERT_NE(code, 0) << XKeysymToString(sym);
        XTestFakeKeyEvent(peer, code, down ? True : False, CurrentTime);
        XSync(peer, False);
    }
    void Tap(KeySym sym) {
        Key(sym, true);
        Key(sym, false);
    }

    Display* peer = nullptr;
};

TEST_F(CtrlTapTest, PressSinceThePreviousQueryIsSeenOnce) {
    // A step runs its action and then makes one query. The query uses up the press it reports, so
    // each expected value depends on the steps before it.
    struct Step {
        std::function<void()> between; // before the query
        bool pressed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const auto nothing = [] {};
    // Sends the same four key events as the zoom reset, through the program's own input object and
    // not through the peer.
    const auto zoomResetKeys = [&] {
        p->input->SetKey(platform::Key::Control, true);
        p->input->SetKey(platform::Key::Digit0, true);
        p->input->SetKey(platform::Key::Digit0, false);
        p->input->SetKey(platform::Key::Control, false);
    };
    // Each case ends with a query that must be false, so no press carries over into the next. In
    // the held case the second query is true with no new press, because the key is still down.
    const Case cases[] = {
        {"left Ctrl tap", {{[&] { Tap(XK_Control_L); }, true}, {nothing, false}}},
        {"right Ctrl tap", {{[&] { Tap(XK_Control_R); }, true}, {nothing, false}}},
        {"two taps",
         {{[&] {
               Tap(XK_Control_L);
               Tap(XK_Control_R);
           },
           true},
          {nothing, false}}},
        {"held over two queries",
         {{[&] { Key(XK_Control_L, true); }, true},
          {nothing, true},
          {[&] { Key(XK_Control_L, false); }, false}}},
        {"another key", {{[&] { Tap(XK_a); }, false}}},
        // The program's own keys are not the user's, and do not hide the user's.
        {"the program's Ctrl+0", {{zoomResetKeys, false}, {nothing, false}}},
        {"Ctrl+0 then a tap",
         {{[&] {
               zoomResetKeys();
               Tap(XK_Control_L);
           },
           true},
          {nothing, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].between();
            EXPECT_EQ(p->input->WasControlPressed(), c.steps[i].pressed) << "query " << i;
        }
    }
}

// Another client's XTest presses stand for the user's hand, where the pointer
// is; the program's own presses, through the same XTest device, never count.
TEST_F(CtrlTapTest, TheUsersPrimaryPressesAreHeardWhereTheyHappenedAndOwnOnesNot) {
    p->input->TakeUserPrimaryPresses(); // the listener starts listening
    const auto userClick = [&](int x, int y, unsigned int button) {
        XTestFakeMotionEvent(peer, DefaultScreen(peer), x, y, CurrentTime);
        XTestFakeButtonEvent(peer, button, True, CurrentTime);
        XTestFakeButtonEvent(peer, button, False, CurrentTime);
        XSync(peer, False);
    };
    // Goes through the program's input object, so these presses must never be heard, although they
    // use the same button as the user's.
    const auto ownClick = [&](int x, int y) {
        p->input->MoveTo({x, y});
        p->input->SetButton(platform::MouseButton::Left, true);
        p->input->SetButton(platform::MouseButton::Left, false);
    };
    std::vector<Point> heard;
    // Appends what each take returns until the total is reached, since presses may arrive spread
    // over several takes.
    const auto hearUntil = [&](std::size_t count) {
        WaitFor([&] {
            for (const Point at : p->input->TakeUserPrimaryPresses()) {
                heard.push_back(at);
            }
            return heard.size() >= count;
        });
    };

    // The pointer is asked when the press is heard: a hand rests a moment.
    const auto rest = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    userClick(120, 130, 1);
    // The press has to be heard before the next line moves the pointer; otherwise it could be
    // placed at (300, 310) instead of (120, 130).
    hearUntil(1);
    ownClick(300, 310);
    rest();
    userClick(140, 150, 3); // the secondary button
    rest();
    ownClick(320, 330);
    rest();
    userClick(160, 170, 1);
    hearUntil(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // anything late comes too
    for (const Point at : p->input->TakeUserPrimaryPresses()) {
        heard.push_back(at);
    }
    // Of five clicks only two may remain: both of the program's own and the one with button 3 must
    // be missing.
    EXPECT_EQ(heard, (std::vector<Point>{{120, 130}, {160, 170}}));
}

TEST_F(CtrlTapTest, TapTurnsOnTheCursorZoomAtTheNextScan) {
    Context ctx;
    // Set before composing, because ComposeScreen draws from the same templates object that the
    // game screen is given through ctx.
    ctx.Templates.SetFolder(DefaultPackFolder());
    ScreenSpec spec;
    spec.phase = 4;
    spec.present = {25};
    const Image picture = ComposeScreen(ctx.Templates, spec);
    const std::string bmp = ScratchFolder() + "/practice.bmp";
    ASSERT_TRUE(SaveBitmapFile(picture, bmp));
    TestWindow window({"--undecorated", "--bmp", bmp, "--title", "practice", "--geometry",
                       Geometry(picture.width(), picture.height(), 0, 0)});
    ASSERT_TRUE(Managed(window.id()));

    GameScreen game(ctx, *p->desktop, *p->screen, *p->input, *p->clock);
    game.questionsLoaded = true;
    p->input->MoveTo({400, 300});
    // Until the window has painted and the scan has searched the sector it is in.
    ASSERT_TRUE(WaitFor([&] {
        game.ScanScreen();
        return ctx.GameLocated;
    }));
    ASSERT_EQ(ctx.GamePhase, 4);
    // Makes sure the zoom is off beforehand, so that the change seen below comes from the tap.
    ASSERT_FALSE(ctx.CursorZoomActive);

    Tap(XK_Control_L);
    // One scan without waiting is enough: Tap returns only after the server has handled the key.
    game.ScanScreen();
    EXPECT_TRUE(ctx.CursorZoomActive);
    EXPECT_EQ(ctx.CursorSnapshot.width(), 76);
    EXPECT_EQ(ctx.CursorSnapshot.height(), 64);

    // No new tap came before this scan, so the zoom ends and its snapshot is dropped.
    game.ScanScreen();
    EXPECT_FALSE(ctx.CursorZoomActive);
    EXPECT_TRUE(ctx.CursorSnapshot.empty());
}

} // namespace
