// The stop key on X11: a passive grab of the chord on the root window, on a
// connection of its own so its key events never mix with the backend's.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <string>

#include "platform/x11/x11_backend.h"
#include "util/log.h"

namespace platform::x11 {

namespace {

const Logger kLog("platform");

// The grab must hold whatever lock keys are on: Caps Lock, Num Lock, both.
constexpr std::array<unsigned int, 4> kLockCombinations = {0, LockMask, Mod2Mask,
                                                           LockMask | Mod2Mask};

// A function key wins over a character, so F5 gives XK_F1 + 4. Letters map to the lower-case
// keysyms, and anything else in key is taken for a digit: '7' gives XK_0 + 7. Register checks
// HasKey first, so a chord without a key does not get here.
KeySym KeySymOf(const KeyChord& chord) {
    if (chord.functionKey != 0) {
        return XK_F1 + static_cast<KeySym>(chord.functionKey - 1);
    }
    if (chord.key >= 'A' && chord.key <= 'Z') {
        return XK_a + static_cast<KeySym>(chord.key - 'A');
    }
    return XK_0 + static_cast<KeySym>(chord.key - '0');
}

unsigned int ModifiersOf(const KeyChord& chord) {
    return (chord.ctrl ? ControlMask : 0u) | (chord.alt ? Mod1Mask : 0u) |
           (chord.shift ? ShiftMask : 0u);
}

// Holds at most one chord at a time; a keyCode_ of 0 means that nothing is grabbed. The
// destructor's body runs before display_ is destroyed, so Ungrab still has its connection.
class X11StopKey : public StopKey {
  public:
    explicit X11StopKey(DisplayPtr display) : display_(std::move(display)) {
        // Held keys repeat as presses without releases between them.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display_.get(), True, &supported);
    }
    ~X11StopKey() override { Ungrab(); }

    // The earlier chord is released first, even when the new one then fails. A chord without a key
    // is a success that leaves no stop key set.
    bool Register(const KeyChord& chord, std::string* error) override {
        Ungrab();
        if (!HasKey(chord)) {
            return true;
        }
        Display* d = display_.get();
        const KeyCode code = XKeysymToKeycode(d, KeySymOf(chord));
        if (code == 0) {
            return Fail("the keyboard has no key for " + FormatKeyChord(chord), error);
        }
        const Window root = DefaultRootWindow(d);
        bool taken = false;
        {
            // XGrabKey does not return a conflict; it arrives later as an X error. So the trap is
            // asked once, after the grabs for all lock combinations.
            ErrorTrap trap(d);
            for (const unsigned int locks : kLockCombinations) {
                XGrabKey(d, code, ModifiersOf(chord) | locks, root, False, GrabModeAsync,
                         GrabModeAsync);
            }
            taken = trap.Failed();
        }
        // Stored before the outcome is looked at: Ungrab does nothing while keyCode_ is 0, and
        // after a conflict it has to release the combinations that were granted.
        keyCode_ = code;
        modifiers_ = ModifiersOf(chord);
        if (taken) {
            Ungrab();
            return Fail(FormatKeyChord(chord) + " is taken by another program", error);
        }
        kLog.info("stop key " + FormatKeyChord(chord));
        return true;
    }

    // Empties the event queue without blocking, so several presses since the last call answer as a
    // single true.
    bool TakePressed() override {
        Display* d = display_.get();
        bool pressed = false;
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == KeyPress && keyCode_ != 0 && event.xkey.keycode == keyCode_) {
                pressed = true;
            }
        }
        return pressed;
    }

  private:
    void Ungrab() {
        if (keyCode_ == 0) {
            return;
        }
        Display* d = display_.get();
        ErrorTrap trap(d);
        for (const unsigned int locks : kLockCombinations) {
            XUngrabKey(d, keyCode_, modifiers_ | locks, DefaultRootWindow(d));
        }
        keyCode_ = 0;
        modifiers_ = 0;
        // Xlib buffers requests; this sends the releases to the server now and not with some later
        // call.
        XFlush(d);
    }

    static bool Fail(const std::string& why, std::string* error) {
        kLog.warning("no stop key: " + why);
        if (error) {
            *error = why;
        }
        return false;
    }

    DisplayPtr display_;
    KeyCode keyCode_ = 0;
    unsigned int modifiers_ = 0;
};

} // namespace

// Opens the default display again and hands that connection to the key. On failure the answer is
// null and problem says why; on success problem is left alone.
std::unique_ptr<StopKey> MakeStopKey(std::string& problem) {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        problem = "the X display cannot be opened a second time for the stop key";
        return nullptr;
    }
    return std::make_unique<X11StopKey>(std::move(display));
}

} // namespace platform::x11
