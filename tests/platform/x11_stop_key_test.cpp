// The stop key on a real X server: the chord typed by another client's XTest
// keys reaches it, with or without Caps Lock, once a press; a chord another
// client holds is refused with the reason; "none" lets the chord go.

#include <gmock/gmock.h>

#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/x11/x11_backend.h"
// After the backend's Xlib.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using platform::KeyChord;
using platform::ParseKeyChord;
using platform::StopKey;

constexpr int kWaitMs = 2000;
constexpr int kPollMs = 20;

// The user's hand: keys pressed in order and released in reverse, through a
// connection of the test's own.
void Type(Display* hand, std::initializer_list<KeySym> keys) {
    for (const KeySym k : keys) {
        XTestFakeKeyEvent(hand, XKeysymToKeycode(hand, k), True, CurrentTime);
    }
    std::vector<KeySym> reversed(keys);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        XTestFakeKeyEvent(hand, XKeysymToKeycode(hand, *it), False, CurrentTime);
    }
    XSync(hand, False);
}

// Whether the key reports a press within kWaitMs.
bool PressedSoon(StopKey& key) {
    for (int waitedMs = 0; waitedMs < kWaitMs; waitedMs += kPollMs) {
        if (key.TakePressed()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
}

struct Hand {
    Hand() : display(XOpenDisplay(nullptr)) {}
    ~Hand() {
        if (display) {
            XCloseDisplay(display);
        }
    }
    Display* display;
};

std::unique_ptr<StopKey> MakeKey() {
    std::string problem;
    auto key = platform::x11::MakeStopKey(problem);
    EXPECT_TRUE(key) << problem;
    return key;
}

} // namespace

TEST(X11StopKey, TheChordTypedElsewhereIsSeenOnceAPress) {
    Hand hand;
    ASSERT_NE(hand.display, nullptr);
    auto key = MakeKey();
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->Register(*ParseKeyChord("Ctrl+Alt+S")));

    for (const bool capsLock : {false, true}) {
        SCOPED_TRACE(capsLock ? "Caps Lock on" : "Caps Lock off");
        if (capsLock) {
            Type(hand.display, {XK_Caps_Lock});
        }
        Type(hand.display, {XK_Control_L, XK_Alt_L, XK_s});
        EXPECT_TRUE(PressedSoon(*key));
        EXPECT_FALSE(key->TakePressed()) << "one press counts once";
        if (capsLock) {
            Type(hand.display, {XK_Caps_Lock});
        }
    }
    // Another chord, or the letter alone, is not the stop key.
    Type(hand.display, {XK_Control_L, XK_Alt_L, XK_d});
    Type(hand.display, {XK_s});
    EXPECT_FALSE(PressedSoon(*key));

    // "none" lets the chord go: nothing reaches the key any more.
    ASSERT_TRUE(key->Register(*ParseKeyChord("none")));
    Type(hand.display, {XK_Control_L, XK_Alt_L, XK_s});
    EXPECT_FALSE(PressedSoon(*key));
}

TEST(X11StopKey, AChordAnotherClientHoldsIsRefusedWithTheReason) {
    const KeyChord chord = *ParseKeyChord("Ctrl+Alt+S");
    Hand other;
    ASSERT_NE(other.display, nullptr);
    const Window root = DefaultRootWindow(other.display);
    const KeyCode s = XKeysymToKeycode(other.display, XK_s);
    XGrabKey(other.display, s, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    XSync(other.display, False);

    auto key = MakeKey();
    ASSERT_TRUE(key);
    std::string error;
    EXPECT_FALSE(key->Register(chord, &error));
    EXPECT_EQ(error, "Ctrl+Alt+S is taken by another program");

    // Once the other program lets go, the chord is ours.
    XUngrabKey(other.display, s, ControlMask | Mod1Mask, root);
    XSync(other.display, False);
    EXPECT_TRUE(key->Register(chord, &error));
}
