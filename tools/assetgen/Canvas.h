#pragma once
// A floating-point RGBA picture that the art is painted on: shapes are filled
// with 4 × 4 supersampling near their edges, composited source-over, and the
// result is written as an 8-bit RGBA PNG.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Shape.h"

namespace AssetGen {

struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Colour rgb(int r, int g, int b, float a = 1.0f);
Colour mix(Colour a, Colour b, float t);
// Lighter (amount > 0, towards white) or darker (amount < 0, towards black).
Colour shade(Colour c, float amount);
Colour withAlpha(Colour c, float a);

// A paint gives the straight (not premultiplied) colour at a point.
using Paint = std::function<Colour(Vec2)>;
Paint solid(Colour c);
Paint linear(Vec2 p0, Colour c0, Vec2 p1, Colour c1);
Paint radial(Vec2 centre, float radius, Colour inner, Colour outer);
// Rounded lighting from the upper left inside a shape: a rim of the given
// width catches the light on the upper-left edges and falls into shadow on the
// lower-right ones, over a gentle top-to-bottom gradient.
Paint shaded(const Shape& shape, Colour base, float rim = 3.0f, float strength = 0.35f);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Shape& shape, Colour colour, float opacity = 1.0f) { fill(shape, solid(colour), opacity); }
    // The cartoon stroke: the shape grown by the line width in the line colour,
    // then the shape itself.
    void ink(const Shape& shape, const Paint& paint, float line, Colour lineColour);
    // Removes coverage (towards transparent) inside the shape.
    void erase(const Shape& shape);
    // Sets every pixel from a function of its integer position (textures).
    void paintPixels(const std::function<Colour(int, int)>& f);
    // Source-over composite of another canvas at an integer offset.
    void draw(const Canvas& src, int dx, int dy);
    // Multiplies the colour of every pixel (vertex-colour preview).
    void tint(Colour c);
    void clearColumn(int x);
    void clearRow(int y);
    // Box-filtered reduction by an integer factor.
    Canvas downsampled(int factor) const;
    // Nearest-neighbour enlargement by an integer factor.
    Canvas enlarged(int factor) const;

    // Premultiplied pixel access.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour premultiplied);

    // 8-bit straight RGBA; fully transparent pixels take the colour of their
    // opaque neighbours so that linear filtering shows no dark fringe.
    std::vector<uint8_t> rgba8() const;
    // Writes a PNG; returns false on failure.
    bool writePng(const std::string& path) const;

private:
    float coverage(const Shape& shape, float px, float py) const;
    // Calls visit(x, y, coverage, pixel) for every pixel the shape touches.
    template <typename Visit>
    void forEachCovered(const Shape& shape, Visit visit);

    int width_, height_;
    std::vector<Colour> pixels_;  // premultiplied
};

}  // namespace AssetGen
