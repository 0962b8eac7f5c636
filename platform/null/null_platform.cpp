// A platform without a window system: no windows, black captures, input
// dropped. The program keeps running and says why it sees nothing.

#include "platform/platform.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class NullDesktop : public Desktop {
  public:
    std::vector<WindowInfo> TopLevelWindows() override { return {}; }
    std::optional<WindowInfo> Describe(WindowId) override { return std::nullopt; }
    bool IsLive(WindowId) override { return false; }
    WindowId DesktopWindow() override { return kNoWindow; }
    WindowId ForegroundWindow() override { return kNoWindow; }
    bool Activate(WindowId) override { return false; }
    WindowId WindowAtPoint(Point) override { return kNoWindow; }
    // The id comes back unchanged, since there is no parent to climb to; kNoWindow stays
    // kNoWindow.
    WindowId TopLevelAncestor(WindowId window) override { return window; }
    bool ResizeKeepingPosition(WindowId, int, int) override { return false; }
    std::vector<WindowInfo> Descendants(WindowId) override { return {}; }
};

class NullScreen : public Screen {
  public:
    Image Capture(const Rect& r) override {
        // The rectangle is inclusive, so x2 equal to x1 is still one pixel wide and gets a
        // picture; only x2 below x1, or y2 below y1, gives the empty Image.
        return r.x2 < r.x1 || r.y2 < r.y1 ? Image() : Image(r.width(), r.height());
    }
    void DrawFrameOnWindow(WindowId, const Rect&, Colour) override {}
};

class NullInput : public Input {
  public:
    void MoveTo(Point) override {}
    void SetButton(MouseButton, bool) override {}
    void SetKey(Key, bool) override {}
    // No position at all, rather than 0,0, which a caller could not tell from a real pointer in
    // the corner.
    std::optional<Point> PointerPosition() override { return std::nullopt; }
    bool IsButtonHeld(MouseButton) override { return false; }
    bool WasControlPressed() override { return false; }
    std::vector<Point> TakeUserPrimaryPresses() override { return {}; }
    bool ButtonsSwapped() override { return false; }
    ScreenSize GetScreenSize() override { return {}; }
};

class NullHintOverlay : public HintOverlay {
  public:
    void ShowRing(Point, int) override {}
    void Hide() override {}
    // Stays false even after ShowRing, because no ring is ever drawn.
    bool Visible() const override { return false; }
};

// Nothing can press a key here, so any chord is free and never pressed.
class NullStopKey : public StopKey {
  public:
    // Leaves *error untouched, as no chord is refused.
    bool Register(const KeyChord&, std::string*) override { return true; }
    bool TakePressed() override { return false; }
};

class SteadyClock : public Clock {
  public:
    void SleepMs(int delayMs) override {
        // A zero or negative delay returns at once without giving up the thread.
        if (delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }
    }
    std::uint32_t TickMs() override {
        using namespace std::chrono;
        // The cast keeps the low 32 bits, which makes the count wrap at 2^32. Unsigned subtraction
        // still gives the right interval across the wrap: from 4294967290 to 5 is 11 ms.
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

} // namespace

std::unique_ptr<StopKey> MakeNullStopKey() {
    return std::make_unique<NullStopKey>();
}

std::unique_ptr<Clock> MakeSteadyClock() {
    return std::make_unique<SteadyClock>();
}

// Fills every pointer of the Platform, so callers can use the members without null checks;
// waylandSession keeps its default of false.
std::unique_ptr<Platform> OpenNullPlatform(std::string problem) {
    auto p = std::make_unique<Platform>();
    p->desktop = std::make_unique<NullDesktop>();
    p->screen = std::make_unique<NullScreen>();
    p->input = std::make_unique<NullInput>();
    p->clock = std::make_unique<SteadyClock>();
    p->overlay = std::make_unique<NullHintOverlay>();
    p->stopKey = MakeNullStopKey();
    // An empty reason is replaced because available() tests for an empty `problem`, and this
    // platform would otherwise report itself as available.
    p->problem = problem.empty() ? "no window system" : std::move(problem);
    return p;
}

} // namespace platform
