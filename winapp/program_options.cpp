/*
 * Runs the modal options dialog and writes its values to the settings file. RunProgramOptions
 * keeps an OptionsDialog on its stack and passes its address to OptionsProc, which fills the
 * template's controls and then has BuildPages add a tab strip and a second page made in code. The
 * first page is mirrored in the shared state as the user edits, whereas the second is read from
 * its controls when it is saved. OK goes through Save, which checks the second page before it
 * writes anything, and the result tells the caller whether the dialog was cancelled, saved, or
 * closed with a failed write.
 */
#include "winapp/program_options.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "settings/config.h"
#include "settings/program_options_model.h"
#include "state/context.h"
#include "util/executable.h"
#include "util/log.h"
#include "util/windows_text.h"
#include "winapp/resource_ids.h"

namespace {

const Logger kLog("options");

// What one run of the dialog works on, reached through DWLP_USER. RunProgramOptions fills it by
// position, so a change in the order of the fields has to be made there too. The context and the
// setup are references and must outlive the dialog.
struct OptionsDialog {
    Context& ctx;
    const OptionsSetup& setup;
    // The first page's values as last read from or written to its controls; the "Always play
    // again" handler relies on them for the box's earlier state.
    options::OptionsValues values;
    // Means something only after the dialog closed with OK, when Save has set it.
    bool saved = true;
    // The second page as the file held it when the dialog opened.
    options::MoreValues moreLoaded;
    // Windows shown or hidden together by ShowPage. The dialog owns them; OK, Cancel and Default
    // are in neither list, so they stay visible on both pages.
    std::vector<HWND> firstPage;
    std::vector<HWND> morePage;
};

// The second page's rows, in dialog units, as the Qt dialog lays them out.
constexpr int kPageHeightDu = 125;
// Horizontal and vertical dialog units scale with the dialog's font, so these distances become
// pixels only in MakeControl.
constexpr int kMoreTopDu = 8;
constexpr int kFlagRowDu = 12;
constexpr int kFieldRowDu = 18;
constexpr int kLabelXDu = 13;
constexpr int kFieldXDu = 70;
// For labels, which nothing looks up by id.
constexpr int kNoId = -1;

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

int SliderPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0));
}

// Overwrites every first-page value from the controls, so a caller that needs an old value has to
// take it before the call.
void ControlsToValues(HWND dialog, options::OptionsValues& values) {
    values.alwaysOnTop = Checked(dialog, IDC_ALWAYS_ON_TOP);
    values.alwaysHint = Checked(dialog, IDC_ALWAYS_HINT);
    values.minimizeToTray = Checked(dialog, IDC_MINIMIZE_TO_TRAY);
    values.alwaysPlayAgain = Checked(dialog, IDC_ALWAYS_PLAY_AGAIN);
    values.playSoundOnStart = Checked(dialog, IDC_PLAY_SOUND_ON_START);
    // The index in the list is the value itself, so the entries must stay in the order of
    // options::kPlayTimes. With nothing selected the index is CB_ERR, -1.
    values.playTime =
        static_cast<int>(SendDlgItemMessageW(dialog, IDC_PLAY_TIME, CB_GETCURSEL, 0, 0));
    values.playSpeed = SliderPosition(dialog);
    HWND edit = GetDlgItem(dialog, IDC_SOUND_FILE);
    const int length = GetWindowTextLengthW(edit);
    // One character more than the text, for the terminator GetWindowTextW writes; the resize below
    // drops it again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    values.soundFile = NarrowUtf16(text);
}

void ShowSpeedCaption(HWND dialog) {
    SetDlgItemTextW(dialog, IDC_SPEED_GROUP,
                    WidenUtf8(options::SpeedCaption(SliderPosition(dialog))).c_str());
}

// The sound file and its two buttons follow "Play sound on startup"; the
// play-time list follows "Always play again".
void EnableDependents(HWND dialog, const options::OptionsValues& values) {
    for (int id : {IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_CHOOSE_SOUND}) {
        EnableWindow(GetDlgItem(dialog, id), values.playSoundOnStart ? TRUE : FALSE);
    }
    EnableWindow(GetDlgItem(dialog, IDC_PLAY_TIME), values.alwaysPlayAgain ? TRUE : FALSE);
}

// The reverse of ControlsToValues, with the caption and the greyed controls brought into line.
// Setting a check box or a list selection by message sends no click or selection-change
// notification, so the WM_COMMAND handlers can call this without setting themselves off again.
void ValuesToControls(HWND dialog, const options::OptionsValues& values) {
    Check(dialog, IDC_ALWAYS_ON_TOP, values.alwaysOnTop);
    Check(dialog, IDC_ALWAYS_HINT, values.alwaysHint);
    Check(dialog, IDC_MINIMIZE_TO_TRAY, values.minimizeToTray);
    Check(dialog, IDC_ALWAYS_PLAY_AGAIN, values.alwaysPlayAgain);
    Check(dialog, IDC_PLAY_SOUND_ON_START, values.playSoundOnStart);
    SendDlgItemMessageW(dialog, IDC_PLAY_TIME, CB_SETCURSEL, static_cast<WPARAM>(values.playTime),
                        0);
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETPOS, TRUE, values.playSpeed);
    SetDlgItemTextW(dialog, IDC_SOUND_FILE, WidenUtf8(values.soundFile).c_str());
    ShowSpeedCaption(dialog);
    EnableDependents(dialog, values);
}

std::wstring ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Flag row n has the id IDC_MORE_FLAG_FIRST + n, as BuildPages gave it, so that many ids in a row
// have to stay free for the flags.
options::MoreValues MoreFromControls(HWND dialog) {
    options::MoreValues values;
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        values.flags[row] = Checked(dialog, IDC_MORE_FLAG_FIRST + static_cast<int>(row));
    }
    values.stopKey = NarrowUtf16(ControlText(dialog, IDC_STOP_KEY));
    values.updateServer = NarrowUtf16(ControlText(dialog, IDC_UPDATE_SERVER));
    values.packFolder = NarrowUtf16(ControlText(dialog, IDC_PACK_FOLDER));
    return values;
}

// Changes the controls alone; moreLoaded keeps what the file held, which Save still needs.
void MoreToControls(HWND dialog, const options::MoreValues& values) {
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        Check(dialog, IDC_MORE_FLAG_FIRST + static_cast<int>(row), values.flags[row]);
    }
    SetDlgItemTextW(dialog, IDC_STOP_KEY, WidenUtf8(values.stopKey).c_str());
    SetDlgItemTextW(dialog, IDC_UPDATE_SERVER, WidenUtf8(values.updateServer).c_str());
    SetDlgItemTextW(dialog, IDC_PACK_FOLDER, WidenUtf8(values.packFolder).c_str());
}

// A control of the second page at its dialog-unit place (left, top, width,
// height) moved down by downPx, hidden until the page is shown, in the
// dialog's own font.
HWND MakeControl(HWND dialog, const wchar_t* className, const std::string& text, DWORD style,
                 int id, RECT place, int downPx) {
    MapDialogRect(dialog, &place);
    place.top += downPx;
    // A themed or plain edit box made in code has no border of its own, so it gets the sunken edge
    // here.
    const DWORD exStyle = std::wstring(className) == L"Edit" ? WS_EX_CLIENTEDGE : 0;
    HWND control = CreateWindowExW(
        exStyle, className, WidenUtf8(text).c_str(), WS_CHILD | style, place.left, place.top,
        place.right, place.bottom, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
    // A control made with CreateWindowExW starts with the system font, which would not match the
    // dialog units measured from the dialog's font.
    SendMessageW(control, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return control;
}

// The tab strip over the template's controls, which move down below it, and
// the second page's controls, laid out like the Qt dialog's.
void BuildPages(HWND dialog, OptionsDialog& state) {
    // Gathered before the tab strip and the second page exist, so the list holds the template's
    // controls and nothing else.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id != IDOK && id != IDCANCEL && id != IDC_DEFAULTS) {
            state.firstPage.push_back(child);
        }
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    RECT client{};
    GetClientRect(dialog, &client);
    // Made with the client area's width but no height, which is known only after the tabs have
    // been measured.
    HWND tabs = CreateWindowExW(
        0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, client.right, 0,
        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_OPTION_PAGES)), instance, nullptr);
    SendMessageW(tabs, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    for (const char* title : {options::kFirstPageTitle, options::kMorePageTitle}) {
        // A named copy, because TCITEMW takes a pointer to writable text and the text has to last
        // until the message returns.
        std::wstring text = WidenUtf8(title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        // The current count as the index appends the tab, so the first title becomes page 0 and
        // the second page 1, the numbers ShowPage expects.
        SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The strip's height: the display area's top once the strip has a width.
    RECT strip{0, 0, client.right, client.bottom};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&strip));
    const int downPx = strip.top;
    // Behind the template's controls, and just as tall as the tabs, so the strip does not cover
    // the page below it.
    SetWindowPos(tabs, HWND_BOTTOM, 0, 0, client.right, downPx, SWP_NOACTIVATE);
    // Runs before the second page is made: those controls get the same shift in MakeControl and
    // would otherwise move twice. OK, Cancel and Default move here as well.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == tabs) {
            continue;
        }
        RECT r{};
        GetWindowRect(child, &r);
        // GetWindowRect gives screen coordinates, while SetWindowPos places a child relative to
        // its parent's client area.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, r.left, r.top + downPx, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT outer{};
    GetWindowRect(dialog, &outer);
    // The window grows by the distance the controls moved, so the bottom row of buttons still
    // fits. SWP_NOMOVE makes the two zeros irrelevant.
    SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + downPx,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The second page, in dialog units below the strip; MapDialogRect maps
    // each field alone, so right and bottom carry the size.
    const auto at = [](int x, int y, int width, int height) { return RECT{x, y, width, height}; };
    const auto add = [&](const wchar_t* cls, const std::string& text, DWORD style, int id,
                         RECT place) {
        state.morePage.push_back(MakeControl(dialog, cls, text, style, id, place, downPx));
    };
    int y = kMoreTopDu;
    for (std::size_t row = 0; row < options::kFlagCount; ++row) {
        add(L"Button", options::kFlagRows[row].label, BS_AUTOCHECKBOX | WS_TABSTOP,
            IDC_MORE_FLAG_FIRST + static_cast<int>(row), at(kLabelXDu, y, 180, 10));
        y += kFlagRowDu;
    }
    // The loop left y one flag row below the last box; this widens that step to a field row. With
    // two flags, y runs 8, 20, 32 and then 38.
    y += kFieldRowDu - kFlagRowDu;
    // In each field row the label sits 2 units lower and is 8 high, which centres it on the
    // 12-unit edit box; a 14-unit button starts 1 unit higher for the same reason.
    add(L"Static", "Stop key", SS_LEFT, kNoId, at(kLabelXDu, y + 2, kFieldXDu - 15, 8));
    add(L"Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, IDC_STOP_KEY, at(kFieldXDu, y, 70, 12));
    add(L"Static", "none: no stop key", SS_LEFT, kNoId, at(kFieldXDu + 75, y + 2, 60, 8));
    y += kFieldRowDu;
    add(L"Static", "Update server", SS_LEFT, kNoId, at(kLabelXDu, y + 2, kFieldXDu - 15, 8));
    add(L"Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, IDC_UPDATE_SERVER, at(kFieldXDu, y, 82, 12));
    add(L"Button", "Check now", BS_PUSHBUTTON | WS_TABSTOP, IDC_CHECK_NOW, at(157, y - 1, 48, 14));
    y += kFieldRowDu;
    add(L"Static", "Pack folder", SS_LEFT, kNoId, at(kLabelXDu, y + 2, kFieldXDu - 15, 8));
    add(L"Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, IDC_PACK_FOLDER, at(kFieldXDu, y, 112, 12));
    add(L"Button", "...", BS_PUSHBUTTON | WS_TABSTOP, IDC_CHOOSE_PACK, at(187, y - 1, 18, 14));
    add(L"Static", options::kPackNextStartNote, SS_LEFT, kNoId, at(kFieldXDu, y + 15, 135, 8));
    // Stops the build when the rows outgrow the page: three flags need 8 + 36 + 72 = 116 units and
    // fit within 125, a fourth makes 128 and does not.
    static_assert(kPageHeightDu > kMoreTopDu + static_cast<int>(options::kFlagCount) * kFlagRowDu +
                                      4 * kFieldRowDu);

    // Fresh from the file: the pack and the server are not kept in memory.
    state.moreLoaded = options::LoadMoreOptions(CConfig(state.setup.iniPath));
    MoreToControls(dialog, state.moreLoaded);
}

// Page 0 is the template's page, and any other number shows the second. The tab is selected here
// too, so a switch made by Save keeps the strip in step; TCM_SETCURSEL sends no TCN_SELCHANGE, so
// this does not call itself again.
void ShowPage(HWND dialog, const OptionsDialog& state, int page) {
    for (HWND control : state.firstPage) {
        ShowWindow(control, page == 0 ? SW_SHOW : SW_HIDE);
    }
    for (HWND control : state.morePage) {
        ShowWindow(control, page == 0 ? SW_HIDE : SW_SHOW);
    }
    TabCtrl_SetCurSel(GetDlgItem(dialog, IDC_OPTION_PAGES), page);
}

int CurrentPage(HWND dialog) {
    return TabCtrl_GetCurSel(GetDlgItem(dialog, IDC_OPTION_PAGES));
}

// Puts the chosen folder into the edit box and nowhere else; it is checked and saved with the rest
// of the page on OK. Cancelling leaves the box as it was.
void ChoosePackFolder(HWND dialog) {
    // The folder chooser is a shell window that needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW browse{};
    browse.hwndOwner = dialog;
    browse.lpszTitle = L"Pack folder";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen) {
        wchar_t path[MAX_PATH] = L"";
        // Fails for an item that has no file system path, and the box then keeps its text.
        if (SHGetPathFromIDListW(chosen, path)) {
            SetDlgItemTextW(dialog, IDC_PACK_FOLDER, path);
        }
        // The caller owns the item list the chooser returns.
        CoTaskMemFree(chosen);
    }
    // S_FALSE, for COM already running on this thread, counts as success and needs its own
    // CoUninitialize. A thread set up in another mode gives a failure, which must not be balanced.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
}

void ChooseSoundFile(HWND dialog, OptionsDialog& state) {
    // A pattern as the initial file name makes the chooser list the matching files; the chosen
    // path then replaces it in the same buffer.
    wchar_t file[MAX_PATH] = L"*.wav";
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = dialog;
    chooser.lpstrFile = file;
    chooser.nMaxFile = MAX_PATH;
    chooser.lpstrDefExt = L"wav";
    chooser.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&chooser)) {
        return;
    }
    state.values.soundFile = NarrowUtf16(file);
    // The edit box has to follow the stored value, because ControlsToValues reads the file name
    // back from it.
    SetDlgItemTextW(dialog, IDC_SOUND_FILE, file);
}

// Reads the controls first, so a file name just typed can be heard before it is saved. Nothing
// happens with an empty name or when the caller gave no way to play sounds.
void TestSound(HWND dialog, OptionsDialog& state) {
    ControlsToValues(dialog, state.values);
    if (state.values.soundFile.empty() || !state.setup.playSound) {
        return;
    }
    state.setup.playSound(ResolveInFolder(state.setup.soundFolder, state.values.soundFile));
}

// False, with the reason in a message box and the second page shown, when a
// value of that page is refused; nothing is saved then.
bool Save(HWND dialog, OptionsDialog& state) {
    const options::MoreValues more = MoreFromControls(dialog);
    std::string refused;
    if (!options::CheckMoreOptions(more, DirectoryWithSeparator(state.setup.iniPath), &refused)) {
        kLog.warning("options not saved: " + refused);
        // Brings the refused value into view before the message box appears, since OK can be
        // pressed from either page.
        ShowPage(dialog, state, 1);
        MessageBoxW(dialog, WidenUtf8(refused).c_str(), WidenUtf8(options::kRefusedCaption).c_str(),
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    ControlsToValues(dialog, state.values);
    CConfig config(state.setup.iniPath);
    state.saved = options::SaveOptions(state.values, config);
    // The &= operator does not short-circuit, so the second page is written even when the first
    // one failed, and one failure is enough to make the result false.
    state.saved &= options::SaveMoreOptions(more, state.moreLoaded, config);
    if (state.saved) {
        kLog.info("options saved to " + state.setup.iniPath);
    }
    // The next decision starts a fresh plan with the new settings.
    state.ctx.ForceReplan = true;
    // True even when a write failed: the values were accepted and the dialog may close, while
    // state.saved carries the failure to the caller.
    return true;
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it, and a dialog can receive messages before that; hence
    // the checks for state below.
    auto* state = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<OptionsDialog*>(lParam);
        // The range comes before the position, which the slider would otherwise clamp to its
        // default range of 0 to 100.
        SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETRANGE, FALSE,
                            MAKELPARAM(options::kSpeedMin, options::kSpeedMax));
        SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETTICFREQ, 1, 0);
        // The buttons show the icons without owning them, so the caller has to keep both alive
        // while the dialog is open.
        SendDlgItemMessageW(dialog, IDC_TEST_SOUND, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(state->setup.testSoundIcon));
        SendDlgItemMessageW(dialog, IDC_CHOOSE_SOUND, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(state->setup.chooseSoundIcon));
        for (const char* item : options::kPlayTimes) {
            SendDlgItemMessageW(dialog, IDC_PLAY_TIME, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(WidenUtf8(item).c_str()));
        }
        state->values = options::FromContext(state->ctx);
        // Needs the slider's range and the list's entries in place, because selecting an entry in
        // an empty list fails.
        ValuesToControls(dialog, state->values);
        BuildPages(dialog, *state);
        ShowPage(dialog, *state, 0);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (state && header->idFrom == IDC_OPTION_PAGES && header->code == TCN_SELCHANGE) {
            // TCN_SELCHANGE arrives after the selection has moved, so the current page is already
            // the new one.
            ShowPage(dialog, *state, CurrentPage(dialog));
            return TRUE;
        }
        return FALSE;
    }
    case WM_HSCROLL:
        // For a slider, lParam holds its window; other horizontal scrolling leaves the caption
        // alone.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_SPEED)) {
            ShowSpeedCaption(dialog);
        }
        return FALSE;
    case WM_COMMAND:
        if (!state) {
            return FALSE;
        }
        switch (LOWORD(wParam)) {
        case IDC_PLAY_SOUND_ON_START:
            ControlsToValues(dialog, state->values);
            EnableDependents(dialog, state->values);
            return TRUE;
        case IDC_ALWAYS_PLAY_AGAIN: {
            // Taken before ControlsToValues overwrites it, so the rule can compare the box's
            // earlier state with the new one.
            const bool wasChecked = state->values.alwaysPlayAgain;
            ControlsToValues(dialog, state->values);
            options::PlayAgainRule(state->values, wasChecked);
            ValuesToControls(dialog, state->values);
            return TRUE;
        }
        case IDC_PLAY_TIME:
            // The list also reports opening, closing and focus changes through this id; the rule
            // applies just to a new selection.
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                ControlsToValues(dialog, state->values);
                options::PlayTimeRule(state->values, state->values.playTime);
                ValuesToControls(dialog, state->values);
            }
            return TRUE;
        case IDC_TEST_SOUND:
            TestSound(dialog, *state);
            return TRUE;
        case IDC_CHOOSE_SOUND:
            ChooseSoundFile(dialog, *state);
            return TRUE;
        case IDC_DEFAULTS:
            // Each page resets its own values: the first page's Default stays what it was.
            if (CurrentPage(dialog) != 0) {
                MoreToControls(dialog, options::DefaultMoreOptions());
                return TRUE;
            }
            // Replaces the stored values along with the controls, so the next click on "Always
            // play again" compares against the default. The file is not touched until OK.
            state->values = options::DefaultOptions();
            ValuesToControls(dialog, state->values);
            return TRUE;
        case IDC_CHECK_NOW:
            // The address shown, saved or not: the user tries it before keeping it.
            if (state->setup.checkNow) {
                state->setup.checkNow(NarrowUtf16(ControlText(dialog, IDC_UPDATE_SERVER)));
            }
            return TRUE;
        case IDC_CHOOSE_PACK:
            ChoosePackFolder(dialog);
            return TRUE;
        case IDOK:
            if (Save(dialog, *state)) {
                // Skipped when a value was refused, which leaves the dialog open for the user to
                // correct it.
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        // Escape and the window's close box arrive here too, as the dialog manager turns both into
        // IDCANCEL.
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

// Blocks until the dialog closes, which is why a state on this stack frame can be shared with
// OptionsProc. A dialog that could not be created returns -1 and is reported as Cancelled, the
// same as a real cancel.
OptionsResult RunProgramOptions(HINSTANCE instance, HWND owner, Context& ctx,
                                const OptionsSetup& setup) {
    OptionsDialog state{ctx, setup, {}, true, {}, {}, {}};
    if (DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_OPTIONS), owner, &OptionsProc,
                        reinterpret_cast<LPARAM>(&state)) != IDOK) {
        return OptionsResult::Cancelled;
    }
    return state.saved ? OptionsResult::Saved : OptionsResult::NotSaved;
}
