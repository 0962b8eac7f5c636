#pragma once
// Helpers of the X11 tests: test windows in child processes, waiting for the
// window manager, and the platform opened on the test display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/hand_tick_clock.h"
#include "tests/platform/test_window_log.h"
// Xlib's macros last: they clash with names in the test framework.
#include <X11/Xlib.h>

extern char** environ;

// A private folder for this test process's scratch files, made on first use
// and removed when the process ends.
inline const std::string& ScratchFolder() {
    struct Folder {
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "velmora-x11-XXXXXX").string();
            path = mkdtemp(pattern.data()) ? pattern : "/nonexistent";
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

// Runs a program and returns its exit status, stdout and stderr.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline RunResult RunProgram(std::vector<std::string> args) {
    static int counter = 0;
    const std::string base = ScratchFolder() + "/run-" + std::to_string(counter++);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (base + ".out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (base + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::filesystem::remove(path);
        return s.str();
    };
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    return r;
}

// One velmora-test-window process; killed when this object goes.
class TestWindow {
  public:
    explicit TestWindow(std::vector<std::string> args) {
        static int counter = 0;
        out_ = ScratchFolder() + "/window-" + std::to_string(counter++);
        args.insert(args.begin(), {VELMORA_TEST_WINDOW, "--out", out_});
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start the test window";
            pid_ = 0;
            return;
        }
        id_ = WaitForReadyWindow(out_, 15000);
        if (id_ == kNoWindow) {
            ADD_FAILURE() << "the test window never became ready";
        }
    }
    ~TestWindow() { Close(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void Close() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
        std::error_code ec;
        std::filesystem::remove(out_, ec);
    }

    WindowId id() const { return id_; }
    std::vector<std::string> Lines() const { return FileLines(out_); }
    // The recorded lines starting with `kind` and a space.
    std::vector<std::string> Events(const std::string& kind) const {
        return EventLines(Lines(), kind);
    }

  private:
    pid_t pid_ = 0;
    WindowId id_ = kNoWindow;
    std::string out_;
};

// Where the client area of a window starts on the screen.
inline Point ClientOrigin(WindowId id) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return {};
    }
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(d, static_cast<Window>(id), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XCloseDisplay(d);
    return {x, y};
}

inline std::string Geometry(int w, int h, int x, int y) {
    return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
}

class X11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        p = platform::OpenPlatform();
        if (!p->available()) {
            GTEST_SKIP() << p->problem;
        }
    }

    // The window manager must have let go of this test's windows: the next
    // test's client gets the same window ids, and a manager still holding a
    // closed window would dress the new one in its old frame.
    void TearDown() override {
        if (p && p->available()) {
            WaitFor([&] { return p->desktop->TopLevelWindows().empty(); }, 5000);
        }
    }

    // Waits until the window manager lists the window as a top-level one.
    bool Managed(WindowId id) {
        return WaitFor(
            [&] {
                for (const auto& w : p->desktop->TopLevelWindows()) {
                    if (w.id == id && w.visible) {
                        return true;
                    }
                }
                return false;
            },
            15000);
    }

    std::unique_ptr<platform::Platform> p;
};
