#pragma once
// A small drawing surface for the dialog's pictures: shapes are inside-tests
// sampled 4 x 4 times per pixel, so edges come out smooth and every run paints
// the same values. Colours are straight (not premultiplied) red, green, blue
// and alpha in 0..1.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image/image.h"

namespace skin {

struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

// 0..255 channels, alpha 0..1.
constexpr Rgba Rgb255(int r, int g, int b, double a = 1.0) {
    return Rgba{r / 255.0, g / 255.0, b / 255.0, a};
}

// The colour at a point of the picture (x, y in pixels, continuous).
using Paint = std::function<Rgba(double x, double y)>;
// Whether a point lies inside a shape.
using Shape = std::function<bool(double x, double y)>;

Paint Solid(Rgba colour);
// top at y1, bottom at y2, straight blend between, clamped outside.
Paint VerticalGradient(double y1, Rgba top, double y2, Rgba bottom);
// centre colour at (cx, cy), edge colour at the radius and beyond.
Paint RadialGradient(double cx, double cy, double radius, Rgba centre, Rgba edge);

// Shapes in continuous pixel coordinates; right and bottom edges excluded.
Shape RoundRect(double x1, double y1, double x2, double y2, double radius);
Shape Circle(double cx, double cy, double radius);
// Points within halfWidth of the segment (a round-ended stroke).
Shape Capsule(double ax, double ay, double bx, double by, double halfWidth);
// Any simple polygon, by the even-odd rule.
Shape Polygon(std::vector<std::pair<double, double>> corners);
// Capitals and digits of the 5x7 font, each cell cellW x cellH pixels, one
// empty cell between letters; (x, y) is the top-left corner.
Shape Text(double x, double y, std::string_view text, double cellW, double cellH);
// The drawn width of Text.
double TextWidthPx(std::string_view text, double cellW);
Shape Minus(Shape keep, Shape cut);

class Canvas {
  public:
    // Every pixel transparent.
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Blends paint over the pixels the shape covers, in proportion to the
    // covered share of each pixel. Pixels outside the canvas are skipped.
    void Fill(const Shape& shape, const Paint& paint);
    Rgba At(int x, int y) const { return pixels_[Index(x, y)]; }

    // Opaque picture: every pixel blended over the background colour.
    Image ToImage(Rgba background) const;
    // Hard-edged picture for white-transparent drawing: pixels at least half
    // covered keep their own colour, the rest become the background.
    Image ToImageHardEdged(Rgba background) const;
    // Red, green, blue, alpha bytes, rows top to bottom.
    std::vector<std::uint8_t> ToRgbaBytes() const;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// The PNG file's bytes of a canvas, with its alpha; empty on failure.
std::string EncodePng(const Canvas& canvas);

} // namespace skin
