#include "winapp/program_options.h"

#include <commctrl.h>
#include <commdlg.h>

#include "settings/config.h"
#include "settings/program_options_model.h"
#include "state/context.h"
#include "util/executable.h"
#include "util/log.h"
#include "util/windows_text.h"
#include "winapp/resource_ids.h"

namespace {

const Logger kLog("options");

struct OptionsDialog {
    Context& ctx;
    const OptionsSetup& setup;
    options::OptionsValues values;
    bool saved = true;
};

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

int SliderPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0));
}

void ControlsToValues(HWND dialog, options::OptionsValues& values) {
    values.alwaysOnTop = Checked(dialog, IDC_ALWAYS_ON_TOP);
    values.alwaysHint = Checked(dialog, IDC_ALWAYS_HINT);
    values.minimizeToTray = Checked(dialog, IDC_MINIMIZE_TO_TRAY);
    values.alwaysPlayAgain = Checked(dialog, IDC_ALWAYS_PLAY_AGAIN);
    values.playSoundOnStart = Checked(dialog, IDC_PLAY_SOUND_ON_START);
    values.playTime =
        static_cast<int>(SendDlgItemMessageW(dialog, IDC_PLAY_TIME, CB_GETCURSEL, 0, 0));
    values.playSpeed = SliderPosition(dialog);
    HWND edit = GetDlgItem(dialog, IDC_SOUND_FILE);
    const int length = GetWindowTextLengthW(edit);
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

void ChooseSoundFile(HWND dialog, OptionsDialog& state) {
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
    SetDlgItemTextW(dialog, IDC_SOUND_FILE, file);
}

void TestSound(HWND dialog, OptionsDialog& state) {
    ControlsToValues(dialog, state.values);
    if (state.values.soundFile.empty() || !state.setup.playSound) {
        return;
    }
    state.setup.playSound(ResolveInFolder(state.setup.soundFolder, state.values.soundFile));
}

void Save(HWND dialog, OptionsDialog& state) {
    ControlsToValues(dialog, state.values);
    CConfig config(state.setup.iniPath);
    state.saved = options::SaveOptions(state.values, config);
    if (state.saved) {
        kLog.info("options saved to " + state.setup.iniPath);
    }
    // The next decision starts a fresh plan with the new settings.
    state.ctx.ForceReplan = true;
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<OptionsDialog*>(lParam);
        SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETRANGE, FALSE,
                            MAKELPARAM(options::kSpeedMin, options::kSpeedMax));
        SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETTICFREQ, 1, 0);
        SendDlgItemMessageW(dialog, IDC_TEST_SOUND, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(state->setup.testSoundIcon));
        SendDlgItemMessageW(dialog, IDC_CHOOSE_SOUND, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(state->setup.chooseSoundIcon));
        for (const char* item : options::kPlayTimes) {
            SendDlgItemMessageW(dialog, IDC_PLAY_TIME, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(WidenUtf8(item).c_str()));
        }
        state->values = options::FromContext(state->ctx);
        ValuesToControls(dialog, state->values);
        return TRUE;
    }
    case WM_HSCROLL:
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
            const bool wasChecked = state->values.alwaysPlayAgain;
            ControlsToValues(dialog, state->values);
            options::PlayAgainRule(state->values, wasChecked);
            ValuesToControls(dialog, state->values);
            return TRUE;
        }
        case IDC_PLAY_TIME:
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
            state->values = options::DefaultOptions();
            ValuesToControls(dialog, state->values);
            return TRUE;
        case IDOK:
            Save(dialog, *state);
            EndDialog(dialog, IDOK);
            return TRUE;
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

OptionsResult RunProgramOptions(HINSTANCE instance, HWND owner, Context& ctx,
                                const OptionsSetup& setup) {
    OptionsDialog state{ctx, setup, {}};
    if (DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_OPTIONS), owner, &OptionsProc,
                        reinterpret_cast<LPARAM>(&state)) != IDOK) {
        return OptionsResult::Cancelled;
    }
    return state.saved ? OptionsResult::Saved : OptionsResult::NotSaved;
}
