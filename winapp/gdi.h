#pragma once
// Owners for the GDI and USER handles the front end makes, and a picture of
// the core's Image type ready to be copied to a device context.

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "screen/image/image.h"

// Deletes a GDI object (font, bitmap, brush) when it goes.
template <class T> class GdiObject {
  public:
    GdiObject() = default;
    explicit GdiObject(T handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() {
        if (handle_) {
            DeleteObject(handle_);
        }
    }
    T get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    T handle_ = nullptr;
};

// Destroys an icon made at run time when it goes.
class IconHandle {
  public:
    IconHandle() = default;
    explicit IconHandle(HICON icon) : icon_(icon) {}
    IconHandle(IconHandle&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
    IconHandle& operator=(IconHandle&& other) noexcept {
        std::swap(icon_, other.icon_);
        return *this;
    }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    ~IconHandle() {
        if (icon_) {
            DestroyIcon(icon_);
        }
    }
    HICON get() const { return icon_; }

  private:
    HICON icon_ = nullptr;
};

// Destroys a menu loaded from the resources when it goes.
class MenuHandle {
  public:
    explicit MenuHandle(HMENU menu) : menu_(menu) {}
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    ~MenuHandle() {
        if (menu_) {
            DestroyMenu(menu_);
        }
    }
    HMENU get() const { return menu_; }

  private:
    HMENU menu_ = nullptr;
};

// An off-screen drawing surface of a given size, compatible with `dc`, copied
// to the real context in one block (no flicker). Frees everything it made.
class BufferDc {
  public:
    BufferDc(HDC dc, int width, int height);
    BufferDc(const BufferDc&) = delete;
    BufferDc& operator=(const BufferDc&) = delete;
    ~BufferDc();

    HDC get() const { return memory_; }
    // Copies the whole buffer to (x, y) of the context given at construction.
    void CopyTo(int x, int y) const;

  private:
    HDC target_;
    HDC memory_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    int width_;
    int height_;
};

// The core's picture as a bottom-up 24-bit device-independent bitmap.
class DibPicture {
  public:
    DibPicture() = default;
    explicit DibPicture(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Copies the picture's rectangle at (sx, sy) of size w x h, 1:1, to
    // (x, y) of dc; the part of the rectangle outside the picture is left
    // as it was. Nothing for an empty picture.
    void Draw(HDC dc, int x, int y, int sx, int sy, int w, int h) const;
    void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, 0, 0, width_, height_); }
    // The picture stretched to width x height with the system's smooth
    // (halftone) stretching; itself at its own size, empty for an empty
    // picture or a size of 0.
    DibPicture Scaled(int width, int height) const;

  private:
    BITMAPINFO info_{};
    std::vector<std::uint8_t> bits_;
    int width_ = 0;
    int height_ = 0;
};

// An icon of the picture: every pixel opaque. Null for an empty picture.
HICON IconFromImage(const Image& image);
