#pragma once
// CBitmapBtn: an owner-drawn push button shown as one of four pictures
// (normal, hover, pressed, disabled) from the skin, with the hover face
// while the mouse is over it and the hand cursor there.

#include <windows.h>

#include "play/button_faces.h"

class DibPicture;
class WinSkinPictures;

class CBitmapBtn {
  public:
    CBitmapBtn() = default;
    CBitmapBtn(const CBitmapBtn&) = delete;
    CBitmapBtn& operator=(const CBitmapBtn&) = delete;
    ~CBitmapBtn();

    // Takes over the dialog's owner-drawn button with its first faces:
    // mouse tracking and the hand cursor; the button leaves the tab order.
    // The dialog's default button starts with its hover face (startHovered).
    // pictures must outlive the button.
    void Attach(HWND button, WinSkinPictures& pictures, const play::ButtonFaces& faces,
                bool startHovered);
    HWND hwnd() const { return button_; }

    // Shows these faces and enables or disables the button as they say;
    // the hover face goes until the mouse moves over the button again.
    void SetFaces(const play::ButtonFaces& faces);
    // Draws the face for the owner-draw request: pressed, else hover, else
    // disabled, else normal, at the skin's factor from its top-left corner.
    void Draw(const DRAWITEMSTRUCT& item) const;
    bool hover() const { return hover_; }

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    void SetHover(bool hover);

    HWND button_ = nullptr;
    WinSkinPictures* pictures_ = nullptr;
    play::ButtonFaces faces_;
    bool hover_ = false;
    bool tracking_ = false;
};
