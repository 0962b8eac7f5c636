#pragma once
// What the Win32 tests read back: the button events a test window recorded,
// how far a capture is from the pattern the window paints, and the log
// lines written meanwhile.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "screen/image/image.h"
#include "tests/platform/win32/win32_fixture.h"
#include "tests/platform/win32/win32_pattern.h"
#include "util/log.h"

// One recorded "press" or "release" line.
struct ButtonEvent {
    std::string kind;
    std::string button;
    Point at;
};

// The window's presses and releases so far, oldest first.
inline std::vector<ButtonEvent> Buttons(const TestWindow& w) {
    std::vector<ButtonEvent> out;
    for (const auto& line : w.Lines()) {
        std::istringstream in(line);
        ButtonEvent e;
        in >> e.kind;
        if (e.kind != "press" && e.kind != "release") {
            continue;
        }
        in >> e.button >> e.at.x >> e.at.y;
        out.push_back(e);
    }
    return out;
}

// Pixels of `picture` whose colour is not the pattern's at (x + dx, y + dy),
// within the window's width x height.
inline int PatternMismatches(const Image& picture, int width, int height, Point offset = {}) {
    int wrong = 0;
    for (int y = 0; y < std::min(height, picture.height()); ++y) {
        for (int x = 0; x < std::min(width, picture.width()); ++x) {
            wrong += picture.pixel(x, y) != PatternAt(x + offset.x, y + offset.y);
        }
    }
    return wrong;
}

// Log lines ("tag: text") written while it lives.
class LogCapture {
  public:
    LogCapture() {
        logging::SetSink(
            [](LogLevel, std::string_view tag, std::string_view text, void* user) {
                static_cast<LogCapture*>(user)->lines.push_back(std::string(tag) + ": " +
                                                                std::string(text));
            },
            this);
    }
    ~LogCapture() { logging::SetSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // The lines holding `text`.
    int CountContaining(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;
};
