/*
 * Runs a modal box whose links are text painted by the dialog itself. The two link controls lend
 * only their rectangles: the painting, the hand cursor and the click all get them from LinkRect,
 * so what is drawn and what reacts stay in the same place. RunAboutBox hands its AboutState to
 * AboutProc through the dialog's creation parameter; WM_INITDIALOG stores the address in
 * DWLP_USER, where the later messages find it.
 */
#include "winapp/about_dlg.h"

#include <string>

#include "play/about_texts.h"
#include "util/windows_text.h"
#include "winapp/gdi.h"
#include "winapp/resource_ids.h"
#include "winapp/support.h"

namespace {

// Lives on RunAboutBox's stack, which stays in place until the modal call returns. The small font
// is kept here because WM_SETFONT does not hand it over: the controls go on using the handle while
// the box is open.
struct AboutState {
    SupportAddresses addresses;
    HICON icon = nullptr;
    GdiObject<HFONT> smallFont;
};

// The link control's rectangle in the box's client coordinates.
RECT LinkRect(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // A null source window means screen coordinates, and the 2 makes the call convert the RECT as
    // two points, its top-left and bottom-right corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Which link lies under the cursor: 1062, 1063, or 0 for none.
int LinkAtCursor(HWND dialog) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(dialog, &cursor);
    for (int id : {IDC_WEBSITE_LINK, IDC_CONTACT_LINK}) {
        const RECT rect = LinkRect(dialog, id);
        if (PtInRect(&rect, cursor)) {
            return id;
        }
    }
    return 0;
}

void PaintLinks(HWND dialog, const AboutState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    const std::pair<int, std::string> links[] = {
        {IDC_WEBSITE_LINK, state.addresses.website},
        {IDC_CONTACT_LINK, state.addresses.supportEmail},
    };
    for (const auto& [id, text] : links) {
        RECT rect = LinkRect(dialog, id);
        const std::wstring wide = WidenUtf8(text);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
    EndPaint(dialog, &paint);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it; a dialog gets some messages, such as WM_SETFONT,
    // before that.
    auto* state = reinterpret_cast<AboutState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<AboutState*>(lParam);
        if (state->icon) {
            SendDlgItemMessageW(dialog, IDC_ABOUT_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(state->icon), 0);
        }
        // Small print: 11 pixels high, 5 wide, extra light, the system's face.
        state->smallFont = GdiObject<HFONT>(CreateFontW(
            11, 5, 0, 0, FW_EXTRALIGHT, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr));
        for (const auto& [id, text] : {std::pair{IDC_PROTECTION, play::kProtectionWarning},
                                       std::pair{IDC_TRADEMARK, play::kTrademarkNotice}}) {
            SendDlgItemMessageW(dialog, id, WM_SETFONT,
                                reinterpret_cast<WPARAM>(state->smallFont.get()), TRUE);
            SetDlgItemTextW(dialog, id, WidenUtf8(text).c_str());
        }
        return TRUE;
    }
    case WM_PAINT:
        if (state) {
            PaintLinks(dialog, *state);
            return TRUE;
        }
        return FALSE;
    case WM_SETCURSOR:
        if (LinkAtCursor(dialog) != 0) {
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            // The procedure's return value only says that the message was handled; its result
            // travels in DWLP_MSGRESULT. Without TRUE there, default handling could put the
            // ordinary cursor back.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONDOWN:
        if (state) {
            const int link = LinkAtCursor(dialog);
            if (link == IDC_WEBSITE_LINK) {
                OpenWebAddress(state->addresses.website, "the web site link (Website:)");
            } else if (link == IDC_CONTACT_LINK) {
                // This link is drawn with supportEmail as its text, but a click opens supportPage.
                OpenWebAddress(state->addresses.supportPage, "the contact link (SupportPage:)");
            }
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void RunAboutBox(HINSTANCE instance, HWND owner, const SupportAddresses& addresses, HICON icon) {
    AboutState state;
    state.addresses = addresses;
    state.icon = icon;
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), owner, &AboutProc,
                    reinterpret_cast<LPARAM>(&state));
}
