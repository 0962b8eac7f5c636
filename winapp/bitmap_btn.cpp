/*
 * Turns an existing dialog button into a picture button by subclassing it. Mouse messages reach
 * SubclassProc, which keeps the hover flag and asks for a repaint through SetHover, while SetFaces
 * swaps the picture numbers and the enabled state. The owner-draw request then lands in Draw,
 * which picks one picture from that shared state. Attach has to come first, since Draw does
 * nothing without the picture store.
 */
#include "winapp/bitmap_btn.h"

#include <commctrl.h>

#include "winapp/skin_pictures.h"

namespace {
constexpr UINT_PTR kSubclassId = 1;
} // namespace

// The subclass holds a raw pointer to this object, so it has to come off before the object goes; a
// later message would otherwise reach freed memory.
CBitmapBtn::~CBitmapBtn() {
    if (button_) {
        RemoveWindowSubclass(button_, &CBitmapBtn::SubclassProc, kSubclassId);
    }
}

void CBitmapBtn::Attach(HWND button, WinSkinPictures& pictures, const play::ButtonFaces& faces,
                        bool startHovered) {
    button_ = button;
    pictures_ = &pictures;
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    // The button type is a value inside BS_TYPEMASK, not a set of flags, so the old type is
    // cleared before the owner-draw one goes in.
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~(BS_TYPEMASK | WS_TABSTOP)) | BS_OWNERDRAW);
    SetWindowSubclass(button, &CBitmapBtn::SubclassProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    SetFaces(faces);
    // Set after SetFaces, which clears the flag when the new faces differ from those held before.
    hover_ = startHovered;
}

void CBitmapBtn::SetFaces(const play::ButtonFaces& faces) {
    // New pictures start without the hover face; the same ones keep it.
    if (faces.normal != faces_.normal || faces.hover != faces_.hover) {
        hover_ = false;
    }
    // A disabled button gets no mouse-leave: once pressable again, it is lit
    // only when the pointer is really over it.
    if (button_ && faces.enabled && !IsWindowEnabled(button_)) {
        POINT cursor{};
        hover_ = GetCursorPos(&cursor) && WindowFromPoint(cursor) == button_;
    }
    faces_ = faces;
    if (button_) {
        // Enabling waits until here because the hover check above has to see the old enabled
        // state.
        EnableWindow(button_, faces.enabled ? TRUE : FALSE);
        InvalidateRect(button_, nullptr, FALSE);
    }
}

void CBitmapBtn::Draw(const DRAWITEMSTRUCT& item) const {
    if (!pictures_) {
        return;
    }
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    int face = faces_.normal;
    switch (play::ChooseFace((item.itemState & ODS_SELECTED) != 0, hover_, enabled)) {
    case play::FaceKind::Pressed:
        face = faces_.pressed;
        break;
    case play::FaceKind::Disabled:
        face = faces_.disabled;
        break;
    case play::FaceKind::Hover:
        face = faces_.hover;
        break;
    case play::FaceKind::Normal:
        break;
    }
    const DibPicture& picture = pictures_->ScaledDib(face);
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    // The picture is already scaled, so it is copied 1:1 and cut to the button's size.
    picture.Draw(item.hDC, item.rcItem.left, item.rcItem.top, 0, 0, width, height);
}

void CBitmapBtn::SetHover(bool hover) {
    if (hover_ != hover) {
        hover_ = hover;
        InvalidateRect(button_, nullptr, FALSE);
    }
}

LRESULT CALLBACK CBitmapBtn::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self) {
    auto* button = reinterpret_cast<CBitmapBtn*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        // A drag that started elsewhere does not light the button up.
        if ((wParam & MK_LBUTTON) == 0 || button->hover_) {
            if (!button->tracking_) {
                // Windows sends one WM_MOUSELEAVE per request, so tracking_ stays set until that
                // message and the next entry asks again.
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
                button->tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            button->SetHover(true);
        }
        break;
    case WM_MOUSELEAVE:
        button->tracking_ = false;
        button->SetHover(false);
        break;
    case WM_KILLFOCUS:
        button->SetHover(false);
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
    case WM_ERASEBKGND:
        // The face covers the whole button.
        return TRUE;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
