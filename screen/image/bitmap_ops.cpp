/*
 * Pixel operations on pictures in memory: cutting, turning, two-colour recolouring, differencing
 * and frame drawing. Each works alone, and they share no state but the log. Pixels are three bytes
 * in blue, green, red order, and rectangles include their right and bottom edges. Cropping and
 * differencing return a new picture, turning and recolouring build one aside and move it into
 * place, and frame drawing writes straight into the picture it is given.
 */
#include "screen/image/bitmap_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/log.h"

namespace {
const Logger kLog("screen");
}

// A rectangle with x1 = x2 cuts one column; a reversed or oversized one gives an empty picture.
Image CropBitmap(const Image& source, const Rect& rect) {
    if (rect.x2 < rect.x1 || rect.y2 < rect.y1) {
        return {};
    }
    // Widened before the subtraction, since int coordinates far apart would overflow.
    const long long width = static_cast<long long>(rect.x2) - rect.x1 + 1;
    const long long height = static_cast<long long>(rect.y2) - rect.y1 + 1;
    if (width * height > kMaxCropPixels) {
        return {};
    }
    // A rectangle wholly inside the source overwrites every pixel; any other
    // starts black, and only the part that meets the source is copied.
    const bool inside =
        rect.x1 >= 0 && rect.y1 >= 0 && rect.x2 < source.width() && rect.y2 < source.height();
    Image out;
    if (!out.TryReshape(static_cast<int>(width), static_cast<int>(height))) {
        kLog.error("no memory for a crop of " + std::to_string(width) + "x" +
                   std::to_string(height) + " pixels");
        return out;
    }
    if (!inside) {
        out.fill(0);
    }
    const int x1 = std::max(rect.x1, 0);
    const int x2 = std::min(rect.x2, source.width() - 1);
    const int y1 = std::max(rect.y1, 0);
    const int y2 = std::min(rect.y2, source.height() - 1);
    // No overlap, as with an empty source: the result is still a black picture of the full size
    // asked for.
    if (x1 > x2 || y1 > y2) {
        return out;
    }
    const std::size_t bytes = static_cast<std::size_t>(x2 - x1 + 1) * 3;
    // Columns left of the source stay black: x from -2 to 3 in a wide enough source gives width 6,
    // an offset of 6 bytes and 12 bytes copied per row.
    const std::size_t dstOffset = static_cast<std::size_t>(x1 - rect.x1) * 3;
    for (int y = y1; y <= y2; ++y) {
        std::memcpy(out.row(y - rect.y1) + dstOffset,
                    source.row(y) + static_cast<std::size_t>(x1) * 3, bytes);
    }
    return out;
}

// Any angle but 90, 180 or 270, so 0 too, returns false and leaves the picture untouched.
bool RotateBitmap(Image& image, int angle) {
    if (angle != 90 && angle != 180 && angle != 270) {
        return false;
    }
    const int w = image.width();
    const int h = image.height();
    Image out = angle == 180 ? Image(w, h) : Image(h, w);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = image.row(y);
        for (int x = 0; x < w; ++x, src += 3) {
            int nx = 0, ny = 0;
            switch (angle) {
            case 90: // clockwise: the left column becomes the top row
                // In a picture 4 wide and 3 high, (0, 2) lands on (0, 0), and (0, 0) on (2, 0).
                nx = h - 1 - y;
                ny = x;
                break;
            case 180:
                nx = w - 1 - x;
                ny = h - 1 - y;
                break;
            default: // 270, counter-clockwise: the top row becomes the left column
                nx = y;
                ny = w - 1 - x;
                break;
            }
            std::memcpy(out.row(ny) + static_cast<std::size_t>(nx) * 3, src, 3);
        }
    }
    image = std::move(out);
    return true;
}

// A pixel becomes keep when all three channels lie within tolerance, limits included, and other if
// not. Returns whether any pixel matched, so an empty input gives false.
bool RecolourBitmap(const Image& input, Colour keep, Colour other, int tolerance, Image& result) {
    const std::uint8_t kb = BlueOf(keep), kg = GreenOf(keep), kr = RedOf(keep);
    const std::uint8_t ob = BlueOf(other), og = GreenOf(other), orr = RedOf(other);
    Image out(input.width(), input.height());
    bool any = false;
    for (int y = 0; y < input.height(); ++y) {
        const std::uint8_t* src = input.row(y);
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < input.width(); ++x, src += 3, dst += 3) {
            const bool hit = std::abs(src[0] - kb) <= tolerance &&
                             std::abs(src[1] - kg) <= tolerance &&
                             std::abs(src[2] - kr) <= tolerance;
            any = any || hit;
            dst[0] = hit ? kb : ob;
            dst[1] = hit ? kg : og;
            dst[2] = hit ? kr : orr;
        }
    }
    // Built aside so that result may be the input itself.
    result = std::move(out);
    return any;
}

// Pixel (x, y) of a is compared with (x + dx, y + dy) of b; where b has no such pixel, a's colour
// stays.
Image DifferenceBitmap(const Image& a, const Image& b, int threshold, int dx, int dy) {
    Image out = a;
    for (int y = 0; y < a.height(); ++y) {
        const long long by = static_cast<long long>(y) + dy;
        if (by < 0 || by >= b.height()) {
            continue;
        }
        std::uint8_t* pa = out.row(y);
        const std::uint8_t* rowB = b.row(static_cast<int>(by));
        for (int x = 0; x < a.width(); ++x, pa += 3) {
            const long long bx = static_cast<long long>(x) + dx;
            if (bx < 0 || bx >= b.width()) {
                continue;
            }
            const std::uint8_t* pb = rowB + static_cast<std::size_t>(bx) * 3;
            for (int c = 0; c < 3; ++c) {
                // Each channel is judged alone: with threshold 20, 200 against 190 gives 0, while
                // 200 against 100 gives 200 XOR 100 = 172.
                pa[c] = std::abs(pa[c] - pb[c]) > threshold ? pa[c] ^ pb[c] : 0;
            }
        }
    }
    return out;
}

void DrawFrameInBitmap(Image& image, const Rect& rect, Colour pen) {
    const int left = std::min(rect.x1, rect.x2), right = std::max(rect.x1, rect.x2);
    const int top = std::min(rect.y1, rect.y2), bottom = std::max(rect.y1, rect.y2);
    // Each loop bounds one coordinate only, so an edge outside the picture, such as top = -5, is
    // dropped here.
    auto plot = [&](int x, int y) {
        if (image.contains(x, y)) {
            image.setPixel(x, y, pen);
        }
    };
    // Only the visible stretch of each edge is walked.
    const int xFrom = std::max(left, 0), xTo = std::min(right, image.width() - 1);
    const int yFrom = std::max(top, 0), yTo = std::min(bottom, image.height() - 1);
    for (int x = xFrom; x <= xTo; ++x) {
        plot(x, top);
        plot(x, bottom);
    }
    for (int y = yFrom; y <= yTo; ++y) {
        plot(left, y);
        plot(right, y);
    }
}
