#pragma once
// An in-memory desktop for tests: windows with pixels, stacking order,
// classes, titles, focus and minimised state, a virtual clock, and a record
// of every input event and wait it receives. Nothing here touches a display.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/screen_access.h"

namespace platform {

struct FakeInputEvent {
    enum class Kind { Move = 1, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::Move;
    Point point;                            // pointer position (screen) at the event
    MouseButton button = MouseButton::Left; // for button events
    Key key = Key::Control;                 // for key events
    std::uint32_t timeMs = 0;               // virtual clock at the event
};

class FakeDesktop : public Desktop, public Screen, public Input, public Clock {
  public:
    FakeDesktop(int screenWidth = 1920, int screenHeight = 1080);

    // A new top-level window on top of the stack. Its picture is `pixels`
    // when given (width x height), else filled with `fill`.
    WindowId AddWindow(WindowInfo info, Image pixels = {}, Colour fill = 0x808080);
    WindowId AddChild(WindowId parent, WindowInfo info);
    void RemoveWindow(WindowId window);
    void Raise(WindowId window);
    void SetForeground(WindowId window) { foreground_ = window; }
    // Direct access to change a window's state; null when unknown.
    WindowInfo* Info(WindowId window);
    Image* Pixels(WindowId window);
    void SetSwapped(bool swapped) { swapped_ = swapped; }
    void HoldButton(MouseButton button, bool held);
    // The user's Ctrl key, unlike the program's SetKey: a press is remembered
    // until the next WasControlPressed, so a tap between two calls is seen.
    void HoldControl(bool held);
    void TapControl() {
        HoldControl(true);
        HoldControl(false);
    }
    // The user's primary-button press at a screen point, unlike the
    // program's SetButton: kept until the next TakeUserPrimaryPresses.
    void PressUserPrimary(Point screen) { userPresses_.push_back(screen); }
    void SetScreenBackground(Colour colour) { background_ = colour; }
    // Monitors side by side within the screen (inclusive rectangles); an
    // empty list gives back the one monitor covering the screen.
    void SetMonitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }
    // The user's hand moves the pointer: not recorded as the program's input.
    void MoveUserPointer(Point screen) { pointer_ = screen; }
    // Runs after every wait has passed, with the wait's length: the user acting
    // in the middle of a gesture. Empty: nothing happens.
    void SetAfterSleep(std::function<void(int delayMs)> hook) { afterSleep_ = std::move(hook); }

    const std::vector<FakeInputEvent>& events() const { return events_; }
    const std::vector<int>& sleeps() const { return sleeps_; }
    struct Resize {
        WindowId window;
        int width;
        int height;
    };
    const std::vector<Resize>& resizes() const { return resizes_; }
    struct DrawnFrame {
        WindowId window;
        Rect rect;
        Colour pen;
    };
    const std::vector<DrawnFrame>& drawnFrames() const { return drawnFrames_; }
    void ClearRecords();
    void AdvanceMs(std::uint32_t ms) { nowMs_ += ms; }

    // Desktop
    std::vector<WindowInfo> TopLevelWindows() override;
    std::optional<WindowInfo> Describe(WindowId window) override;
    bool IsLive(WindowId window) override;
    WindowId DesktopWindow() override { return kDesktopId; }
    WindowId ForegroundWindow() override { return foreground_; }
    bool Activate(WindowId window) override;
    WindowId WindowAtPoint(Point screen) override;
    WindowId TopLevelAncestor(WindowId window) override;
    bool ResizeKeepingPosition(WindowId window, int width, int height) override;
    std::vector<WindowInfo> Descendants(WindowId window) override;
    // One monitor the size of the screen unless SetMonitors said otherwise.
    std::vector<Rect> Monitors() override;

    // Screen
    Image Capture(const Rect& screenRect) override;
    void DrawFrameOnWindow(WindowId window, const Rect& windowRect, Colour pen) override;

    // Input
    void MoveTo(Point screen) override;
    void SetButton(MouseButton button, bool down) override;
    void SetKey(Key key, bool down) override;
    std::optional<Point> PointerPosition() override { return pointer_; }
    bool IsButtonHeld(MouseButton button) override;
    bool WasControlPressed() override;
    std::vector<Point> TakeUserPrimaryPresses() override { return std::exchange(userPresses_, {}); }
    bool ButtonsSwapped() override { return swapped_; }
    ScreenSize GetScreenSize() override { return {screenWidth_, screenHeight_}; }

    // Clock
    void SleepMs(int delayMs) override;
    std::uint32_t TickMs() override { return nowMs_; }

    static constexpr WindowId kDesktopId = 1;

  private:
    struct Window {
        WindowInfo info;
        Image pixels;
        WindowId parent = kNoWindow;
    };
    bool Shown(const Window& w) const {
        return w.info.visible && !w.info.minimised && !w.info.offDesktop;
    }
    void Record(FakeInputEvent::Kind kind, MouseButton button = MouseButton::Left,
                Key key = Key::Control);

    int screenWidth_;
    int screenHeight_;
    std::vector<Rect> monitors_;
    Colour background_ = 0x000000;
    WindowId nextId_ = 0x100;
    std::map<WindowId, Window> windows_;
    std::vector<WindowId> stack_; // top-level windows, topmost first
    WindowId foreground_ = kNoWindow;
    Point pointer_{0, 0};
    std::map<MouseButton, bool> held_;
    bool controlHeld_ = false;
    bool controlPressed_ = false;    // by the user since the last WasControlPressed
    std::vector<Point> userPresses_; // since the last TakeUserPrimaryPresses
    bool swapped_ = false;
    std::uint32_t nowMs_ = 100000;
    std::vector<FakeInputEvent> events_;
    std::vector<int> sleeps_;
    std::function<void(int)> afterSleep_;
    std::vector<Resize> resizes_;
    std::vector<DrawnFrame> drawnFrames_;
};

} // namespace platform
