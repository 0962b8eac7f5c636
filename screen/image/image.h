#pragma once
// The 24-bit blue-green-red picture every recogniser works on. Rows are packed
// (3 * width bytes each, no padding) and walked directly by the pixel loops.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "util/geometry.h"

// Bytes that a resize leaves as they come, for pictures about to be overwritten.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class Image {
  public:
    Image() = default;
    // A new picture, every pixel black.
    Image(int width, int height);
    // A new picture whose pixels are left unset: for a caller that writes
    // every one of them before any is read (a capture, a copy).
    static Image ForOverwrite(int width, int height);
    // Gives this picture a new size with its pixels unset, as ForOverwrite
    // does, keeping its memory when that is large enough: a caller that
    // refills one picture every frame allocates only when the size grows.
    // A size without pixels empties it.
    void Reshape(int width, int height);
    // Reshape for a size that comes from outside (a window, a file): false,
    // the picture left empty, when its memory cannot be had; never throws.
    bool TryReshape(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 3; }

    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byteCount() const { return pixels_.size(); }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // 0x00BBGGRR of pixel (x, y); the caller keeps (x, y) inside.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour colour);
    void fill(Colour colour);

    friend bool operator==(const Image&, const Image&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> pixels_;
};
