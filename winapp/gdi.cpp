/*
 * Moves pictures between the core's 24-bit images and GDI. A DibPicture keeps its own padded,
 * bottom-up copy of the pixels, which Draw hands to a device context and Scaled renders into a new
 * picture through a temporary bitmap section. BufferDc gives painting code an off-screen surface
 * that reaches the screen when CopyTo is called, and IconFromImage builds an opaque icon that the
 * caller has to destroy.
 */
#include "winapp/gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// DIB rows start on four-byte boundaries.
std::size_t DibStride(int width) {
    // Adding 3 and clearing the low two bits rounds up to a multiple of four: a width of 5 gives
    // 15 bytes, then 18, then 16.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
}

} // namespace

// The initialisers run in the order the members are declared, and each handle needs the ones
// before it. The bitmap is made from dc, not from memory_, because a new memory context holds a
// monochrome bitmap and would yield another one. A size of 0 still gets a 1 x 1 bitmap to select.
BufferDc::BufferDc(HDC dc, int width, int height)
    : target_(dc), memory_(CreateCompatibleDC(dc)),
      bitmap_(CreateCompatibleBitmap(dc, std::max(1, width), std::max(1, height))),
      previous_(SelectObject(memory_, bitmap_)), width_(width), height_(height) {}

BufferDc::~BufferDc() {
    // A bitmap cannot be deleted while it is selected into a context, so the first one goes back
    // in before the deletions.
    SelectObject(memory_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
}

void BufferDc::CopyTo(int x, int y) const {
    BitBlt(target_, x, y, width_, height_, memory_, 0, 0, SRCCOPY);
}

DibPicture::DibPicture(const Image& image) : width_(image.width()), height_(image.height()) {
    if (image.empty()) {
        width_ = 0;
        height_ = 0;
        return;
    }
    const std::size_t stride = DibStride(width_);
    // Zero-filled, so the padding at the end of each row has a defined value.
    bits_.assign(stride * static_cast<std::size_t>(height_), 0);
    // Bottom-up: the picture's last row comes first.
    for (int y = 0; y < height_; ++y) {
        // Copies the image's own stride, which must not exceed the padded one. With 10 rows, row 0
        // lands in slot 9.
        std::memcpy(bits_.data() + stride * static_cast<std::size_t>(height_ - 1 - y), image.row(y),
                    image.stride());
    }
    BITMAPINFOHEADER& header = info_.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width_;
    header.biHeight = height_;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
}

DibPicture DibPicture::Scaled(int width, int height) const {
    if (empty() || width <= 0 || height <= 0) {
        return {};
    }
    if (width == width_ && height == height_) {
        return *this;
    }
    // Its width and height stay 0 until the pixels are copied, so a failed bitmap section gives
    // back an empty picture.
    DibPicture scaled;
    scaled.info_ = info_;
    scaled.info_.bmiHeader.biWidth = width;
    scaled.info_.bmiHeader.biHeight = height;
    scaled.info_.bmiHeader.biSizeImage = 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &scaled.info_, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) {
        HGDIOBJ previous = SelectObject(memory, section);
        SetStretchBltMode(memory, HALFTONE);
        // HALFTONE stretching needs the brush origin set again after the mode is chosen, or the
        // brush pattern may be misaligned.
        SetBrushOrgEx(memory, 0, 0, nullptr);
        StretchDIBits(memory, 0, 0, width, height, 0, 0, width_, height_, bits_.data(), &info_,
                      DIB_RGB_COLORS, SRCCOPY);
        // GDI may batch its drawing, so it is flushed before the section's memory is read
        // directly.
        GdiFlush();
        const std::size_t size = DibStride(width) * static_cast<std::size_t>(height);
        const auto* from = static_cast<const std::uint8_t*>(bits);
        // The pixels are copied out because the section's memory goes with the bitmap below.
        scaled.bits_.assign(from, from + size);
        scaled.width_ = width;
        scaled.height_ = height;
        SelectObject(memory, previous);
    }
    if (section) {
        DeleteObject(section);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return scaled;
}

void DibPicture::Draw(HDC dc, int x, int y, int sx, int sy, int w, int h) const {
    if (empty()) {
        return;
    }
    // Clip the source rectangle to the picture, moving the target with it.
    if (sx < 0) {
        // With sx = -5, x = 10 and w = 50, the copy becomes sx = 0, x = 15 and w = 45.
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, width_ - sx);
    h = std::min(h, height_ - sy);
    if (w <= 0 || h <= 0) {
        return;
    }
    // A bottom-up bitmap counts its source rows from the bottom edge.
    StretchDIBits(dc, x, y, w, h, sx, height_ - sy - h, w, h, bits_.data(), &info_, DIB_RGB_COLORS,
                  SRCCOPY);
}

HICON IconFromImage(const Image& image) {
    if (image.empty()) {
        return nullptr;
    }
    const int width = image.width();
    const int height = image.height();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so they are filled in the image's own order.
    // At four bytes a pixel they need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour || !bits) {
        return nullptr;
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = image.row(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = out + (static_cast<std::size_t>(y) * width + x) * 4;
            px[0] = in[x * 3];
            px[1] = in[x * 3 + 1];
            px[2] = in[x * 3 + 2];
            px[3] = 0xFF;
        }
    }
    // An all-zero mask: every pixel of the colour bitmap shows.
    std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((width + 15) / 16 * 2) * height, 0);
    // CreateBitmap expects mask rows padded to 16 bits: a width of 17 gives (17 + 15) / 16 * 2 = 4
    // bytes a row.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmColor = colour;
    iconInfo.hbmMask = mask;
    HICON icon = CreateIconIndirect(&iconInfo);
    // CreateIconIndirect copies both bitmaps into the icon, so these can go whether or not it
    // succeeded.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}
