/*
 * Paints test pictures from a seeded number stream and copies one picture into another.
 * BusyPicture lays a grainy backdrop, then 90 shapes, then 25 bands of strokes, each layer over
 * the last; Emblem draws coloured rings, and PastePicture can set such an emblem into a busy
 * picture. Each drawing function makes its own SampleRandom, so its result depends on its
 * arguments alone. Within one picture the order of draws matters: one more call to below changes
 * everything after it.
 */
#include "tools/samplegen/busy_picture.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Pixels are three bytes in the order blue, green, red. The position is not checked, so callers
// keep x and y inside the image; colour values may overshoot, and 269 is stored as 255.
void Put(Image& image, int x, int y, int b, int g, int r) {
    std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = Clamp(b);
    p[1] = Clamp(g);
    p[2] = Clamp(r);
}

} // namespace

// SplitMix64: the state moves by a fixed step and a mixed copy is returned, so any seed works, 0
// included.
std::uint64_t SampleRandom::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Image BusyPicture(int width, int height, std::uint64_t seed) {
    SampleRandom random(seed);
    Image image(width, height);
    // A backdrop of two crossing gradients with grain, as painted scenery is.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // -8..8, the same for all three channels, so the grain changes brightness and hardly
            // the hue.
            const int grain = random.below(17) - 8;
            Put(image, x, y, 40 + x * 150 / std::max(1, width) + grain,
                60 + y * 120 / std::max(1, height) + grain,
                90 + (x + y) * 100 / std::max(1, width + height) + grain);
        }
    }
    // Filled panels and discs in flat colours, some with shading.
    for (int shape = 0; shape < 90; ++shape) {
        const int w = 8 + random.below(std::max(1, width / 6));
        const int h = 8 + random.below(std::max(1, height / 6));
        const int left = random.below(std::max(1, width - w));
        const int top = random.below(std::max(1, height - h));
        // Drawn in separate declarators, which run left to right; as arguments of one call their
        // order would be up to the compiler.
        const int b = random.below(256), g = random.below(256), r = random.below(256);
        const bool disc = random.below(3) == 0;
        const bool shaded = random.below(2) == 0;
        for (int y = top; y < std::min(height, top + h); ++y) {
            for (int x = left; x < std::min(width, left + w); ++x) {
                if (disc) {
                    // The ellipse that fills the w x h box, with coordinates doubled to avoid half
                    // pixels and the division multiplied out. At 1000 x 800, w is at most 173 and
                    // h 140, so the sum stays under 1.2 billion and fits a 32-bit long.
                    const long dx = 2L * (x - left) - w, dy = 2L * (y - top) - h;
                    if (dx * dx * h * h + dy * dy * w * w > 1L * w * w * h * h) {
                        continue;
                    }
                }
                // Runs from -20 in the top row to at most +19 in the bottom one.
                const int shade = shaded ? (y - top) * 40 / h - 20 : 0;
                Put(image, x, y, b + shade, g + shade, r + shade);
            }
        }
    }
    // Bands of short dark strokes, the look of lines of text.
    for (int band = 0; band < 25; ++band) {
        const int top = random.below(std::max(1, height - 12));
        int x = random.below(std::max(1, width / 2));
        const int end = std::min(width, x + 60 + random.below(std::max(1, width / 3)));
        while (x < end) {
            const int stroke = 1 + random.below(3);
            const int tall = 5 + random.below(6);
            for (int sx = x; sx < std::min(end, x + stroke); ++sx) {
                for (int y = top; y < std::min(height, top + tall); ++y) {
                    Put(image, sx, y, 20, 20, 30);
                }
            }
            x += stroke + 1 + random.below(4);
        }
    }
    return image;
}

Image Emblem(int size, std::uint64_t seed) {
    SampleRandom random(seed);
    Image image(size, size);
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance counted along the axes, so the rings are diamonds that repeat every four
            // pixels. At size 23 the centre is (11, 11) with ring 0, and a corner is 22 away, ring
            // 2.
            const int ring = (std::abs(x - centre) + std::abs(y - centre)) % 4;
            const int grain = random.below(9) - 4;
            static constexpr int kRings[4][3] = {
                {250, 30, 200}, {20, 240, 250}, {255, 255, 10}, {5, 90, 5}};
            Put(image, x, y, kRings[ring][0] + grain, kRings[ring][1] + grain,
                kRings[ring][2] + grain);
        }
    }
    return image;
}

void PastePicture(Image& picture, const Image& piece, int left, int top) {
    for (int y = 0; y < piece.height(); ++y) {
        if (top + y < 0 || top + y >= picture.height()) {
            continue;
        }
        const int from = std::max(0, -left);
        const int to = std::min(piece.width(), picture.width() - left);
        // A piece wholly to one side leaves nothing to copy; a negative count would turn into a
        // huge size_t. With left = -5, from is 5 and the copy starts at the picture's column 0.
        if (from >= to) {
            continue;
        }
        std::memcpy(picture.row(top + y) + static_cast<std::size_t>(left + from) * 3,
                    piece.row(y) + static_cast<std::size_t>(from) * 3,
                    static_cast<std::size_t>(to - from) * 3);
    }
}
