/*
 * Draws antialiased pictures from functions: a Shape tells whether a point is inside, a Paint
 * gives the colour at a point. Canvas::Fill samples the shape in each pixel and lays the paint
 * over what is there, so later fills cover earlier ones. Colours are kept as doubles from 0 to 1
 * with alpha not multiplied in, and become bytes only on the way out, as an Image or as RGBA for
 * the PNG encoder.
 */
#include "tools/packgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/packgen/pixel_font.h"

extern "C" int velmora_encode_png(const unsigned char* rgba, int width, int height,
                                  void (*sink)(void* user, void* data, int size), void* user);

namespace skin {
namespace {

constexpr int kSamples = 4; // per axis, per pixel

// Clamping t makes both gradients hold their end colours beyond their range instead of running
// past them.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

// Rounds to nearest: 0.5 gives 127.5 and so 128.
std::uint8_t Byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// The usual "over" blend, with coverage scaling the top's alpha. Half coverage of an opaque colour
// over an opaque pixel averages the two; over a clear pixel it gives alpha 0.5 with the top's
// colour unmixed. The early return avoids dividing by zero when both are clear.
Rgba Over(const Rgba& top, double coverage, const Rgba& below) {
    const double a = top.a * coverage;
    const double outA = a + below.a * (1 - a);
    if (outA <= 0) {
        return Rgba{0, 0, 0, 0};
    }
    auto channel = [&](double t, double b) { return (t * a + b * below.a * (1 - a)) / outA; };
    return Rgba{channel(top.r, below.r), channel(top.g, below.g), channel(top.b, below.b), outA};
}

} // namespace

Paint Solid(Rgba colour) {
    return [colour](double, double) { return colour; };
}

Paint VerticalGradient(double y1, Rgba top, double y2, Rgba bottom) {
    return [=](double, double y) { return Mix(top, bottom, (y - y1) / (y2 - y1)); };
}

Paint RadialGradient(double cx, double cy, double radius, Rgba centre, Rgba edge) {
    return
        [=](double x, double y) { return Mix(centre, edge, std::hypot(x - cx, y - cy) / radius); };
}

// Measures the distance to the rectangle shrunk by radius, which rounds just the corners. For a 10
// x 10 box at 0,0 with radius 2, the point (1,1) is 1.41 from (2,2) and inside, while (0.5,0.5) is
// 2.12 away and outside. The radius must not exceed half the shorter side, as std::clamp needs its
// bounds in order.
Shape RoundRect(double x1, double y1, double x2, double y2, double radius) {
    return [=](double x, double y) {
        // The right and bottom edges are left out, so two boxes that share an edge do not both
        // claim it.
        if (x < x1 || x >= x2 || y < y1 || y >= y2) {
            return false;
        }
        const double cx = std::clamp(x, x1 + radius, x2 - radius);
        const double cy = std::clamp(y, y1 + radius, y2 - radius);
        return std::hypot(x - cx, y - cy) <= radius;
    };
}

Shape Circle(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; };
}

Shape Capsule(double ax, double ay, double bx, double by, double halfWidth) {
    return [=](double x, double y) {
        const double dx = bx - ax;
        const double dy = by - ay;
        // The nearest point of the segment, as a fraction of its length. Clamping gives the round
        // ends: from (0,0) to (10,0), the point (12,0) has t = 1.2, held at 1, and lies 2 away.
        // The two ends must differ, since their squared distance is the divisor.
        const double t =
            std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= halfWidth;
    };
}

Shape Polygon(std::vector<std::pair<double, double>> corners) {
    return [corners = std::move(corners)](double x, double y) {
        bool inside = false;
        // Even-odd rule: counts the edges crossed by a ray to the right. j starts at the last
        // corner, which closes the outline.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto [xi, yi] = corners[i];
            const auto [xj, yj] = corners[j];
            // The first test passes only edges that span y, so yj - yi is never zero in the
            // division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape Text(double x0, double y0, std::string_view text, double cellW, double cellH) {
    // The string is copied into the shape, which may be called long after the view's characters
    // are gone.
    return [=, text = std::string(text)](double x, double y) {
        const double pitch = kLetterPitch * cellW;
        if (x < x0 || y < y0) {
            return false;
        }
        const auto index = static_cast<std::size_t>((x - x0) / pitch);
        if (index >= text.size()) {
            return false;
        }
        const int col = static_cast<int>((x - x0 - static_cast<double>(index) * pitch) / cellW);
        const int row = static_cast<int>((y - y0) / cellH);
        return LetterInk(text[index], col, row);
    };
}

double TextWidthPx(std::string_view text, double cellW) {
    // The blank cell after the last letter is not counted, so centring by this width is not
    // shifted by it.
    return text.empty() ? 0.0 : (static_cast<double>(text.size()) * kLetterPitch - 1) * cellW;
}

Shape Minus(Shape keep, Shape cut) {
    return [=](double x, double y) { return keep(x, y) && !cut(x, y); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              Rgba{0, 0, 0, 0}) {}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sixteen points per pixel, at 0.125, 0.375, 0.625 and 0.875 on both axes.
                    // Eight hits give a coverage of 0.5.
                    if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) {
                        ++hits;
                    }
                }
            }
            if (hits == 0) {
                continue;
            }
            const double coverage = static_cast<double>(hits) / (kSamples * kSamples);
            Rgba& pixel = pixels_[Index(x, y)];
            // The paint is asked once, at the pixel's centre; only the outline is sampled finely.
            pixel = Over(paint(x + 0.5, y + 0.5), coverage, pixel);
        }
    }
}

Image Canvas::ToImage(Rgba background) const {
    Image image(width_, height_);
    // A full alpha makes the blend below opaque, whatever alpha the caller passed.
    background.a = 1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba p = Over(At(x, y), 1.0, background);
            image.setPixel(x, y, MakeColour(Byte(p.r), Byte(p.g), Byte(p.b)));
        }
    }
    return image;
}

Image Canvas::ToImageHardEdged(Rgba background) const {
    Image image(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Pixels are taken whole or not at all, so no blend with the background appears. An
            // edge pixel keeps its paint's colour, as alpha is stored apart from it.
            const Rgba p = At(x, y).a >= 0.5 ? At(x, y) : background;
            image.setPixel(x, y, MakeColour(Byte(p.r), Byte(p.g), Byte(p.b)));
        }
    }
    return image;
}

std::vector<std::uint8_t> Canvas::ToRgbaBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_) {
        bytes.push_back(Byte(p.r));
        bytes.push_back(Byte(p.g));
        bytes.push_back(Byte(p.b));
        bytes.push_back(Byte(p.a));
    }
    return bytes;
}

std::string EncodePng(const Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = canvas.ToRgbaBytes();
    std::string out;
    // Captures nothing, so it converts to the plain function pointer that the C encoder takes; the
    // string travels through user and grows with each piece handed over.
    auto sink = [](void* user, void* data, int size) {
        static_cast<std::string*>(user)->append(static_cast<const char*>(data),
                                                static_cast<std::size_t>(size));
    };
    // A result of 0 means failure, and the empty string then drops any pieces already collected.
    if (!velmora_encode_png(rgba.data(), canvas.width(), canvas.height(), sink, &out)) {
        return {};
    }
    return out;
}

} // namespace skin
