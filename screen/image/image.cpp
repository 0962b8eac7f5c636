/*
 * Gives a picture its size and memory, and reads or writes single pixels in its packed rows.
 * ForOverwrite and TryReshape both go through Reshape, which leaves new bytes unset, while the
 * sizing constructor fills them with zeros. Width, height and byte count must stay in step, since
 * row addresses are worked out from them.
 */
#include "screen/image/image.h"

#include <algorithm>
#include <new>
#include <stdexcept>

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}

Colour Image::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 3;
    return MakeColour(p[2], p[1], p[0]);
}

void Image::setPixel(int x, int y, Colour colour) {
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = BlueOf(colour);
    p[1] = GreenOf(colour);
    p[2] = RedOf(colour);
}

void Image::fill(Colour colour) {
    if (BlueOf(colour) == GreenOf(colour) && GreenOf(colour) == RedOf(colour)) {
        std::fill(pixels_.begin(), pixels_.end(), BlueOf(colour)); // black or a grey: one pass
        return;
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            setPixel(x, y, colour);
        }
    }
}

Image Image::ForOverwrite(int width, int height) {
    Image image;
    image.Reshape(width, height);
    return image;
}

void Image::Reshape(int width, int height) {
    if (width <= 0 || height <= 0) {
        width_ = 0;
        height_ = 0;
        // clear keeps the memory for a later Reshape.
        pixels_.clear();
        return;
    }
    // The size is stored before the resize that may throw, which is why TryReshape resets it on
    // failure.
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}

bool Image::TryReshape(int width, int height) {
    try {
        Reshape(width, height);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Nothing kept half-made: the memory of the old size goes as well.
    width_ = 0;
    height_ = 0;
    // Swapping with an empty temporary gives the memory back, which clear would not.
    decltype(pixels_)().swap(pixels_);
    return false;
}
