/*
 * Gives the Windows program its browser and document launches and its bug report dialog. The
 * dialog keeps one heap-allocated state, holding the facts, in its DWLP_USER slot from
 * WM_INITDIALOG until WM_NCDESTROY. The report text itself is not stored: showing, copying and
 * saving each compose it again from the description box and those facts. Text inside the program
 * is UTF-8 with '\n' line ends, and it is converted on the way to and from the controls.
 */
#include "winapp/support.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <memory>

#include "settings/config.h"
#include "util/file_io.h"
#include "util/log.h"
#include "util/web_address.h"
#include "util/windows_text.h"
#include "winapp/resource_ids.h"

namespace {

const Logger kLog("support");

// ShellExecute answers a number above 32 when a program took the request.
constexpr INT_PTR kShellExecuteOk = 32;

// The report in the edit control wants Windows line ends.
std::wstring WithCrLf(const std::string& text) {
    // Input must carry bare '\n' ends, since an existing "\r\n" would become "\r\r\n". "a\nb"
    // turns into "a\r\nb". The reserve allows for one line end per 16 bytes, so 1600 bytes reserve
    // 1700; denser text just makes the string grow.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return WidenUtf8(out);
}

std::string ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(control);
    // The reported length leaves out the terminating null that GetWindowTextW writes, so the
    // buffer has one element more and the resize below drops it again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    std::string narrow = NarrowUtf16(text);
    // Back to the program's own '\n' line ends.
    std::string out;
    out.reserve(narrow.size());
    for (char c : narrow) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

struct BugReportState {
    play::BugReportFacts facts;
};

std::string ReportText(HWND dialog, const BugReportState& state) {
    return play::ComposeBugReport(ControlText(dialog, IDC_REPORT_DESCRIPTION), state.facts);
}

void ShowReport(HWND dialog, const BugReportState& state) {
    SetDlgItemTextW(dialog, IDC_REPORT_TEXT, WithCrLf(ReportText(dialog, state)).c_str());
}

// Puts the report on the clipboard with Windows line ends, as the edit control shows it.
void CopyReport(HWND dialog, const BugReportState& state) {
    const std::wstring text = WithCrLf(ReportText(dialog, state));
    if (!OpenClipboard(dialog)) {
        kLog.warning("the clipboard is busy; the report was not copied");
        return;
    }
    EmptyClipboard();
    // The size counts the terminating null that CF_UNICODETEXT requires: 10 characters take 11 * 2
    // = 22 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            // On success the system owns the memory, and freeing it here would corrupt the
            // clipboard. Only a refused block is still ours to free.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void SaveReport(HWND dialog, const BugReportState& state) {
    // The buffer goes in as the suggested name and comes back as the chosen path.
    wchar_t file[MAX_PATH] = L"velmora-bug-report.txt";
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = dialog;
    chooser.lpstrFile = file;
    chooser.nMaxFile = MAX_PATH;
    chooser.lpstrFilter = L"Text files\0*.txt\0All files\0*.*\0";
    chooser.lpstrDefExt = L"txt";
    chooser.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // Cancelling also answers zero here, so this return shows no message.
    if (!GetSaveFileNameW(&chooser)) {
        return;
    }
    const std::string path = NarrowUtf16(file);
    // The text is composed only after the dialog closes, and it is written without WithCrLf, so
    // composed '\n' ends are handed over unchanged. A result that tests true carries the error
    // text.
    if (auto error = ReplaceFileContents(path, ReportText(dialog, state))) {
        kLog.warning("the bug report could not be saved to " + path + ": " + *error);
        MessageBoxW(dialog, WidenUtf8("The report could not be saved: " + *error).c_str(),
                    WidenUtf8(kBugReportTitle).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    kLog.info("bug report saved to " + path);
}

INT_PTR CALLBACK BugReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, yet messages can arrive before that; hence
    // the check under WM_COMMAND.
    auto* state = reinterpret_cast<BugReportState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        ShowReport(dialog, *reinterpret_cast<BugReportState*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (!state) {
            return FALSE;
        }
        switch (LOWORD(wParam)) {
        case IDC_REPORT_DESCRIPTION:
            // Each edit of the description rebuilds the whole report, so the preview keeps up with
            // the typing.
            if (HIWORD(wParam) == EN_CHANGE) {
                ShowReport(dialog, *state);
            }
            return TRUE;
        case IDC_REPORT_COPY:
            CopyReport(dialog, *state);
            return TRUE;
        case IDC_REPORT_SAVE:
            SaveReport(dialog, *state);
            return TRUE;
        case IDCANCEL:
            // The dialog is modeless, so it ends with DestroyWindow; EndDialog is for modal ones.
            DestroyWindow(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    // The last message a window gets, so no later handler needs the state. Deleting it any earlier
    // would leave the slot dangling for messages still to come.
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// The settings file is read anew on each call, so nothing is cached between calls.
SupportAddresses LoadAddresses(const std::string& iniPath) {
    return LoadSupportAddresses(CConfig(iniPath));
}

bool OpenWebAddress(const std::string& address, const std::string& what) {
    // This check has to come before ShellExecuteW, which would just as readily open a file or
    // start a program.
    if (!IsWebAddress(address)) {
        kLog.warning("refused to open \"" + address + "\" for " + what +
                     ": only http and https addresses are opened");
        return false;
    }
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, L"open", WidenUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The limit itself counts as failure: 32 is refused, 33 is success.
    if (result <= kShellExecuteOk) {
        kLog.warning("no browser took " + address + " (" + what + ")");
        return false;
    }
    return true;
}

bool OpenLocalDocument(const std::string& path) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WidenUtf8(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= kShellExecuteOk) {
        kLog.warning("no program opened " + path);
        return false;
    }
    return true;
}

HWND ShowBugReport(HINSTANCE instance, HWND owner, play::BugReportFacts facts) {
    auto state = std::make_unique<BugReportState>();
    state->facts = std::move(facts);
    // The state pointer travels as the lParam of WM_INITDIALOG, where BugReportProc stores it and
    // fills in the first report before this call returns.
    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_BUG_REPORT), owner,
                                     &BugReportProc, reinterpret_cast<LPARAM>(state.get()));
    if (!window) {
        kLog.error("the bug report window could not be made");
        return nullptr;
    }
    // The window owns its state from now on and frees it when destroyed.
    state.release();
    SetWindowTextW(window, WidenUtf8(kBugReportTitle).c_str());
    ShowWindow(window, SW_SHOW);
    return window;
}
