#pragma once
// What a test window records, read back the same way on every system: its
// log file holds one event a line ("ready <id in hex>", "press ...", ...),
// and tests poll it until the events they wait for are there.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_id.h"

// Polls `done` every pollMs for up to timeoutMs; true once it held.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000, int pollMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return done();
}

// The file's lines without their line ends ("\n" or "\r\n"); none when it
// cannot be read yet.
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The lines starting with `kind` and a space.
inline std::vector<std::string> EventLines(const std::vector<std::string>& lines,
                                           const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line.rfind(kind + " ", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// Waits up to timeoutMs for the window's "ready" line; its window id, or
// kNoWindow when it never came.
inline WindowId WaitForReadyWindow(const std::filesystem::path& log, int timeoutMs) {
    WindowId id = kNoWindow;
    WaitFor(
        [&] {
            const auto ready = EventLines(FileLines(log), "ready");
            if (!ready.empty()) {
                id = std::stoull(ready.front().substr(6), nullptr, 16);
            }
            return id != kNoWindow;
        },
        timeoutMs);
    return id;
}
