/*
 * Simulates a screen with its windows, mouse and keyboard in memory. Windows live in a map by id,
 * while a separate stacking list, topmost first, holds the top-level ones. Point lookups walk that
 * list from the front and captures paint it from the back, so both agree on which window is on
 * top. Input calls update the pointer and the held state, then log an event stamped with a clock
 * that sleeping advances. Resizes, sleeps and drawn frames are logged too, for the caller to
 * inspect.
 */
#include "platform/fake/fake_desktop.h"

#include <algorithm>

namespace platform {

FakeDesktop::FakeDesktop(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

// Gives the window a fresh id, overwriting the one in `info`, and puts it on top without making it
// the foreground window. An empty picture is replaced by a solid one of the window's size.
WindowId FakeDesktop::AddWindow(WindowInfo info, Image pixels, Colour fill) {
    const WindowId id = nextId_++;
    info.id = id;
    if (pixels.empty()) {
        pixels = Image(info.width, info.height);
        pixels.fill(fill);
    }
    windows_[id] = Window{std::move(info), std::move(pixels), kNoWindow};
    stack_.insert(stack_.begin(), id);
    return id;
}

// A child enters the map but not the stacking list, so captures, point lookups and TopLevelWindows
// pass over it.
WindowId FakeDesktop::AddChild(WindowId parent, WindowInfo info) {
    const WindowId id = nextId_++;
    info.id = id;
    windows_[id] = Window{std::move(info), Image(), parent};
    return id;
}

// Map and stacking list must change together: the walks over stack_ use windows_.at, which throws
// for an id that is gone.
void FakeDesktop::RemoveWindow(WindowId window) {
    windows_.erase(window);
    stack_.erase(std::remove(stack_.begin(), stack_.end(), window), stack_.end());
    if (foreground_ == window) {
        foreground_ = kNoWindow;
    }
}

void FakeDesktop::Raise(WindowId window) {
    auto it = std::find(stack_.begin(), stack_.end(), window);
    if (it != stack_.end()) {
        stack_.erase(it);
        stack_.insert(stack_.begin(), window);
    }
}

// The pointer leads into the stored record, so writes through it change the window itself; null
// for an unknown id.
WindowInfo* FakeDesktop::Info(WindowId window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second.info;
}

Image* FakeDesktop::Pixels(WindowId window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second.pixels;
}

// Changes the held state without logging an event, unlike SetButton.
void FakeDesktop::HoldButton(MouseButton button, bool held) {
    held_[button] = held;
}

void FakeDesktop::HoldControl(bool held) {
    controlHeld_ = held;
    if (held) {
        // Remembers the press after release, so a tap between two polls still reaches the next
        // WasControlPressed.
        controlPressed_ = true;
    }
}

// Empties the logs alone; windows, pointer, held state and clock carry on.
void FakeDesktop::ClearRecords() {
    events_.clear();
    sleeps_.clear();
    resizes_.clear();
    drawnFrames_.clear();
}

std::vector<WindowInfo> FakeDesktop::TopLevelWindows() {
    std::vector<WindowInfo> out;
    for (WindowId id : stack_) {
        out.push_back(windows_.at(id).info);
    }
    return out;
}

std::optional<WindowInfo> FakeDesktop::Describe(WindowId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        return std::nullopt;
    }
    return it->second.info;
}

bool FakeDesktop::IsLive(WindowId window) {
    return windows_.count(window) > 0;
}

bool FakeDesktop::Activate(WindowId window) {
    if (!IsLive(window)) {
        return false;
    }
    Raise(window);
    foreground_ = window;
    return true;
}

// Right and bottom edges are exclusive: a window at x 10 with width 5 covers 10 to 14. Where no
// window is hit, the desktop's id comes back, not kNoWindow.
WindowId FakeDesktop::WindowAtPoint(Point p) {
    for (WindowId id : stack_) {
        const Window& w = windows_.at(id);
        const Point o = w.info.origin;
        // Clicks, and so the window systems' point lookups, pass through overlays.
        if (Shown(w) && !w.info.clickThrough && p.x >= o.x && p.y >= o.y &&
            p.x < o.x + w.info.width && p.y < o.y + w.info.height) {
            return id;
        }
    }
    return kDesktopId;
}

// Climbs parent links until a window without parent; an unknown id comes back unchanged.
WindowId FakeDesktop::TopLevelAncestor(WindowId window) {
    auto it = windows_.find(window);
    while (it != windows_.end() && it->second.parent != kNoWindow) {
        window = it->second.parent;
        it = windows_.find(window);
    }
    return window;
}

bool FakeDesktop::ResizeKeepingPosition(WindowId window, int width, int height) {
    // Logged before the lookup, so requests for unknown windows show up too.
    resizes_.push_back({window, width, height});
    WindowInfo* info = Info(window);
    if (!info) {
        return false;
    }
    // Only the reported size changes; the picture keeps its own, and Capture paints by the
    // picture's size.
    info->width = width;
    info->height = height;
    return true;
}

std::vector<WindowInfo> FakeDesktop::Descendants(WindowId window) {
    std::vector<WindowInfo> out;
    for (const auto& [id, w] : windows_) {
        // Compares root windows, which finds children at any depth but requires `window` to be
        // top-level itself.
        if (id != window && w.parent != kNoWindow && TopLevelAncestor(id) == window) {
            out.push_back(w.info);
        }
    }
    return out;
}

std::vector<Rect> FakeDesktop::Monitors() {
    if (!monitors_.empty()) {
        return monitors_;
    }
    // Monitor rectangles include both edges, hence the -1: a width of 800 ends at x 799.
    return {Rect{0, 0, screenWidth_ - 1, screenHeight_ - 1}};
}

Image FakeDesktop::Capture(const Rect& r) {
    if (r.x2 < r.x1 || r.y2 < r.y1) {
        return Image();
    }
    Image out(r.width(), r.height());
    // Copies the part of a w x h picture placed at (ox, oy) on the screen that
    // lies on the screen and inside the requested rectangle, row by row.
    auto paste = [&](const Image* src, Colour fill, int ox, int oy, int w, int h) {
        // Clips to the picture, the screen and the request, all with inclusive ends. A picture 20
        // wide at ox -5, with a request starting at 0 and reaching far enough, gives x1 0 and x2
        // 14; copying then starts at source column 5 and takes 15 pixels, 45 bytes.
        const int x1 = std::max({ox, 0, r.x1});
        const int y1 = std::max({oy, 0, r.y1});
        const int x2 = std::min({ox + w - 1, screenWidth_ - 1, r.x2});
        const int y2 = std::min({oy + h - 1, screenHeight_ - 1, r.y2});
        for (int y = y1; y <= y2; ++y) {
            std::uint8_t* dst = out.row(y - r.y1) + 3 * (x1 - r.x1);
            if (src) {
                std::copy_n(src->row(y - oy) + 3 * (x1 - ox), 3 * (x2 - x1 + 1), dst);
                continue;
            }
            for (int x = x1; x <= x2; ++x, dst += 3) {
                // The highest of the three colour bytes goes first: 0x102030 is stored as 0x10,
                // 0x20, 0x30.
                dst[0] = static_cast<std::uint8_t>(fill >> 16);
                dst[1] = static_cast<std::uint8_t>(fill >> 8);
                dst[2] = static_cast<std::uint8_t>(fill);
            }
        }
    };
    paste(nullptr, background_, 0, 0, screenWidth_, screenHeight_);
    // Bottom to top, so that the topmost window shows.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const Window& w = windows_.at(*it);
        if (Shown(w)) {
            paste(&w.pixels, 0, w.info.origin.x, w.info.origin.y, w.pixels.width(),
                  w.pixels.height());
        }
    }
    return out;
}

void FakeDesktop::DrawFrameOnWindow(WindowId window, const Rect& windowRect, Colour pen) {
    // Only noted, not painted, so later captures do not show the frame.
    drawnFrames_.push_back({window, windowRect, pen});
}

void FakeDesktop::Record(FakeInputEvent::Kind kind, MouseButton button, Key key) {
    events_.push_back({kind, pointer_, button, key, nowMs_});
}

void FakeDesktop::MoveTo(Point screen) {
    // Must come before Record, which stamps the event with the current pointer position.
    pointer_ = screen;
    Record(FakeInputEvent::Kind::Move);
}

void FakeDesktop::SetButton(MouseButton button, bool down) {
    held_[button] = down;
    Record(down ? FakeInputEvent::Kind::ButtonDown : FakeInputEvent::Kind::ButtonUp, button);
}

void FakeDesktop::SetKey(Key key, bool down) {
    // Keeps IsControl-style polling in step with sent keys, but sets no lasting press: once
    // released, the key leaves nothing for WasControlPressed.
    if (key == Key::Control) {
        controlHeld_ = down;
    }
    Record(down ? FakeInputEvent::Kind::KeyDown : FakeInputEvent::Kind::KeyUp, MouseButton::Left,
           key);
}

bool FakeDesktop::WasControlPressed() {
    const bool pressed = controlHeld_ || controlPressed_;
    // Reading uses up the remembered press, while a key still held goes on reporting true.
    controlPressed_ = false;
    return pressed;
}

bool FakeDesktop::IsButtonHeld(MouseButton button) {
    // A button that was never set counts as released.
    auto it = held_.find(button);
    return it != held_.end() && it->second;
}

void FakeDesktop::SleepMs(int delayMs) {
    sleeps_.push_back(delayMs);
    // Zero and negative delays are logged but leave the clock alone.
    if (delayMs > 0) {
        nowMs_ += static_cast<std::uint32_t>(delayMs);
    }
    // Runs last, so the callback sees the advanced clock and can change the desktop before the
    // sleeper resumes.
    if (afterSleep_) {
        afterSleep_(delayMs);
    }
}

} // namespace platform
