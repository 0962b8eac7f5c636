#pragma once
// Helpers of the Win32 tests: test windows in child processes, programs run
// beside the test, and the platform opened on the desktop.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_backend.h"
#include "tests/platform/test_window_log.h"

// The folder of the running test program, where the helper programs lie.
inline std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// A private folder for this process's scratch files, removed at its end.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            path = std::filesystem::temp_directory_path() /
                   ("velmora-win32-" + std::to_string(GetCurrentProcessId()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

struct HandleCloser {
    void operator()(HANDLE h) const {
        if (h && h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
};
using HandlePtr = std::unique_ptr<void, HandleCloser>;

inline std::wstring Quoted(const std::wstring& arg) {
    return L"\"" + arg + L"\"";
}

// Starts a program with its output going to a file; the process handle.
inline HandlePtr Start(const std::filesystem::path& program, const std::vector<std::wstring>& args,
                       const std::filesystem::path& out = {}) {
    std::wstring line = Quoted(program.wstring());
    for (const auto& a : args) {
        line += L" " + Quoted(a);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    HandlePtr outFile;
    if (!out.empty()) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        outFile.reset(CreateFileW(out.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = outFile.get();
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION pi{};
    // Wine once refused a start in a fresh session beside other tests; a
    // second try a moment later is cheap, and the error is kept for the log.
    constexpr int kStartTries = 3;
    constexpr DWORD kStartRetryMs = 500;
    for (int attempt = 1; attempt <= kStartTries; ++attempt) {
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, !out.empty(), 0, nullptr,
                           nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            return HandlePtr(pi.hProcess);
        }
        std::fprintf(stderr, "starting %s failed (error %lu, try %d of %d)\n",
                     program.string().c_str(), GetLastError(), attempt, kStartTries);
        Sleep(kStartRetryMs);
    }
    return nullptr;
}

// Runs a program to its end; its exit status and output.
struct RunResult {
    DWORD status = 255;
    std::string out;
};
inline RunResult RunProgram(const std::filesystem::path& program,
                            const std::vector<std::wstring>& args) {
    static int counter = 0;
    const auto out = ScratchFolder() / ("run-" + std::to_string(counter++) + ".out");
    RunResult r;
    {
        HandlePtr process = Start(program, args, out);
        if (!process || WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "cannot run " << program.string();
            return r;
        }
        GetExitCodeProcess(process.get(), &r.status);
    }
    for (const auto& line : FileLines(out)) {
        r.out += line + "\n";
    }
    return r;
}

// One velmora-test-window process; closed when this object goes.
class TestWindow {
  public:
    explicit TestWindow(std::vector<std::wstring> args) {
        static int counter = 0;
        out_ = ScratchFolder() / ("window-" + std::to_string(counter++) + ".txt");
        args.insert(args.begin(), {L"--out", out_.wstring()});
        process_ = Start(ProgramFolder() / "velmora-test-window.exe", args);
        if (!process_) {
            ADD_FAILURE() << "cannot start the test window";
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

    // Closes the window and waits for its process to end.
    void Close() {
        if (!process_) {
            return;
        }
        if (id_ != kNoWindow) {
            PostMessageW(platform::win32::ToHwnd(id_), WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), 5000);
        }
        process_.reset();
    }

    WindowId id() const { return id_; }
    std::vector<std::string> Lines() const { return FileLines(out_); }
    // The recorded lines starting with `kind` and a space.
    std::vector<std::string> Events(const std::string& kind) const {
        return EventLines(Lines(), kind);
    }

  private:
    HandlePtr process_;
    WindowId id_ = kNoWindow;
    std::filesystem::path out_;
};

class Win32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        p = platform::OpenPlatform();
        if (!p->available()) {
            GTEST_SKIP() << p->problem;
        }
    }
    std::unique_ptr<platform::Platform> p;
};
