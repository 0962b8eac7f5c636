/*
 * Runs a program by CreateProcessW with its streams redirected to files, then waits and returns
 * their text and the exit code. The arguments are joined into one command line, quoted so that the
 * child's parser splits them again as they were. The handles live in an inner scope that ends
 * before the files are read back.
 */
#include <windows.h>

#include <filesystem>

#include "tests/util/run_program.h"
#include "tests/util/test_support.h"
#include "util/windows_text.h"

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring Quote(const std::wstring& arg) {
    // Unquoted, an empty argument would vanish from the command line, so it is quoted as well.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special to the parser only before a quote: one backslash and a quote
        // become three backslashes and a quote, while the backslash in a b\c stays single.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Drops a carriage return only when a line feed follows it; a lone one stays.
std::string TextMode(std::string bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            text += bytes[i];
        }
    }
    return text;
}

// Closes its handle at the end of scope; copying is barred because two owners would close it
// twice. CreateFileW reports failure as INVALID_HANDLE_VALUE, which must not be closed.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE && h_ != nullptr) {
            CloseHandle(h_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(WidenUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, int timeoutMs) {
    ProgramRun run;
    const std::string exe =
        std::filesystem::path(program).has_extension() ? program : program + ".exe";
    TempFolder streams;
    {
        Handle in(Inheritable("NUL", GENERIC_READ, OPEN_EXISTING));
        Handle out(Inheritable(streams.File("out.txt"), GENERIC_WRITE, CREATE_ALWAYS));
        Handle err(Inheritable(streams.File("err.txt"), GENERIC_WRITE, CREATE_ALWAYS));
        std::wstring commandLine = Quote(WidenUtf8(exe));
        for (const std::string& a : args) {
            commandLine += L" " + Quote(WidenUtf8(a));
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION process{};
        const std::wstring wideExe = WidenUtf8(exe);
        const std::wstring wideFolder = WidenUtf8(folder);
        // CreateProcessW may write into the command line, so it gets the string's own buffer, not
        // a constant one.
        if (CreateProcessW(wideExe.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, folder.empty() ? nullptr : wideFolder.c_str(),
                           &startup, &process)) {
            Handle thread(process.hThread);
            Handle child(process.hProcess);
            DWORD code = 0;
            const DWORD waitMs = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : INFINITE;
            if (WaitForSingleObject(child.get(), waitMs) == WAIT_OBJECT_0) {
                if (GetExitCodeProcess(child.get(), &code)) {
                    run.status = static_cast<int>(code);
                }
            } else {
                // TerminateProcess can return before the process is gone, so the second wait makes
                // sure it has ended before the output is read. The code 1 is not fetched, and the
                // status stays -1.
                TerminateProcess(child.get(), 1);
                WaitForSingleObject(child.get(), INFINITE);
            }
        }
    }
    // What a reader in text mode sees: the C runtime ends lines with "\r\n".
    run.out = TextMode(streams.Read("out.txt"));
    run.err = TextMode(streams.Read("err.txt"));
    return run;
}
